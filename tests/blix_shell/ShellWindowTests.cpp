// The shell's loops in a real window: what one pass draws is what the player
// sees once it is presented (pixels read back from the window on the X server).
#include "GameHooks.h"
#include "Globals.h"
#include "Help.h"
#include "SdlWindow.h"
#include "SubMain.h"

#include <gtest/gtest.h>
#include "WindowPixels.h" // after gtest

#include <cstdlib>

namespace blix {
namespace {

TEST(ShellWindow, AMenuFrameShowsItsOverlaysAndTextOnScreen)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no display";
    std::string error;
    std::unique_ptr<Window> window = create_sdl_window(error);
    ASSERT_TRUE(window) << error;
    game_hooks() = GameHooks{};
    int frames = 0, width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    // Stands in for the overlay manager: one red square and a line of text.
    game_hooks().Render_Overlays = [&] {
        Device& d = device();
        d.set_texture(0, nullptr);
        d.set_vertex_format(kScreenVertexFormat);
        const ScreenVertex quad[4] = {{100, 100, 0, 1, 0xFFFF0000u, 0, 0, 0}, {200, 100, 0, 1, 0xFFFF0000u, 0, 0, 0},
                                      {100, 200, 0, 1, 0xFFFF0000u, 0, 0, 0}, {200, 200, 0, 1, 0xFFFF0000u, 0, 0, 0}};
        d.set_render_state(RenderState::CullMode, cull_mode::kNone);
        d.draw_primitive_up(PrimitiveType::TriangleStrip, 2, quad, sizeof(ScreenVertex));
        Draw_Text("ZERADED ZERADED", 300, 300);
        if (++frames == 4) {
            pixels = testsupport::window_pixels(width, height);
            Running = kFalse;
        } else {
            Redraw_Front_End(); // the menu presents a still picture again only when asked
        }
    };
    EXPECT_EQ(Main(*window, "", "/nowhere/"), 0);
    game_hooks() = GameHooks{};
    ASSERT_EQ(width, 640);
    ASSERT_EQ(height, 480);
    ASSERT_EQ(pixels.size(), 640u * 480u);
    const auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(y) * 640 + static_cast<std::size_t>(x)]; };
    EXPECT_EQ(at(150, 150), 0xFF0000u);
    EXPECT_EQ(at(99, 150), 0x000000u);
    EXPECT_EQ(at(250, 150), 0x000000u);
    int white = 0, lit_elsewhere = 0;
    for (int y = 250; y < 400; ++y)
        for (int x = 250; x < 640; ++x) {
            const bool text_area = x >= 300 && y >= 300 && y < 330;
            if (text_area && at(x, y) == 0xFFFFFFu)
                ++white;
            if (!text_area && at(x, y) != 0)
                ++lit_elsewhere;
        }
    EXPECT_GT(white, 100) << "the 14-point menu font in white";
    EXPECT_EQ(lit_elsewhere, 0);
}

} // namespace
} // namespace blix
