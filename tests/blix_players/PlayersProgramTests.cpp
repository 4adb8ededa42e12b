// The real blix program under the test run's X server, played with real key
// events (xdotool) and judged by the window's pixels: "6" puts the computer
// on the blue player (the intro's banner), "1" starts arena 1 where blue
// clears crates by itself, and Alt+Enter goes full screen and back.
#include <gtest/gtest.h>

#include "Image.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

// After gtest: Xlib defines macros (None, Bool) that clash with it.
#include "ProgramTest.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string kMedia = fs::path(BLIX_EXECUTABLE).parent_path().string() + "/media/";

using testsupport::changed_pixels;
using testsupport::Picture;

// Whether the 640 x 480 window shows the picture `file` of the screens folder
// at (left, top): nearly all samples close.
bool shows(const Picture& shown, const std::string& file, int left = 0, int top = 0)
{
    auto image = blix::assets::load_image(kMedia + "Maps/plocha/" + file);
    if (!image || shown.width != 640 || shown.height != 480)
        return false;
    return testsupport::shows_rgba(shown, image->pixels.data(), image->width, image->height, left, top, 4);
}

class PlayersProgram : public testsupport::ProgramTest {
protected:
    void SetUp() override { start_in_window("blix-players-program-", BLIX_EXECUTABLE); }
};

TEST_F(PlayersProgram, KeySixLetsTheComputerPlayBlueAndAltEnterGoesFullScreenAndBack)
{
    ASSERT_TRUE(wait_until([](const Picture& p) { return shows(p, "UVOD.bmp"); }, 10s)) << errors();
    EXPECT_TRUE(shows(picture(), "ovladanie.bmp", 0, 463)) << "the line on key 6 and the pads";
    EXPECT_FALSE(shows(picture(), "pocitac.bmp", 24, 406));
    hold("6");
    EXPECT_TRUE(wait_until([](const Picture& p) { return shows(p, "pocitac.bmp", 24, 406); }, 2s))
        << "the banner: the computer plays blue";

    // Full screen on the menu: the intro again, scaled into the screen.
    hold("alt+Return", "0.2");
    EXPECT_TRUE(wait_until([](const Picture& p) { return p.width > 640 && p.height > 480; }, 3s));
    hold("alt+Return", "0.2");
    EXPECT_TRUE(wait_until([](const Picture& p) { return shows(p, "pocitac.bmp", 24, 406); }, 3s))
        << "back in the window, the menu is drawn again";

    hold("1");
    std::this_thread::sleep_for(1500ms);
    const Picture start = picture();
    ASSERT_EQ(start.width, 640);
    // Blue's score (the top strip's left end) changes with nobody at the
    // keys; red's (its right end) stays.
    EXPECT_TRUE(wait_until([&](const Picture& p) { return p.width == 640 && changed_pixels(start, p, 36, 18, 160, 34) > 10; },
                           25s))
        << "the blue player broke a crate by itself";
    EXPECT_EQ(changed_pixels(start, picture(), 480, 18, 604, 34), 0) << "the red player's score stays 0";

    // Full screen in play and back.
    hold("F11", "0.2");
    EXPECT_TRUE(wait_until([](const Picture& p) { return p.width > 640 && p.height > 480; }, 3s));
    const Picture full = picture();
    if (full.width > 640) {
        // The 4:3 picture fills the screen's height or width, with black bars beside it.
        EXPECT_TRUE(full.at(2, full.height / 2) == 0 || full.at(full.width / 2, 2) == 0) << "black bars";
    }
    hold("F11", "0.2");
    EXPECT_TRUE(wait_until([](const Picture& p) { return p.width == 640 && p.height == 480; }, 3s));
}

} // namespace
