// Speed of the scene's hot paths, each beside a plain baseline in the same run;
// prints the ratios at the end.
//   box miss:   Detekcia_B_Boxu over 100, 1,000 and 10,000 instances when
//               nothing is hit, vs a scalar loop of the same comparisons over
//               the same boxes (aim: at least 4x faster)
//   scene file: saving and loading 1,000 records vs writing and reading the
//               same bytes
#include "HeadlessDevice.h"
#include "Globals.h"
#include "Manazer_Objektov_3D.h"
#include "Scena_3D.h"
#include "TextureManager.h"

#include <benchmark/benchmark.h>

#include "SecondsReporter.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace blix;

// Axis-aligned world box of one scene instance, held apart from the scene so the scalar baseline
// scans plain floats; counts is false for instances the scene must pass over.
struct Box {
    float low_x, low_y, low_z, high_x, high_y, high_z;
    bool counts;
};

// One headless engine with a crate model for the whole run.
struct Engine {
    // The process id in the name keeps two runs at once from sharing or removing each other's
    // folder.
    fs::path folder = fs::temp_directory_path() / ("blix-world-bench-" + std::to_string(getpid()));
    std::unique_ptr<Manazer_Textur> textures;
    std::unique_ptr<Manazer_Objektov_3D> library;

    Engine()
    {
        fs::create_directories(folder);
        // The device is made before the texture and object managers, which take it by reference;
        // the destructor frees all three in the reverse order.
        The_Device = std::make_unique<HeadlessDevice>(640, 480);
        static_cast<HeadlessDevice&>(*The_Device).set_recording(false);
        textures = std::make_unique<Manazer_Textur>(*The_Device, folder);
        library = std::make_unique<Manazer_Objektov_3D>(*The_Device, *textures, folder.string() + "/");
        // The model is written as a text file into the temporary folder and then added to the
        // library under the name bedna, which fill places.
        std::ofstream(folder / "crate.x") << "xof 0303txt 0032\nMesh c {\n4;\n-0.5;0;-0.5;,\n0.5;0;-0.5;,\n"
                                             "0.5;1;0.5;,\n-0.5;1;0.5;;\n2;\n3;0,1,2;,\n3;0,2,3;;\n}\n";
        library->PridajModel((folder / "crate.x").string(), "bedna");
    }
    ~Engine()
    {
        library.reset();
        textures.reset();
        The_Device.reset();
        fs::remove_all(folder);
    }
};

Engine& engine()
{
    // Built once on first call and kept until exit; main calls it before any benchmark so this
    // set-up is never timed.
    static Engine e;
    return e;
}

// n crates scattered over the arena with a clear hole around the origin, as a
// player stands in the open; one in ten deleted when asked.
void fill(Scena_3D& s, int n, bool delete_some = true)
{
    std::mt19937 random(99);
    std::uniform_real_distribution<float> position(-60.0f, 60.0f), scale(0.5f, 1.5f);
    s.Resetuj_Scenu();
    // Adds until the scene holds n instances; a position with both x and z inside -3..3 is drawn
    // again, so every crate centre lies at least 3 units out on x or z.
    while (s.Pocet_objektov() < float(n)) {
        const float x = position(random), z = position(random);
        if (x > -3 && x < 3 && z > -3 && z < 3)
            continue;
        std::string model = "bedna";
        s.Pridaj_objekt(model, "Krabica", 0, {x, 0, z}, 0, 0, 0, scale(random), *engine().library);
    }
    // Every tenth index from 0 is marked as not existing, so 100 instances lose 10; they stay in
    // the list, and both scans must still step over them.
    for (int i = 0; delete_some && i < n; i += 10)
        s.Nastav_existenciu(float(i), kFalse);
    s.render(fill_mode::kSolid, true, false);
}

std::vector<Box> boxes_of(const Scena_3D& s)
{
    std::vector<Box> out;
    for (const Scene_Instance& o : s.objects()) {
        // Each world box is the model's box scaled by the instance's scale and moved by its
        // position; no rotation is applied.
        const Vector3 lo = engine().library->Zisti_BBoxMin(o.model_id), hi = engine().library->Zisti_BBoxMax(o.model_id);
        out.push_back({lo.x * o.scale + o.position.x, lo.y * o.scale + o.position.y, lo.z * o.scale + o.position.z,
                       hi.x * o.scale + o.position.x, hi.y * o.scale + o.position.y, hi.z * o.scale + o.position.z,
                       o.render_flag == kTrue && o.exists != 0});
    }
    return out;
}

int scalar_first_hit(const std::vector<Box>& all, Vector3 p, float h)
{
    for (int i = 0; i < int(all.size()); ++i) {
        const Box& b = all[std::size_t(i)];
        if (b.low_x < p.x + h && b.high_x > p.x - h && b.low_y < p.y + h && b.high_y > p.y - h &&
            b.low_z < p.z + h && b.high_z > p.z - h && b.counts)
            return i;
    }
    return -1;
}

void BoxMissScene(benchmark::State& state)
{
    Scena_3D s;
    fill(s, int(state.range(0)));
    // The probe cube spans -0.25..0.25 on x and z, inside the cleared hole, so each call scans
    // every instance with no early hit.
    Vector3 p{0, 0.5f, 0};
    const float h = 0.25f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(p);
        benchmark::DoNotOptimize(s.Detekcia_B_Boxu(p, h));
    }
    // Checked once after timing: a hit would cut the scan short and flatter the figure, so the run
    // is marked as failed instead.
    if (s.Detekcia_B_Boxu(p, h))
        state.SkipWithError("the probe point was meant to miss");
}
BENCHMARK(BoxMissScene)->Arg(100)->Arg(1000)->Arg(10000);

