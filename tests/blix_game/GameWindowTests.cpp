// The game's drawing on the OpenGL device of a real window: the fire of a
// blast shows on screen in the colour of the player whose bomb it was.
#include "EngineAssets.h"
#include "FrontEndScreens.h"
#include "GameHookTable.h"
#include "GameHooks.h"
#include "GameRules.h"
#include "GameWorld.h"
#include "Help.h"
#include "Inicializacia.h"
#include "Level.h"
#include "QuarvikForTests.h"
#include "SdlWindow.h"
#include "SubMain.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace blix {
namespace {

struct Change {
    int pixels = 0;
    long red_over_blue = 0;  // summed (red - blue) of what changed
};

// Pixels of `now` that differ from `base` within `r` of (cx, cy).
Change change_around(const std::vector<std::uint8_t>& base, const std::vector<std::uint8_t>& now, int cx, int cy,
                     int r)
{
    Change c;
    for (int y = std::max(cy - r, 0); y < std::min(cy + r, 480); ++y)
        for (int x = std::max(cx - r, 0); x < std::min(cx + r, 640); ++x) {
            const std::size_t at = (std::size_t(y) * 640 + std::size_t(x)) * 4;
            const int dr = now[at] - base[at], dg = now[at + 1] - base[at + 1], db = now[at + 2] - base[at + 2];
            if (std::abs(dr) + std::abs(dg) + std::abs(db) > 30) {
                ++c.pixels;
                c.red_over_blue += dr - db;
            }
        }
    return c;
}

TEST(GameWindow, TheFireOfABlastShowsInItsPlayersColour)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no display";
    std::string error;
    ASSERT_NO_FATAL_FAILURE(testsupport::bind_quarvik(BLIX_QUARVIK_LIBRARY));
    std::unique_ptr<Window> window = create_sdl_window(error);
    ASSERT_TRUE(window) << error;
    Set_Global_Defaults();
    Main_Window = window.get();
    window->show(640, 480);
    ASSERT_TRUE(Init_Direct3D(*window, 640, 480, kFalse, 23, 80, 32));
    Running = kTrue;
    Set_Up_Game_Device(*window, BLIX_PROGRAM_FOLDER);
    game_hooks() = GameHooks{};
    Install_Overlay_Hooks();
    Install_Game_Hooks();
    Load_Game_Assets();
    Setup_Level(1);
    Reset_Statistics();
    Add_Bonus_Icons();
    Frame_Factor = 1;

    // The game's pass without the arena's meshes and crates, read back.
    GameHooks& h = game_hooks();
    auto pass = [&] {
        std::vector<std::uint8_t> pixels;
        The_Device->clear(clear_flags::kTarget | clear_flags::kZBuffer, 0, 1.0f, 0);
        The_Device->begin_scene();
        h.Update_Round();
        h.Draw_Floor_Light(0);
        h.Draw_Floor_Light(1);
        h.Render_Overlays();
        h.Update_Particles();
        The_Device->end_scene();
        EXPECT_TRUE(The_Device->read_back_buffer(pixels));
        return pixels;
    };
    const std::vector<std::uint8_t> base = pass();
    ASSERT_EQ(base.size(), 640u * 480u * 4u);
    const Vector3 red_cell{3, 0, 0}, blue_cell{-3, 0, 0};
    Particles().Pridaj_zdroj(0, red_cell, 100);
    Particles().Pridaj_zdroj(1, blue_cell, 100);
    const auto project = [&](const Vector3& p) {
        const Vector3 s = vec3_project(p, The_Device->viewport(), The_Device->transform(TransformKind::Projection),
                                       The_Device->transform(TransformKind::View), matrix_identity());
        return std::pair<int, int>{int(s.x), int(s.y)};
    };
    const auto [red_x, red_y] = project(red_cell);
    const auto [blue_x, blue_y] = project(blue_cell);
    Change red, blue;
    for (int frame = 0; frame < 12; ++frame) {
        const std::vector<std::uint8_t> now = pass();
        const Change r = change_around(base, now, red_x, red_y, 60), b = change_around(base, now, blue_x, blue_y, 60);
        red.pixels += r.pixels;
        red.red_over_blue += r.red_over_blue;
        blue.pixels += b.pixels;
        blue.red_over_blue += b.red_over_blue;
    }
    EXPECT_GT(red.pixels, 20) << "the red player's fire is seen";
    EXPECT_GT(blue.pixels, 20) << "the blue player's fire is seen";
    EXPECT_GT(red.red_over_blue, 0) << "and it is red";
    EXPECT_LT(blue.red_over_blue, 0) << "and that one blue";

    Running = kFalse;
    Release_All();
    game_hooks() = GameHooks{};
    Main_Window = nullptr;
}

} // namespace
} // namespace blix
