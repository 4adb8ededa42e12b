// The game's cost in a real window on the OpenGL device (run under a display,
// e.g. xvfb-run, where Mesa renders in software):
// - BM_GameFrame: one full frame of arena 1 as the game loop draws it (every
//   crate, both characters animating, 200 live explosion emitters, the
//   overlays and the head-up texts), unpaced: each frame ends with a read-back
//   of the back buffer instead of the paced present, so frames_per_second is
//   what the machine can draw (the read-back included).
// - BM_GameFramePart: the same frame with one part only (0 none, 1 the
//   characters with their lights and the camera, 2 the crates, 3 the floor and
//   walls, 4 the light pools under the players, 5 the overlays, 6 the
//   particles, 7 the head-up texts, 8 the floor alone, 9 the walls alone):
//   where a frame's time goes. With LP_NO_RAST=1 Mesa skips the pixels, which
//   leaves what the draws cost before any pixel is shaded.
// - BM_PresentedGameFrame: the frame presented at the device's pace, as the
//   game loop shows it; its CPU time is the paced game's cost per frame.
// - BM_GameFrameCrowded: the frame with thousands of crates or lights, as a
//   hostile level file would give them without the loaders' limits.
// - BM_SetupLevel: from the menu to the first drawn frame of a level (level
//   set-up, round start, one game frame presented). Aim: under 100 ms.
#include "EngineAssets.h"
#include "FrontEndScreens.h"
#include "GameHookTable.h"
#include "GameHooks.h"
#include "GameRules.h"
#include "GameWorld.h"
#include "Help.h"
#include "Inicializacia.h"
#include "Level.h"
#include "LightSet.h"
#include "QuarvikLibrary.h"
#include "Scena_3D.h"
#include "SdlWindow.h"
#include "SubMain.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace blix {
namespace {

// The program's start-up up to the front end, once for the whole run.
struct Program {
    std::unique_ptr<Window> window;
    std::string error;

