// The real blix_showcase program from the build folder in a window under the
// test run's X server: keys 1-4 (real key events through xdotool) bring up
// four different pictures, and Escape ends it with status 0.
#include <gtest/gtest.h>

// After gtest: Xlib defines macros (None, Bool) that clash with it.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string run(const std::string& command)
{
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe))
            out += buffer;
        pclose(pipe);
    }
    return out;
}

// The window's pixels (0xRRGGBB) as the X server shows them.
struct Picture {
    std::vector<unsigned long> pixels;
};

Picture grab(unsigned long window)
{
    Picture p;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return p;
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, window, &attributes)) {
        if (XImage* image = XGetImage(display, window, 0, 0, unsigned(attributes.width), unsigned(attributes.height),
                                      AllPlanes, ZPixmap)) {
            for (int y = 0; y < attributes.height; ++y)
                for (int x = 0; x < attributes.width; ++x)
                    p.pixels.push_back(XGetPixel(image, x, y) & 0xFFFFFF);
            XDestroyImage(image);
        }
    }
    XCloseDisplay(display);
    return p;
}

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
    const fs::path folder = fs::temp_directory_path() / ("blix-showcase-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The collision library writes its log into the working folder.
        if (chdir(folder.c_str()) != 0)
            _exit(99);
        putenv(const_cast<char*>("SDL_AUDIODRIVER=dummy"));
        execl(BLIX_SHOWCASE_EXECUTABLE, BLIX_SHOWCASE_EXECUTABLE, static_cast<char*>(nullptr));
        _exit(97);
    }
    const std::string id = run("xdotool search --sync --name '^blix showcase$' 2>/dev/null | head -1");
    ASSERT_FALSE(id.empty()) << "no window";
    const unsigned long window = std::stoul(id);

    std::array<Picture, 4> scenes;
    for (int k = 1; k <= 4; ++k) {
        run("xdotool keydown " + std::to_string(k) + "; sleep 0.3; xdotool keyup " + std::to_string(k));
        std::this_thread::sleep_for(1500ms);
        scenes[std::size_t(k - 1)] = grab(window);
        ASSERT_EQ(scenes[std::size_t(k - 1)].pixels.size(), 640u * 480u) << "scene " << k;
    }
    for (int a = 0; a < 4; ++a)
        for (int b = a + 1; b < 4; ++b)
            EXPECT_GT(share_differing(scenes[std::size_t(a)], scenes[std::size_t(b)]), 0.3)
                << "scenes " << a + 1 << " and " << b + 1 << " look alike";

    run("xdotool keydown Escape; sleep 0.3; xdotool keyup Escape");
    int status = -1;
    for (int i = 0; i < 50 && waitpid(pid, &status, WNOHANG) == 0; ++i)
        std::this_thread::sleep_for(100ms);
    if (waitpid(pid, nullptr, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        ADD_FAILURE() << "Escape did not end the program";
    } else {
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    fs::remove_all(folder);
}

} // namespace
