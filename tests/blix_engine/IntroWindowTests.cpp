// The intro screen in a real window: the program's front end with the overlay
// hooks shows "UVOD.bmp" over the whole window, read back from the X server.
#include "GameHooks.h"
#include "Globals.h"
#include "Image.h"
#include "FrontEndScreens.h"
#include "QuarvikForTests.h"
#include "SdlWindow.h"
#include "SubMain.h"

#include <gtest/gtest.h>
#include "WindowPixels.h" // after gtest

#include <cstdlib>

namespace blix {
namespace {

TEST(IntroWindow, TheIntroPictureFillsTheWindow)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no display";
    std::string error;
    ASSERT_NO_FATAL_FAILURE(testsupport::bind_quarvik(BLIX_QUARVIK_LIBRARY));
    std::unique_ptr<Window> window = create_sdl_window(error);
    ASSERT_TRUE(window) << error;
    game_hooks() = GameHooks{};
    Install_Overlay_Hooks();
    int frames = 0, width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    game_hooks().Render_Overlays = [&] {
        Overlays().Render2D();
        if (++frames == 4) {
            pixels = testsupport::window_pixels(width, height);
            Running = kFalse;
        } else {
            Redraw_Front_End(); // the menu presents a still picture again only when asked
        }
    };
    EXPECT_EQ(Main(*window, "", BLIX_PROGRAM_FOLDER), 0);
    game_hooks() = GameHooks{};

    auto picture = assets::load_image(std::string(BLIX_PROGRAM_FOLDER) + "media/Maps/plocha/UVOD.bmp");
    ASSERT_TRUE(picture) << picture.error();
    ASSERT_EQ(width, 640);
    ASSERT_EQ(height, 480);
    ASSERT_EQ(pixels.size(), 640u * 480u);
    ASSERT_EQ(picture->width, 640);
    ASSERT_EQ(picture->height, 480);
    // Every pixel of the window against the picture (the "zmena" banner is
    // hidden in the score match).
    std::size_t off = 0, lit = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const std::uint8_t* p = &picture->pixels[(std::size_t(y) * 640 + std::size_t(x)) * 4];
            const std::uint32_t shown = pixels[std::size_t(y) * 640 + std::size_t(x)];
            const int dr = std::abs(int(shown >> 16 & 0xFF) - p[0]);
            const int dg = std::abs(int(shown >> 8 & 0xFF) - p[1]);
            const int db = std::abs(int(shown & 0xFF) - p[2]);
            off += std::max({dr, dg, db}) > 8;
            lit += shown != 0;
        }
    EXPECT_GT(lit, 640u * 480u / 3) << "the picture, not an empty window";
    EXPECT_LT(off, 640u * 480u / 100) << off << " pixels differ from the picture";
}

} // namespace
} // namespace blix
