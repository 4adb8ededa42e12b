// A level's asset load as the level set-up does it, from a warm cache (files
// read before, textures already in the texture manager): the level mesh set
// with its boxes, the floor plane, the seven library models and the two MD2
// characters. Aim: under 100 ms. Also one frame's work for both characters.
#include <benchmark/benchmark.h>

#include "FileX_Load.h"
#include "Globals.h"
#include "HeadlessDevice.h"
#include "MD2_Load.h"
#include "Manazer_Objektov_3D.h"
#include "QuarvikLibrary.h"

#include <cstdio>
#include <cstdlib>

namespace {

const std::string kMedia = BLIX_MEDIA_DIR "/";

// Engine is built once and shared by both benchmarks. It loads the Quarvik library if no handle is
// loaded yet, and exits if that fails. It then makes a 640×480 headless device with recording off
// and a texture manager on Maps/.
struct Engine {
    Engine()
    {
        std::string error;
        if (!blix::quarvik().handle && !blix::load_quarvik(BLIX_QUARVIK_LIBRARY, blix::quarvik(), error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            std::exit(1);
        }
        blix::The_Device = std::make_unique<blix::HeadlessDevice>(640, 480);
        static_cast<blix::HeadlessDevice&>(*blix::The_Device).set_recording(false);
        textures = std::make_unique<blix::Manazer_Textur>(*blix::The_Device, kMedia + "Maps/");
    }
    std::unique_ptr<blix::Manazer_Textur> textures;
};

Engine& engine()
{
    // This function-local static builds the Engine on first use and keeps it for the rest of the
    // run.
    static Engine e;
    return e;
}

void LevelLoad(benchmark::State& state)
{
    Engine& e = engine();
    blix::Device& device = *blix::The_Device;
    const std::string maps = kMedia + "Maps/";
    const char* models[7][2] = {{"00krabica.X", "bedna"}, {"00bomba.X", "bomba"}, {"00bonusA.X", "BonusA"},
                                {"00bonusB.X", "BonusB"}, {"00bonusC.X", "BonusC"}, {"00bonusD.X", "BonusD"},
                                {"00bonusE.X", "BonusE"}};
    blix::FileX_Load level(device, *e.textures, maps), plane(device, *e.textures, maps);
    for (auto _ : state) {
        // Each iteration resets the box database to a capacity of 1500. This drops the previous
        // iteration's boxes, so the level's boxes are added afresh instead of running into
        // capacity.
        const float capacity = 1500;
        blix::quarvik().DatabazaBBoxuSET(&capacity);
        // Frees the previous iteration's meshes before they are loaded again.
        level.Uvolni_pamet_FileX();
        plane.Uvolni_pamet_FileX();
        // range(0) runs from 1 to 3, giving level01.x through level03.x. The level's second
        // argument is true, while the plane's is false.
        bool ok = level.Load(kMedia + "FileX/level0" + std::to_string(state.range(0)) + ".x", true);
        // "&& ok" comes after the call, so the plane loads even if the level failed.
        ok = plane.Load(kMedia + "FileX/Plane.x", false) && ok;
        blix::Manazer_Objektov_3D library(device, *e.textures, maps);
        for (const auto& m : models)
            library.PridajModel(kMedia + "models/" + m[0], m[1]);
        blix::MD2_Load one(device, *e.textures), two(device, *e.textures);
        ok = one.LoadMD2(kMedia + "MD2/Bomber01.md2") && two.LoadMD2(kMedia + "MD2/Bomber01.md2") && ok;
        // Any failed load, or a library with other than 7 models, marks the run as an error.
        if (!ok || library.Pocet_objektov() != 7)
            state.SkipWithError("the level media did not load");
        benchmark::DoNotOptimize(library.Pocet_objektov());
    }
}
// DenseRange(1, 3) registers one run per level, 1, 2 and 3.
BENCHMARK(LevelLoad)->DenseRange(1, 3)->Unit(benchmark::kMillisecond);

void CharactersFrame(benchmark::State& state)
{
    Engine& e = engine();
    blix::MD2_Load one(*blix::The_Device, *e.textures), two(*blix::The_Device, *e.textures);
    if (!one.LoadMD2(kMedia + "MD2/Bomber01.md2") || !two.LoadMD2(kMedia + "MD2/Bomber01.md2")) {
        state.SkipWithError("Bomber01.md2 did not load");
        return;
    }
    // The two characters play different animations, "run" and "stand", at the same speed.
    one.FramePrefix = "run";
    two.FramePrefix = "stand";
    one.MD2AnimSpeed = two.MD2AnimSpeed = 16000;
    for (auto _ : state) {
        // One iteration renders both characters once, which is one frame's work.
        one.render(nullptr, nullptr, 0, 0, 0, 0, 0, false);
        two.render(nullptr, nullptr, 0, 0, 0, 0, 0, false);
    }
}
BENCHMARK(CharactersFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
