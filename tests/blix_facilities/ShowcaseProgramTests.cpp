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
#include "ProgramUnderX.h"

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

TEST(ShowcaseProgram, KeysOneToFourShowFourScenesAndEscapeQuits)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no display";
    if (run("command -v xdotool").empty())
        GTEST_SKIP() << "xdotool is not installed";
    // The collision library writes its log into the working folder.
    const std::filesystem::path folder = testsupport::fresh_folder("blix-showcase-");
    const pid_t pid =
        testsupport::start_program(BLIX_SHOWCASE_EXECUTABLE, folder, {}, {"SDL_AUDIODRIVER=dummy"});
    ASSERT_GE(pid, 0);
    const std::string id = run("xdotool search --sync --name '^blix showcase$' 2>/dev/null | head -1");
    ASSERT_FALSE(id.empty()) << "no window";
    const unsigned long window = std::stoul(id);

    std::array<Picture, 4> scenes;
    for (int k = 1; k <= 4; ++k) {
        run("xdotool keydown " + std::to_string(k) + "; sleep 0.3; xdotool keyup " + std::to_string(k));
        std::this_thread::sleep_for(1500ms);
        scenes[std::size_t(k - 1)] = testsupport::grab(window);
        ASSERT_EQ(scenes[std::size_t(k - 1)].pixels.size(), 640u * 480u) << "scene " << k;
    }
    for (int a = 0; a < 4; ++a)
        for (int b = a + 1; b < 4; ++b)
            EXPECT_GT(share_differing(scenes[std::size_t(a)], scenes[std::size_t(b)]), 0.3)
                << "scenes " << a + 1 << " and " << b + 1 << " look alike";

    run("xdotool keydown Escape; sleep 0.3; xdotool keyup Escape");
    const int status = testsupport::wait_exit(pid, 5000ms);
    if (status == -1) {
        testsupport::kill_program(pid);
        ADD_FAILURE() << "Escape did not end the program";
    } else {
        EXPECT_EQ(status, 0);
    }
    std::filesystem::remove_all(folder);
}

} // namespace
