// The game's shell on a headless window, as the fixtures of the game and
// player tests start and end it around each test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "FrontEndScreens.h"
#include "GameHookTable.h"
#include "GameHooks.h"
#include "GameRules.h"
#include "GameWorld.h"
#include "Help.h"
#include "Inicializacia.h"
#include "Level.h"
#include "Manazer_Objektov_3D.h"
#include "QuarvikForTests.h"
#include "Scena_3D.h"
#include "SubMain.h"

namespace testsupport {

// The device, keyboard, font, point sprites, projection and the overlay and
// game hooks on `window`, as the program sets them up for the game.
inline void open_game_shell(blix::HeadlessWindow& window)
{
    using namespace blix;
    ASSERT_TRUE(Init_Direct3D(window, 640, 480, kFalse, 23, 80, 32));
    Running = kTrue;
    Init_Keyboard(window);
    Create_Font("Curier NEW", Font_Size);
    Set_Point_Sprites();
    Set_Projection(0.1f, 100.0f);
    Install_Overlay_Hooks();
    Install_Game_Hooks();
}

// No bomb lying, none due, no losses and fresh statistics.
inline void clear_match()
{
    using namespace blix;
    Bombs = {};
    Bomb_Cooldown = 0;
    Reset_Losses();
    Reset_Statistics();
}

// Ends what open_game_shell set up, with the hooks, the main window and the
// rules' random source back as they were.
inline void close_game_shell()
{
    using namespace blix;
    Running = kFalse;
    Release_All();
    game_hooks() = GameHooks{};
    Main_Window = nullptr;
    Game_Random = [] { return Rnd(); };
}

// A round of `mode` not begun: nothing over, hit or aborted.
inline void new_round(std::int32_t mode)
{
    using namespace blix;
    Game_Mode = mode;
    Round_Over = Hit_Registered = Match_Aborted = kFalse;
    Round_End_Timer = 0;
}

// One pass of the game loop: both players, the round, the main scene drawn.
inline void play_pass()
{
    using namespace blix;
    Update_Player(0);
    Update_Player(1);
    Update_Round();
    Main_Scene().render(fill_mode::kSolid, true, false);
}

// The crates still standing in the main scene.
inline int crates_left()
{
    int n = 0;
    for (const blix::Scene_Instance& o : blix::Main_Scene().objects())
        n += o.exists != blix::kFalse && o.event == blix::Fit_Name("None");
    return n;
}

} // namespace testsupport
