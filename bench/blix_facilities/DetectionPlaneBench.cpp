// The detection plane's query over a bumpy floor of 20,000 triangles (a 100 x
// 100 grid of squares, two triangles each): the scan of the grid entries
// beside the direct look-up of the cell, for grids of 25, 50 and 99 cells per
// side. Both answer the same for every point (checked before timing). Also
// the grid's build.
#include <benchmark/benchmark.h>

#include "Detekcna_rovina.h"

#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <vector>

namespace {

using blix::Detekcna_rovina;
using blix::Vector3;

void add_floor(Detekcna_rovina& plane)
{
    const int n = 100;
    const float size = 0.5f;
    auto height = [](int i, int j) { return 0.6f * std::sin(0.21f * float(i)) * std::cos(0.17f * float(j)); };
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const float x0 = float(i) * size - 25, z0 = float(j) * size - 25, x1 = x0 + size, z1 = z0 + size;
            plane.Pridaj_udaj({x0, height(i, j), z0});
            plane.Pridaj_udaj({x1, height(i + 1, j), z0});
            plane.Pridaj_udaj({x0, height(i, j + 1), z1});
            plane.Pridaj_udaj({x1, height(i + 1, j), z0});
            plane.Pridaj_udaj({x1, height(i + 1, j + 1), z1});
            plane.Pridaj_udaj({x0, height(i, j + 1), z1});
        }
}

// Query points over the floor and a little beyond it.
const std::vector<Vector3>& points()
{
    static const std::vector<Vector3> p = [] {
        std::mt19937 random(3);
        std::uniform_real_distribution<float> across(-27.0f, 27.0f);
        std::vector<Vector3> out(4096);
        for (Vector3& v : out)
            v = {across(random), 0, across(random)};
        return out;
    }();
    return p;
}

Detekcna_rovina& plane(int cells)
{
    static std::map<int, std::unique_ptr<Detekcna_rovina>> planes;
    auto& slot = planes[cells];
    if (!slot) {
        slot = std::make_unique<Detekcna_rovina>();
        add_floor(*slot);
        slot->Vybuduj_mriezku(float(cells));
    }
    return *slot;
}

bool same_answers(Detekcna_rovina& p)
{
    for (const Vector3& v : points()) {
        const bool direct = p.Over_Bod_v_Det_rov(v);
        const float y = p.Pozicia_Y();
        if (p.Over_Bod_v_Det_rov_scan(v) != direct || p.Pozicia_Y() != y)
            return false;
    }
    return true;
}

// One query over the same floor and points; `scan` picks the grid scan or the
// direct look-up. Both must agree before either is timed.
void Query(benchmark::State& state, bool scan)
{
    Detekcna_rovina& p = plane(int(state.range(0)));
    if (!same_answers(p)) {
        state.SkipWithError("the scan and the look-up disagree");
        return;
    }
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& point = points()[i++ & 4095];
        benchmark::DoNotOptimize(scan ? p.Over_Bod_v_Det_rov_scan(point) : p.Over_Bod_v_Det_rov(point));
    }
}
BENCHMARK_CAPTURE(Query, Scan, true)->Arg(25)->Arg(50)->Arg(99)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Query, Direct, false)->Arg(25)->Arg(50)->Arg(99)->Unit(benchmark::kMicrosecond);

void BuildGrid(benchmark::State& state)
{
    Detekcna_rovina p;
    add_floor(p);
    for (auto _ : state)
        benchmark::DoNotOptimize(p.Vybuduj_mriezku(float(state.range(0))));
}
BENCHMARK(BuildGrid)->Arg(50)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
