// How reading time grows with the files that once made it grow faster than
// the file: a mesh naming the same children by reference N times, one position
// used with N different normals, frames naming each other by reference. Each
// runs at several sizes and Google Benchmark fits the growth; the aim is O(N).
// (Far more references than these make the parsed form cost more than eight
// times the file, and the reader refuses the file.)
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>
#include <vector>

#include "XMesh.h"

using namespace blix::assets;

namespace {

std::vector<std::uint8_t> bytes_of(const std::string& s) { return {s.begin(), s.end()}; }

// A mesh of 2000 triangles whose normals and coordinates are named N times.
std::vector<std::uint8_t> references_file(std::size_t n) {
    constexpr std::size_t kFaces = 2000;
    std::ostringstream s;
    s << "xof 0303txt 0032\nMeshNormals N { " << 3 * kFaces << ";";
    for (std::size_t i = 0; i < 3 * kFaces; ++i) s << "0;1;0;" << (i + 1 < 3 * kFaces ? "," : ";");
    s << kFaces << ";";
    for (std::size_t f = 0; f < kFaces; ++f) s << "3;" << 3 * f << "," << 3 * f + 1 << "," << 3 * f + 2 << ";" << (f + 1 < kFaces ? "," : ";");
    s << "}\nMeshTextureCoords T { " << 3 * kFaces << ";";
    for (std::size_t i = 0; i < 3 * kFaces; ++i) s << "0.5;0.5;" << (i + 1 < 3 * kFaces ? "," : ";");
    s << "}\nMesh m { " << 3 * kFaces << ";";
    for (std::size_t i = 0; i < 3 * kFaces; ++i) s << i % 7 << ";" << i % 5 << ";0;" << (i + 1 < 3 * kFaces ? "," : ";");
    s << kFaces << ";";
    for (std::size_t f = 0; f < kFaces; ++f) s << "3;" << 3 * f << "," << 3 * f + 1 << "," << 3 * f + 2 << ";" << (f + 1 < kFaces ? "," : ";");
    for (std::size_t r = 0; r < n; ++r) s << "{N}{T}";
    s << "}\n";
    return bytes_of(s.str());
}

// N triangles all on the same three positions, each corner with its own normal.
std::vector<std::uint8_t> normals_file(std::size_t n) {
    std::ostringstream s;
    s << "xof 0303txt 0032\nMesh fan { 3; 0;0;0;, 1;0;0;, 0;0;1;; " << n << ";";
    for (std::size_t f = 0; f < n; ++f) s << "3;0,1,2;" << (f + 1 < n ? "," : ";");
    s << "MeshNormals { " << 3 * n << ";";
    for (std::size_t i = 0; i < 3 * n; ++i) s << "0;" << i << ";0;" << (i + 1 < 3 * n ? "," : ";");
    s << n << ";";
    for (std::size_t f = 0; f < n; ++f) s << "3;" << 3 * f << "," << 3 * f + 1 << "," << 3 * f + 2 << ";" << (f + 1 < n ? "," : ";");
    s << "} }\n";
    return bytes_of(s.str());
}

void read_scene(benchmark::State& state, const std::vector<std::uint8_t>& file) {
    for (auto _ : state) {
        auto x = read_x_file(file, "bench.x");
        if (!x) {
            state.SkipWithError(x.error().c_str());
            break;
        }
        auto scene = build_x_scene(x.value(), "bench.x");
        if (!scene) {
            state.SkipWithError(scene.error().c_str());
            break;
        }
        benchmark::DoNotOptimize(scene);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(file.size()));
    state.SetComplexityN(state.range(0));
}

void BM_ReferencesToOneChild(benchmark::State& state) {
    read_scene(state, references_file(std::size_t(state.range(0))));
}
BENCHMARK(BM_ReferencesToOneChild)->RangeMultiplier(4)->Range(1 << 8, 1 << 14)->Unit(benchmark::kMillisecond)->Complexity();

void BM_OnePositionManyNormals(benchmark::State& state) {
    read_scene(state, normals_file(std::size_t(state.range(0))));
}
BENCHMARK(BM_OnePositionManyNormals)->RangeMultiplier(4)->Range(1 << 12, 1 << 18)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace

BENCHMARK_MAIN();
