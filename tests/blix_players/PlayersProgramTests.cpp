// The real blix program under the test run's X server, played with real key
// events (xdotool) and judged by the window's pixels: "6" puts the computer
// on the blue player (the intro's banner), "1" starts arena 1 where blue
// clears crates by itself, and Alt+Enter goes full screen and back.
#include <gtest/gtest.h>

#include "Image.h"

// After gtest: Xlib defines macros (None, Bool) that clash with it.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string kMedia = fs::path(BLIX_EXECUTABLE).parent_path().string() + "/media/";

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

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned long> pixels; // 0xRRGGBB
    unsigned long at(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

Picture grab(unsigned long window)
{
    Picture picture;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return picture;
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, window, &attributes))
        if (XImage* image = XGetImage(display, window, 0, 0, unsigned(attributes.width), unsigned(attributes.height),
                                      AllPlanes, ZPixmap)) {
            picture.width = attributes.width;
            picture.height = attributes.height;
            for (int y = 0; y < attributes.height; ++y)
                for (int x = 0; x < attributes.width; ++x)
                    picture.pixels.push_back(XGetPixel(image, x, y) & 0xFFFFFF);
            XDestroyImage(image);
        }
    XCloseDisplay(display);
    return picture;
}

// Whether the 640 x 480 window shows the picture `file` of the screens folder
// at (left, top): nearly all samples close.
bool shows(const Picture& shown, const std::string& file, int left = 0, int top = 0)
{
    auto image = blix::assets::load_image(kMedia + "Maps/plocha/" + file);
    if (!image || shown.width != 640 || shown.height != 480)
        return false;
    int samples = 0, close = 0;
    for (int y = 2; y < image->height; y += 4)
        for (int x = 2; x < image->width; x += 4) {
            const std::uint8_t* p = &image->pixels[(std::size_t(y) * std::size_t(image->width) + std::size_t(x)) * 4];
            const unsigned long s = shown.at(left + x, top + y);
            const int d = std::max({std::abs(int(s >> 16 & 0xFF) - p[0]), std::abs(int(s >> 8 & 0xFF) - p[1]),
                                    std::abs(int(s & 0xFF) - p[2])});
            ++samples;
            close += d <= 24;
        }
    return samples > 0 && close >= samples * 95 / 100;
}

int changed_pixels(const Picture& a, const Picture& b, int left, int top, int right, int bottom)
{
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const unsigned long p = a.at(x, y), q = b.at(x, y);
            n += std::abs(int(p >> 16 & 0xFF) - int(q >> 16 & 0xFF)) + std::abs(int(p >> 8 & 0xFF) - int(q >> 8 & 0xFF)) +
                     std::abs(int(p & 0xFF) - int(q & 0xFF)) > 60;
        }
    return n;
}

class PlayersProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no display";
        folder = fs::temp_directory_path() / ("blix-players-program-" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            if (chdir(folder.c_str()) != 0)
                _exit(99);
            if (!std::freopen((folder / "stderr.txt").c_str(), "w", stderr))
                _exit(98);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            execl(BLIX_EXECUTABLE, BLIX_EXECUTABLE, static_cast<char*>(nullptr));
            _exit(97);
        }
        for (int i = 0; i < 100 && window.empty(); ++i) {
            std::istringstream ids(run("xdotool search --pid " + std::to_string(pid) + " --name ZERADED 2>/dev/null"));
            ids >> window;
            if (window.empty())
                std::this_thread::sleep_for(50ms);
        }
        ASSERT_FALSE(window.empty());
    }

    void TearDown() override
    {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        fs::remove_all(folder);
    }

    void hold(const std::string& key, const char* seconds = "0.4")
    {
        run("xdotool windowfocus --sync " + window + " keydown " + key + " sleep " + seconds + " keyup " + key);
    }
    Picture picture() { return grab(std::stoul(window)); }

    bool wait_until(const std::function<bool(const Picture&)>& test, std::chrono::milliseconds limit)
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            if (test(picture()))
                return true;
            std::this_thread::sleep_for(100ms);
        }
        return false;
    }

    std::string errors()
    {
        std::ifstream in(folder / "stderr.txt");
        return {std::istreambuf_iterator<char>(in), {}};
    }

    fs::path folder;
    pid_t pid = -1;
    std::string window;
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
    // Blue's score (left column) changes with nobody at the keys; red's stays.
    EXPECT_TRUE(wait_until([&](const Picture& p) { return p.width == 640 && changed_pixels(start, p, 0, 144, 90, 162) > 10; },
                           25s))
        << "the blue player broke a crate by itself";
    EXPECT_EQ(changed_pixels(start, picture(), 552, 144, 640, 162), 0) << "the red player's score stays 0";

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