void BoxMissScalar(benchmark::State& state)
{
    Scena_3D s;
    fill(s, int(state.range(0)));
    const std::vector<Box> all = boxes_of(s);
    Vector3 p{0, 0.5f, 0};
    const float h = 0.25f;
    for (auto _ : state) {
        // DoNotOptimize on p keeps the compiler from treating the probe as constant and hoisting
        // the scan out of the loop.
        benchmark::DoNotOptimize(p);
        benchmark::DoNotOptimize(scalar_first_hit(all, p, h));
    }
}
BENCHMARK(BoxMissScalar)->Arg(100)->Arg(1000)->Arg(10000);

// The lowest qualifying index must still win when several instances overlap.
bool lowest_index_wins()
{
    Scena_3D s;
    fill(s, 10000);
    const std::vector<Box> all = boxes_of(s);
    std::mt19937 random(5);
    std::uniform_real_distribution<float> position(-60.0f, 60.0f);
    int hits = 0;
    // 20,000 random probes over the whole arena, hole included, each checked against the scalar
    // scan: the hit flag must match and Info_kolizie must equal the scalar index as a float, -1 on
    // a miss.
    for (int q = 0; q < 20000; ++q) {
        const Vector3 p{position(random), 0.5f, position(random)};
        const int expected = scalar_first_hit(all, p, 0.25f);
        if (s.Detekcia_B_Boxu(p, 0.25f) != (expected >= 0) || s.Info_kolizie() != float(expected))
            return false;
        hits += expected >= 0;
    }
    // Requiring more than 1,000 hits keeps the check from passing on misses alone.
    return hits > 1000;
}

std::string scene_path() { return (engine().folder / "bench.scena").string(); }

// The 1,000-record file the load and the raw baselines read.
void make_scene_file()
{
    // made turns true only after a successful save, so a failed save is tried again on the next
    // call.
    static bool made = false;
    if (made)
        return;
    Scena_3D s;
    // Nothing is deleted here, so all 1,000 instances become records.
    fill(s, 1000, false);
    made = bool(s.Uloz_databazu_sceny(scene_path()));
}

void SaveScene(benchmark::State& state)
{
    Scena_3D s;
    fill(s, 1000, false);
    for (auto _ : state)
        if (!s.Uloz_databazu_sceny(scene_path()))
            state.SkipWithError("save failed");
    // One more save after timing supplies the record count for the counter.
    state.counters["records"] = double(s.Uloz_databazu_sceny(scene_path()).records);
}
BENCHMARK(SaveScene);

std::vector<std::uint8_t> file_bytes()
{
    make_scene_file();
    std::ifstream in(scene_path(), std::ios::binary);
    return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteBytes(benchmark::State& state)
{
    const std::vector<std::uint8_t> bytes = file_bytes();
    // A separate file, so the raw writes never overwrite the scene file that LoadScene and
    // ReadBytes read.
    const std::string path = (engine().folder / "raw.bin").string();
    for (auto _ : state) {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
}
BENCHMARK(WriteBytes);

void LoadScene(benchmark::State& state)
{
    make_scene_file();
    Scena_3D s;
    // Each iteration loads the same file into the same scene; the counter reads the instance count
    // left by the last load.
    for (auto _ : state)
        if (!s.Nacitaj_databazu_sceny(scene_path(), "bench.scena", *engine().library))
            state.SkipWithError("load failed");
    state.counters["records"] = s.Pocet_objektov();
}
BENCHMARK(LoadScene);

void ReadBytes(benchmark::State& state)
{
    // The buffer is sized once from the scene file; only the open, read and close are timed.
    std::vector<std::uint8_t> bytes(file_bytes().size());
    for (auto _ : state) {
        std::FILE* f = std::fopen(scene_path().c_str(), "rb");
        benchmark::DoNotOptimize(std::fread(bytes.data(), 1, bytes.size(), f));
        std::fclose(f);
    }
}
BENCHMARK(ReadBytes);

} // namespace

int main(int argc, char** argv)
{
    engine();
    std::map<std::string, double> s = benchsupport::run_benchmarks(argc, argv);
    for (const char* n : {"100", "1000", "10000"}) {
        // The ratio is scalar time over scene time, so 4.00 means the scene is four times faster;
        // a pair is skipped when a filter left either benchmark out.
        const std::string scene = std::string("BoxMissScene/") + n, scalar = std::string("BoxMissScalar/") + n;
        if (s.count(scene) && s.count(scalar))
            std::printf("box miss scan, %s instances: scene %.2fx faster than the scalar loop (aim >= 4x)\n", n,
                        s[scalar] / s[scene]);
    }
    // The correctness check runs only when the 10,000-instance scan ran, since it builds a scene
    // of that size.
    if (s.count("BoxMissScene/10000"))
        std::printf("lowest qualifying index wins: %s\n", lowest_index_wins() ? "yes" : "NO");
    if (s.count("SaveScene") && s.count("WriteBytes"))
        std::printf("scene file, 1,000 records: save %.1f us (writing the same bytes %.1f us)\n",
                    s["SaveScene"] * 1e6, s["WriteBytes"] * 1e6);
    if (s.count("LoadScene") && s.count("ReadBytes"))
        std::printf("scene file, 1,000 records: load %.1f us (reading the same bytes %.1f us)\n",
                    s["LoadScene"] * 1e6, s["ReadBytes"] * 1e6);
    return 0;
}
