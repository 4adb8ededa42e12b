// Cost of the shell's loops. Run under a display (xvfb-run) for the window
// cases; they use Mesa's software renderer there. The menu's passes are paced
// to 60 per second and its still picture is presented only when it changes, so
// compare the CPU time with the wall time: the gap is sleep, not work.
#include "GameHooks.h"
#include "Globals.h"
#include "SdlWindow.h"
#include "SubMain.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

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

// CPU seconds (user and system) a process has used so far.
double process_cpu_seconds(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    const std::size_t end = text.rfind(')');
    if (end == std::string::npos)
        return 0;
    std::istringstream fields(text.substr(end + 2));
    std::string field;
    double ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i)
        if (i == 14 || i == 15) // utime, stime
            ticks += std::stod(field);
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The real program on its menu, as a player leaves it: the share of one core
// it uses over 5 s once started, in a 640 x 480 window and full screen (the
// picture scaled to the whole X screen). Arguments: 0 window, 1 full screen.
void BM_MenuCpuShare(benchmark::State& state)
{
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("needs a display");
        return;
    }
    const bool full_screen = state.range(0) != 0;
    for (auto _ : state) {
        const pid_t pid = fork();
        if (pid == 0) {
            setenv("BLIX_MESSAGE_BOX", "stderr", 1);
            const char* program = BLIX_EXECUTABLE;
            if (full_screen)
                execl(program, program, "/F", static_cast<char*>(nullptr));
            else
                execl(program, program, static_cast<char*>(nullptr));
            _exit(127);
        }
        std::this_thread::sleep_for(std::chrono::seconds(2)); // start-up and the first frames
        const double cpu_begin = process_cpu_seconds(pid);
        const auto begin = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(5));
        const double cpu = process_cpu_seconds(pid) - cpu_begin;
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
        state.counters["cpu_share"] = cpu / wall;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            state.SkipWithError("blix did not run to a clean end");
    }
}
BENCHMARK(BM_MenuCpuShare)->ArgName("full_screen")->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->Iterations(1);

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
