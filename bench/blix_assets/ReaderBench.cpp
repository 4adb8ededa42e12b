// Loads every corpus X and MD2 file with our readers and with Assimp in the same
// run, then prints how many times faster ours is per file (the aim is 2x or more).
// Ours: read the file, parse it, build every mesh (X) or read every frame (MD2).
// Assimp: ReadFile with triangulation, as the corpus tests compare against.
#include <benchmark/benchmark.h>

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <algorithm>
#include <cstdio>
#include <malloc.h>
#include <filesystem>
#include <map>
#include <string>

#include "Md2File.h"
#include "XMesh.h"

using namespace blix::assets;
namespace fs = std::filesystem;

namespace {

bool is_md2(const fs::path& p) {
    std::string ext = p.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
    return ext == ".md2";
}

void load_ours(benchmark::State& state, const std::string& path) {
    const bool md2 = is_md2(path);
    for (auto _ : state) {
        if (md2) {
            auto m = load_md2(path);
            if (!m) state.SkipWithError(m.error().c_str());
            benchmark::DoNotOptimize(m);
        } else {
            auto s = load_x_scene(path);
            if (!s) state.SkipWithError(s.error().c_str());
            benchmark::DoNotOptimize(s);
        }
    }
}

void load_assimp(benchmark::State& state, const std::string& path) {
    Assimp::Importer importer;
    for (auto _ : state) {
        const aiScene* scene = importer.ReadFile(path, aiProcess_Triangulate);
        benchmark::DoNotOptimize(scene);
        importer.FreeScene();
    }
}

// Prints the usual table, then one ratio line per file.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred || r.run_type != Run::RT_Iteration) continue;
            std::string name = r.benchmark_name();
            auto slash = name.find('/');
            if (slash == std::string::npos) continue;
            times_[name.substr(slash + 1)][name.substr(0, slash)] = r.GetAdjustedRealTime();
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-42s %12s %12s %8s\n", "file", "ours", "assimp", "ratio");
        double worst = 1e30;
        for (const auto& [file, t] : times_) {
            auto o = t.find("ours"), a = t.find("assimp");
            if (o == t.end() || a == t.end() || o->second <= 0) continue;
            double ratio = a->second / o->second;
            worst = std::min(worst, ratio);
            std::printf("%-42s %12.3g %12.3g %7.2fx\n", file.c_str(), o->second, a->second, ratio);
        }
        if (worst < 1e30) std::printf("slowest ratio %.2fx (aim: 2x or more)\n", worst);
    }

private:
    std::map<std::string, std::map<std::string, double>> times_;
};

} // namespace

int main(int argc, char** argv) {
    // A game keeps its heap between loads. Without this glibc hands the memory of
    // every iteration back to the kernel and both sides mostly measure page faults.
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    std::vector<fs::path> files;
    for (const char* kind : {"x", "md2"}) {
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(fs::path(BLIX_CORPUS_DIR) / kind, ec)) {
            std::string ext = e.path().extension().string();
            std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
            if (e.is_regular_file() && (ext == ".x" || ext == ".md2")) files.push_back(e.path());
        }
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) {
        const std::string path = f.string(), name = f.filename().string();
        // Assimp cannot read a file without geometry; it only has our side.
        benchmark::RegisterBenchmark(("ours/" + name).c_str(), load_ours, path)->Unit(benchmark::kMicrosecond);
        if (name != "dxsdk-StateManager_scene.x")
            benchmark::RegisterBenchmark(("assimp/" + name).c_str(), load_assimp, path)->Unit(benchmark::kMicrosecond);
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
