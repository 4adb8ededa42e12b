// The game's drawing on the OpenGL device of a real window: the fire of a
// blast shows on screen in the colour of the player whose bomb it was; the
// floor, walls and crates kept from frame to frame look as drawn anew.
#include "EngineAssets.h"
#include "FrontEndScreens.h"
#include "GlDevice.h"
#include "GameHookTable.h"
#include "GameHooks.h"
#include "GameRules.h"
#include "GameWorld.h"
#include "Help.h"
#include "Inicializacia.h"
#include "Level.h"
#include "PlayKeys.h"
#include "QuarvikForTests.h"
#include "Scena_3D.h"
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

// Arena 1 on the device of a real 640 x 480 window, ready for passes.
void start_arena(std::unique_ptr<Window>& window)
{
    std::string error;
    ASSERT_NO_FATAL_FAILURE(testsupport::bind_quarvik(BLIX_QUARVIK_LIBRARY));
    window = create_sdl_window(error);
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
}

void end_arena()
{
    Running = kFalse;
    Release_All();
    game_hooks() = GameHooks{};
    Main_Window = nullptr;
}

TEST(GameWindow, TheFireOfABlastShowsInItsPlayersColour)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no display";
    std::unique_ptr<Window> window;
    ASSERT_NO_FATAL_FAILURE(start_arena(window));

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
    end_arena();
}

// Players walk with their lights, stand still, and a crate breaks: each
// frame with the kept layer is the frame with the layer drawn whole but for
// a handful of pixels (where two of the layer's triangles meet at the same
// depth, the one drawn again wins); a still frame draws none of the layer's
// triangles again and a step few. Without the layer (the order a graphics
// card draws in, the characters before the floor) a few dozen pixels more
// differ, where a character's feet meet the floor at the same depth.
TEST(GameWindow, TheKeptFloorWallsAndCratesLookAsDrawnAnew)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no display";
    std::unique_ptr<Window> window;
    ASSERT_NO_FATAL_FAILURE(start_arena(window));
    auto* gl = dynamic_cast<GlDevice*>(The_Device.get());
    ASSERT_TRUE(gl);
    if (!gl->keeps_static_layer()) {
        end_arena();
        GTEST_SKIP() << "no static layer on " << gl->renderer();
    }
    Game_Mode = 1;
    // The characters' animation stands (as under the pause), so both ways
    // draw the same instant.
    Frame_Factor = 0;
    Set_Game_Paused(true);
    const auto frame = [&](bool keep, bool whole) {
        gl->set_static_layer(keep);
        if (whole)
            gl->forget_static_layer();
        std::vector<std::uint8_t> pixels;
        The_Device->clear(clear_flags::kTarget | clear_flags::kZBuffer, 0, 1.0f, 0);
        The_Device->begin_scene();
        Draw_Arena(false);
        The_Device->end_scene();
        EXPECT_TRUE(The_Device->read_back_buffer(pixels));
        return pixels;
    };
    const auto different = [](const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
        EXPECT_EQ(a.size(), b.size());
        int pixels = 0;
        for (std::size_t i = 0; i + 3 < std::min(a.size(), b.size()); i += 4)
            pixels += std::abs(int(a[i]) - int(b[i])) > 1 || std::abs(int(a[i + 1]) - int(b[i + 1])) > 1 ||
                      std::abs(int(a[i + 2]) - int(b[i + 2])) > 1;
        return pixels;
    };
    const Scene_Instance* crate = nullptr;
    std::size_t crate_index = 0;
    for (std::size_t i = 0; i < Main_Scene().objects().size() && !crate; ++i)
        if (Main_Scene().objects()[i].exists) {
            crate = &Main_Scene().objects()[i];
            crate_index = i;
        }
    ASSERT_TRUE(crate);
    const Vector3 red_start = Players[0].position, blue_start = Players[1].position;
    int restored = 0, few = 0, still_frames = 0;
    for (int step = 0; step < 40; ++step) {
        SCOPED_TRACE(step);
        // Red walks a cell and a half along x, blue along z; both stop for
        // the last ten steps.
        const float t = 0.04f * float(std::min(step, 30));
        Players[0].position = red_start + Vector3{-t * 1.5f, 0, 0};
        Players[1].position = blue_start + Vector3{0, 0, t * 1.5f};
        if (step == 12)
            Main_Scene().Nastav_existenciu(float(crate_index), kFalse);
        const std::vector<std::uint8_t> kept = frame(true, false);
        const GlDevice::StaticLayerReport report = gl->static_layer_report();
        EXPECT_LE(different(kept, frame(true, true)), 8) << "the layer drawn whole";
        EXPECT_LE(different(kept, frame(false, false)), 50) << "no layer";
        if (step == 0 || step == 12) {
            EXPECT_FALSE(report.restored) << "drawn whole";
            continue;
        }
        restored += report.restored;
        EXPECT_GT(report.triangles, 1000u);
        few += report.triangles_drawn * 10 < report.triangles;
        if (step > 31) {
            ++still_frames;
            EXPECT_EQ(report.triangles_drawn, 0u) << "nothing moved";
        }
    }
    EXPECT_EQ(restored, 38);
    EXPECT_EQ(few, 38) << "each step redraws under a tenth of the layer";
    EXPECT_EQ(still_frames, 8);
    gl->set_static_layer(true);
    Set_Game_Paused(false);
    end_arena();
}

} // namespace
} // namespace blix
