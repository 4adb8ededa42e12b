// The computer opponent's decision per game pass (ComputerPlayer::decide:
// reading the arena, the blast plan, the searches and the choice of a goal),
// on the headless device with the build's media. Aim: under 0.2 ms, so it
// never costs a frame.
// - BM_ComputerDecision/<level>/<passes>: arena <level> after <passes> passes
//   of a computer-against-computer score match (0: every crate still there),
//   the computer going on with its plan as it does in play.
// - BM_ComputerFreshDecision/<level>/<passes>: the same with the plan
//   forgotten before each call, so every call chooses a goal anew (the most a
//   pass can cost).
#include "ComputerPlayer.h"
#include "FrontEndScreens.h"
#include "GameHookTable.h"
#include "GameHooks.h"
#include "GameRules.h"
#include "GameWorld.h"
#include "Help.h"
#include "Inicializacia.h"
#include "Level.h"
#include "PlayerControls.h"
#include "QuarvikLibrary.h"
#include "Scena_3D.h"
#include "SubMain.h"

#include <benchmark/benchmark.h>

#include <random>

namespace blix {
namespace {

struct Game {
    HeadlessWindow window;
    std::string error;
    bool ready = false;
    std::mt19937 random{1};
    ComputerPlayer players[2] = {ComputerPlayer(0, 1), ComputerPlayer(1, 2)};

    Game()
    {
        if (!quarvik().handle && !load_quarvik(BLIX_QUARVIK_LIBRARY, quarvik(), error))
            return;
        Set_Global_Defaults();
        Main_Window = &window;
        if (!Init_Direct3D(window, 640, 480, kFalse, 23, 80, 32)) {
            error = "no device";
            return;
        }
        Running = kTrue;
        Set_Up_Game_Device(window, BLIX_PROGRAM_FOLDER);
        game_hooks() = GameHooks{};
        Install_Overlay_Hooks();
        Install_Game_Hooks();
        Load_Game_Assets();
        Game_Random = [this] { return std::uniform_real_distribution<float>(0.0f, 1.0f)(random); };
        Player_Controls() = [this](int q, const PlayerControls&) { return players[q].decide(); };
        ready = true;
    }

    // Arena `level` after `passes` passes of the match, blue's turn next.
    void reach(int level, int passes)
    {
        random.seed(1);
        players[0].reset(1);
        players[1].reset(2);
        Frame_Factor = 1;
        Game_Mode = 1;
        Round_Over = Hit_Registered = Match_Aborted = kFalse;
        Setup_Level(level);
        Bombs = {};
        Bomb_Cooldown = 0;
        Reset_Statistics();
        Game_Input_Enabled = kTrue;
        Main_Scene().render(fill_mode::kSolid, true, false);
        for (int i = 0; i < passes && Round_Over == kFalse; ++i) {
            Update_Player(0);
            Update_Player(1);
            Update_Round();
            Main_Scene().render(fill_mode::kSolid, true, false);
            window.device()->clear_records();
        }
    }
};

Game& game(benchmark::State& state)
{
    static Game g;
    if (!g.ready)
        state.SkipWithError(g.error.c_str());
    return g;
}

void run(benchmark::State& state, bool fresh)
{
    Game& g = game(state);
    if (!g.ready)
        return;
    g.reach(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    int bombs = 0;
    for (const Bomb& b : Bombs)
        bombs += b.active != kFalse;
    for (auto _ : state) {
        if (fresh)
            g.players[1].forget_plan();
        benchmark::DoNotOptimize(g.players[1].decide());
    }
    state.counters["bombs_on_board"] = bombs;
}

void BM_ComputerDecision(benchmark::State& state) { run(state, false); }
void BM_ComputerFreshDecision(benchmark::State& state) { run(state, true); }

void arguments(benchmark::internal::Benchmark* b)
{
    for (int level = 1; level <= 3; ++level)
        for (int passes : {0, 600, 1500})
            b->Args({level, passes});
    b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_ComputerDecision)->Apply(arguments);
BENCHMARK(BM_ComputerFreshDecision)->Apply(arguments);

} // namespace
} // namespace blix

BENCHMARK_MAIN();
