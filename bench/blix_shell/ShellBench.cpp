// Cost of the shell's loops. Run under a display (xvfb-run) for the window
// cases; they use Mesa's software renderer there. Frames are paced to 60 per
// second, so compare the CPU time with the wall time: the gap is sleep, not work.
#include "GameHooks.h"
#include "Globals.h"
#include "SdlWindow.h"
#include "SubMain.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <ctime>

namespace blix {
namespace {

double cpu_seconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Front-end passes on the headless window: the loop's own cost.
void BM_FrontEndPassHeadless(benchmark::State& state)
{
    for (auto _ : state) {
        HeadlessWindow window;
        window.set_tick_step(20);
        game_hooks() = GameHooks{};
        int passes = 0;
        window.set_on_pump([&] {
            if (++passes == 1000)
                window.queue_close();
        });
        Main(window, "", "/nowhere/");
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_FrontEndPassHeadless)->Unit(benchmark::kMillisecond);

std::unique_ptr<Window> open_window(benchmark::State& state)
{
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("needs a display");
        return nullptr;
    }
    std::string error;
    auto window = create_sdl_window(error);
    if (!window)
        state.SkipWithError(error.c_str());
    return window;
}

// One second of the menu in a real window (60 passes, every fifth presents).
void BM_FrontEndSecondInWindow(benchmark::State& state)
{
    for (auto _ : state) {
        auto window = open_window(state);
        if (!window)
            return;
        game_hooks() = GameHooks{};
        int frames = 0;
        const double cpu_begin = cpu_seconds();
        const auto begin = std::chrono::steady_clock::now();
        game_hooks().Render_Overlays = [&] {
            if (++frames == 12)
                Running = kFalse;
        };
        Main(*window, "", "/nowhere/");
        state.counters["cpu_share"] =
            (cpu_seconds() - cpu_begin) / std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    }
}
BENCHMARK(BM_FrontEndSecondInWindow)->Unit(benchmark::kMillisecond)->Iterations(3);

// Empty game frames (no level yet): clear, begin, end, present. Timed from
// the level set-up to the 60th frame; cpu_share is CPU time over wall time.
void BM_EmptyGameFrames(benchmark::State& state)
{
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        auto window = open_window(state);
        if (!window)
            return;
        game_hooks() = GameHooks{};
        int frames = 0;
        std::chrono::steady_clock::time_point begin;
        double cpu_begin = 0;
        // From the first menu frame straight into a game.
        game_hooks().Render_Overlays = [&] {
            if (Game_State == kStateMenu)
                Game_State = kStateStart;
        };
        game_hooks().Setup_Level = [&](int) {
            begin = std::chrono::steady_clock::now();
            cpu_begin = cpu_seconds();
        };
        game_hooks().Draw_Head_Up_Display = [&] {
            if (++frames < 60)
                return;
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
            state.SetIterationTime(seconds);
            wall += seconds;
            cpu += cpu_seconds() - cpu_begin;
            Running = kFalse;
        };
        Main(*window, "", "/nowhere/");
    }
    state.counters["frame_ms"] = wall / static_cast<double>(state.iterations() * 60) * 1000.0;
    state.counters["cpu_share"] = wall > 0 ? cpu / wall : 0;
}
BENCHMARK(BM_EmptyGameFrames)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// From opening the display to the first presented frame (the black frame
// before the menu), then straight out.
void BM_StartUpToFirstFrame(benchmark::State& state)
{
    double longest = 0;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        auto window = open_window(state);
        if (!window)
            return;
        game_hooks() = GameHooks{};
        game_hooks().Load_Game_Assets = [&] {
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
            longest = std::max(longest, seconds);
            Running = kFalse;
        };
        Main(*window, "", "/nowhere/");
    }
    state.counters["longest_s"] = longest;
}
BENCHMARK(BM_StartUpToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
} // namespace blix

BENCHMARK_MAIN();
