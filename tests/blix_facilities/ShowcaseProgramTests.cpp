// The real blix_showcase program from the build folder in a window under the
// test run's X server: keys 1-4 (real key events through xdotool) bring up
// four different pictures, and Escape ends it with status 0.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

// After gtest: Xlib defines macros (None, Bool) that clash with it.
#include "ProgramTest.h"

namespace {

using namespace std::chrono_literals;
using testsupport::Picture;
using testsupport::run;

double share_differing(const Picture& a, const Picture& b)
{
    if (a.pixels.size() != b.pixels.size() || a.pixels.empty())
        return 1.0;
    std::size_t n = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i)
        n += a.pixels[i] != b.pixels[i];
    return double(n) / double(a.pixels.size());
}

class ShowcaseProgram : public testsupport::ProgramTest {};

TEST_F(ShowcaseProgram, KeysOneToFourShowFourScenesAndEscapeQuits)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no display";
    if (run("command -v xdotool").empty())
        GTEST_SKIP() << "xdotool is not installed";
    // The collision library writes its log into the working folder.
    folder = testsupport::fresh_folder("blix-showcase-");
    ASSERT_NO_FATAL_FAILURE(start(BLIX_SHOWCASE_EXECUTABLE));
    window = find_window("--name '^blix showcase$'", 600);
    ASSERT_FALSE(window.empty()) << "no window; " << errors();

    std::array<Picture, 4> scenes;
    for (int k = 1; k <= 4; ++k) {
        hold(std::to_string(k), "0.3");
        std::this_thread::sleep_for(1500ms);
        scenes[std::size_t(k - 1)] = picture();
        ASSERT_EQ(scenes[std::size_t(k - 1)].pixels.size(), 640u * 480u) << "scene " << k;
    }
    for (int a = 0; a < 4; ++a)
        for (int b = a + 1; b < 4; ++b)
            EXPECT_GT(share_differing(scenes[std::size_t(a)], scenes[std::size_t(b)]), 0.3)
                << "scenes " << a + 1 << " and " << b + 1 << " look alike";

    hold("Escape", "0.3");
    EXPECT_EQ(wait_exit(5000ms), 0) << "Escape ends the program; " << errors();
}

} // namespace