    Program()
    {
        if (!std::getenv("DISPLAY")) {
            error = "needs a display";
            return;
        }
        if (!quarvik().handle && !load_quarvik(BLIX_QUARVIK_LIBRARY, quarvik(), error))
            return;
        window = create_sdl_window(error);
        if (!window)
            return;
        Set_Global_Defaults();
        Main_Window = window.get();
        window->show(640, 480);
        if (!Init_Direct3D(*window, 640, 480, kFalse, 23, 80, 32)) {
            error = "no device";
            window.reset();
            return;
        }
        Running = kTrue;
        Set_Up_Game_Device(*window, BLIX_PROGRAM_FOLDER);
        game_hooks() = GameHooks{};
        Install_Overlay_Hooks();
        Install_Game_Hooks();
        Load_Game_Assets();
    }
};

Program& program(benchmark::State& state)
{
    static Program p;
    if (!p.window)
        state.SkipWithError(p.error.c_str());
    return p;
}

// The game loop's drawing pass (the shell's steps 6 to 17), without present.
void game_pass()
{
    GameHooks& h = game_hooks();
    The_Device->clear(clear_flags::kTarget | clear_flags::kZBuffer, 0, 1.0f, 0);
    The_Device->begin_scene();
    h.Update_Player(0);
    h.Update_Player(1);
    h.Update_Round();
    h.Draw_Main_Scene();
    h.Draw_Level_Meshes();
    h.Draw_Bomb_Scene();
    h.Draw_Floor_Light(0);
    h.Draw_Floor_Light(1);
    h.Render_Overlays();
    h.Update_Particles();
    h.Draw_Head_Up_Display();
    The_Device->end_scene();
}

// Only one part of the pass (see BM_GameFramePart); the camera stays where
// the first full pass put it.
void game_pass_part(int part)
{
    GameHooks& h = game_hooks();
    The_Device->clear(clear_flags::kTarget | clear_flags::kZBuffer, 0, 1.0f, 0);
    The_Device->begin_scene();
    h.Update_Player(0);
    h.Update_Player(1);
    switch (part) {
    case 1: h.Update_Round(); break;
    case 2: h.Draw_Main_Scene(); break;
    case 3: h.Draw_Level_Meshes(); break;
    case 4: h.Draw_Floor_Light(0); h.Draw_Floor_Light(1); break;
    case 5: h.Render_Overlays(); break;
    case 6: h.Update_Particles(); break;
    case 7: h.Draw_Head_Up_Display(); break;
    case 8: Floor_Mesh().Render_D3DXMesh(fill_mode::kSolid, true, false, false); break;
    case 9: Level_Mesh().Render_D3DXMesh(fill_mode::kSolid, true, false, false); break;
    default: break;
    }
    The_Device->end_scene();
}

void start_round()
{
    Round_Over = Hit_Registered = Match_Aborted = kFalse;
    Selected_Level = 1;
    Game_Mode = 1;
    Setup_Level(1);
    Start_Round();
}

// A round of arena 1 with every emitter alive for the whole run, after one
// pass; false when there is no window to draw in.
bool start_busy_round(benchmark::State& state)
{
    if (!program(state).window)
        return false;
    start_round();
    for (int i = Particles().active_count(); i < explozia::kEmitters; ++i)
        Particles().Pridaj_zdroj(float(i % 2), {float(i % 15 - 7), 0, float(i / 15 % 11 - 5)}, 1.0e9f);
    Frame_Factor = 1;
    game_pass();
    return true;
}

void BM_GameFrame(benchmark::State& state)
{
    if (!start_busy_round(state))
        return;
    std::vector<std::uint8_t> pixels;
    for (auto _ : state) {
        game_pass();
        The_Device->read_back_buffer(pixels);
    }
    int crates = 0;
    for (const Scene_Instance& o : Main_Scene().objects())
        crates += o.exists != kFalse;
    state.counters["frames_per_second"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["crates"] = crates;
    state.counters["emitters"] = Particles().active_count();
}
// CPU is the whole process's (Mesa renders on threads of its own): with
// LP_NUM_THREADS=0 it is the frame's whole cost on one core.
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime()->MeasureProcessCPUTime();

// The same frame presented to the window at the device's pace (60 per
// second here): the CPU time per frame is what the paced game costs a frame,
// presenting included.
void BM_PresentedGameFrame(benchmark::State& state)
{
    if (!start_busy_round(state))
        return;
    for (auto _ : state) {
        game_pass();
        The_Device->present();
    }
}
BENCHMARK(BM_PresentedGameFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime()->MeasureProcessCPUTime();

void BM_GameFramePart(benchmark::State& state)
{
    if (!start_busy_round(state))
        return;
    std::vector<std::uint8_t> pixels;
    for (auto _ : state) {
        game_pass_part(int(state.range(0)));
        The_Device->read_back_buffer(pixels);
    }
}
BENCHMARK(BM_GameFramePart)->DenseRange(0, 9)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime()
    ->MeasureProcessCPUTime();

void BM_SetupLevel(benchmark::State& state)
{
    if (!program(state).window)
        return;
    for (auto _ : state) {
        start_round();
        game_pass();
        The_Device->present();
    }
}
BENCHMARK(BM_SetupLevel)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime()->MeasureProcessCPUTime();

// The frame of BM_GameFrame with the arena's scene grown to range(0) crates
// (copies of its first one on the arena's cells) or its light set to
// range(1) point lights, as a hostile level file would make them unless the
// loaders' limits (1,024 scene records, 256 lights) stopped it.
void BM_GameFrameCrowded(benchmark::State& state)
{
    if (!start_busy_round(state))
        return;
    Scena_3D& scene = Main_Scene();
    const Scene_Instance first = scene.objects().front();
    for (int i = int(scene.Pocet_objektov()); i < state.range(0); ++i) {
        std::string model = first.model_name;
        scene.Pridaj_objekt(model, first.name, float(i), {float(i % 15 - 7), 0, float(i / 15 % 11 - 5)}, 0, 0, 0, 1,
                            Model_Library());
    }
    for (int i = int(Light_Count()); i < state.range(1); ++i) {
        std::string name = "lampa";
        Add_Light(name, float(i), kTrue, 1, float(i % 15 - 7), 1, float(i / 15 % 11 - 5), 0, 0, 0, 0.01f, 0.01f, 0.01f,
                  0.3f, 0.3f, 0.3f, 0, 0, 0, 3, 0, 0, 1, 0, 0, 0);
    }
    std::vector<std::uint8_t> pixels;
    for (auto _ : state) {
        game_pass();
        The_Device->read_back_buffer(pixels);
    }
    state.counters["frames_per_second"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["crates"] = scene.Pocet_objektov();
    state.counters["lights"] = Light_Count();
}
BENCHMARK(BM_GameFrameCrowded)
    ->Args({0, 0})
    ->Args({512, 0})
    ->Args({1024, 0})
    ->Args({1500, 0})
    ->Args({4096, 0})
    ->Args({10000, 0})
    ->Args({0, 256})
    ->Args({0, 1000})
    ->Args({0, 10000})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime();

} // namespace
} // namespace blix

BENCHMARK_MAIN();
