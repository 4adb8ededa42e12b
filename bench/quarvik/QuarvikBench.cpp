// Speed of the collision library's hot calls, each beside a plain baseline in
// the same run; prints the ratios at the end.
//   box miss scan: DatabazaBBoxuDetekcia over 1500 boxes vs a scalar loop of the
//                  same six comparisons (aim: at least 4x faster)
//   blend:         AnimateLinearDLL over 10,000 vertices vs memcpy of the same
//                  bytes (aim: within 1.5x)
#include "QuarvikLibrary.h"

#include <benchmark/benchmark.h>

#include "SecondsReporter.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

// The loaded library shared by every benchmark; main loads it before any of them run.
blix::QuarvikLibrary lib;

struct Box {
    float low_x, low_y, low_z, high_x, high_y, high_z;
};

constexpr int kBoxes = 1500;
constexpr int kVertices = 10000;

// Boxes scattered over a 60 x 60 field with a clear hole around the origin, as
// wall blocks lie around a player standing in the open.
std::vector<Box> make_boxes()
{
    // Fixed seed, so every run sees the same boxes.
    std::mt19937 random(1234);
    std::uniform_real_distribution<float> position(-30.0f, 30.0f);
    std::uniform_real_distribution<float> size(0.2f, 1.5f);
    std::vector<Box> boxes;
    while (boxes.size() < kBoxes) {
        const float x = position(random), z = position(random);
        // Only the lower corner is tested against the hole; a box reaches at most 1.5 further in
        // +x and +z, so one starting at x = -4 ends at -2.5, still clear of the probe's
        // -0.25..0.25.
        if (x > -3 && x < 3 && z > -3 && z < 3)
            continue;
        const float w = size(random), d = size(random);
        // Boxes stand on y = 0 and reach a height between 0.2 and 1.5.
        boxes.push_back({x, 0.0f, z, x + w, size(random), z + d});
    }
    return boxes;
}

const std::vector<Box>& boxes()
{
    // Built once on first use, so the library and the scalar loop see the very same boxes in the
    // same order.
    static const std::vector<Box> all = make_boxes();
    return all;
}

void fill_library()
{
    // The capacity goes by pointer as a float, the form the library's calls take.
    float capacity = kBoxes;
    lib.DatabazaBBoxuSET(&capacity);
    // Boxes are added in the order of boxes(), so the library's first-added box is the scalar
    // loop's lowest index.
    for (const Box& b : boxes()) {
        QuarvikVector low{b.low_x, b.low_y, b.low_z}, high{b.high_x, b.high_y, b.high_z};
        lib.DatabazaBBoxuADD(&low, &high);
    }
}

// The same strict six comparisons in add order; returns the first overlapping index or -1.
int scalar_first_hit(const std::vector<Box>& all, QuarvikVector p, float r)
{
    for (int i = 0; i < static_cast<int>(all.size()); ++i) {
        const Box& b = all[i];
        if (p.x + r > b.low_x && p.x - r < b.high_x && p.y + r > b.low_y && p.y - r < b.high_y &&
            p.z + r > b.low_z && p.z - r < b.high_z)
            return i;
    }
    return -1;
}

void BoxMissLibrary(benchmark::State& state)
{
    fill_library();
    QuarvikVector p{0.0f, 0.5f, 0.0f};
    const float r = 0.25f;
    for (auto _ : state)
        benchmark::DoNotOptimize(lib.DatabazaBBoxuDetekcia(&p, &r));
    if (lib.DatabazaBBoxuDetekcia(&p, &r))
        state.SkipWithError("the probe point was meant to miss");
}
BENCHMARK(BoxMissLibrary);

void BoxMissScalar(benchmark::State& state)
{
    const std::vector<Box>& all = boxes();
    QuarvikVector p{0.0f, 0.5f, 0.0f};
    const float r = 0.25f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(p);
        benchmark::DoNotOptimize(scalar_first_hit(all, p, r));
    }
}
BENCHMARK(BoxMissScalar);

// The first-added box must still win when several overlap the point.
bool first_added_wins()
{
    fill_library();
    const std::vector<Box>& all = boxes();
    // Every 37th box, 41 probes, each at its box's centre with r 0.05; boxes are at least 0.2
    // wide, deep and tall, so the point always overlaps its own box and expected is never -1,
    // though a lower overlapping box wins.
    for (int i = 0; i < kBoxes; i += 37) {
        const Box& b = all[i];
        QuarvikVector p{(b.low_x + b.high_x) / 2, (b.low_y + b.high_y) / 2, (b.low_z + b.high_z) / 2};
        const float r = 0.05f;
        const int expected = scalar_first_hit(all, p, r);
        // The library reports the hit box's y bounds raised by 0.001, so the check compares
        // exactly against the expected box plus that offset.
        if (!lib.DatabazaBBoxuDetekcia(&p, &r) || lib.DatabazaBBoxuMinY() != all[expected].low_y + 0.001f ||
            lib.DatabazaBBoxuMaxY() != all[expected].high_y + 0.001f)
            return false;
    }
    return true;
}

struct Vertices {
    std::vector<float> first, second, result;
    // Eight floats per vertex; the two inputs follow different cycles, 97 and 89, so the blend
    // cannot equal either input.
    Vertices() : first(kVertices * 8), second(kVertices * 8), result(kVertices * 8)
    {
        for (std::size_t i = 0; i < first.size(); ++i) {
            first[i] = float(i % 97);
            second[i] = float(i % 89);
        }
    }
};

void BlendLibrary(benchmark::State& state)
{
    Vertices v;
    const int count = kVertices;
    const float t = 0.37f;
    for (auto _ : state) {
        lib.AnimateLinearDLL(v.result.data(), v.first.data(), v.second.data(), &count, &t, nullptr, nullptr);
        // ClobberMemory makes the written result count as used, so the call is not dropped.
        benchmark::ClobberMemory();
    }
    // 10,000 vertices of 8 four-byte floats is 320,000 bytes per call, the same amount memcpy
    // copies below.
    state.SetBytesProcessed(state.iterations() * kVertices * 32);
}
BENCHMARK(BlendLibrary);

void BlendMemcpy(benchmark::State& state)
{
    Vertices v;
    for (auto _ : state) {
        std::memcpy(v.result.data(), v.first.data(), v.first.size() * sizeof(float));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kVertices * 32);
}
BENCHMARK(BlendMemcpy);

} // namespace

int main(int argc, char** argv)
{
    std::string error;
    // Without the library no benchmark can run, so the program stops with status 1.
    if (!blix::load_quarvik(QUARVIK_LIBRARY_PATH, lib, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::map<std::string, double> s = benchsupport::run_benchmarks(argc, argv);
    // Scalar time over library time; the overlap check runs only when both scans ran.
    if (s.count("BoxMissLibrary") && s.count("BoxMissScalar"))
        std::printf("box miss scan: library %.2fx faster than the scalar loop (aim >= 4x); first-added box wins: %s\n",
                    s["BoxMissScalar"] / s["BoxMissLibrary"], first_added_wins() ? "yes" : "NO");
    // Library time over memcpy time; 1.5 or less meets the aim.
    if (s.count("BlendLibrary") && s.count("BlendMemcpy"))
        std::printf("blend: %.2fx the time of memcpy (aim <= 1.5x)\n", s["BlendLibrary"] / s["BlendMemcpy"]);
    return 0;
}
