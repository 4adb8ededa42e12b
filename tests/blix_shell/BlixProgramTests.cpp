// The real blix program in a window under the test run's X server, driven by
// real key events (xdotool) and a window manager's close request.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

// After gtest: Xlib defines macros (None, Bool) that clash with it.
#include "ProgramTest.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using testsupport::Picture;
using testsupport::run;

// The program runs from a folder of its own (a copy of the executable, the
// built collision library and media beside it) and is started from another
// folder, as from a desktop; nothing is written outside the test's folder.
class BlixProgram : public testsupport::ProgramTest {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no display";
        folder = testsupport::fresh_folder("blix-program-");
        game = folder / "game";
        elsewhere = folder / "elsewhere";
        working_folder = elsewhere;
        fs::create_directory(game);
        fs::create_directory(elsewhere);
        const fs::path built = fs::path(BLIX_EXECUTABLE).parent_path();
        fs::copy_file(BLIX_EXECUTABLE, game / "blix");
        fs::create_directory_symlink(built / "dll", game / "dll");
        fs::create_directory_symlink(built / "media", game / "media");
    }

    void start(const std::vector<std::string>& args = {}, const std::vector<std::string>& env = {})
    {
        ProgramTest::start((game / "blix").string(), args, env);
    }

    // Waits for the game window and keeps it in `window`; false when none comes.
    bool find_game_window()
    {
        window = find_window("--pid " + std::to_string(pid) + " --name ZERADED", 100);
        return !window.empty();
    }

    fs::path game, elsewhere;
};

// What a window manager sends when the close button is clicked.
void request_close(unsigned long window)
{
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XCloseDisplay(display);
}

// A top-level window by its caption (SDL's message box names neither its
// process nor its class, and sets its name as UTF-8, which xdotool skips).
unsigned long top_window_captioned(const std::string& caption)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return 0;
    unsigned long found = 0;
    Window root_return = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    const Atom net_name = XInternAtom(display, "_NET_WM_NAME", False);
    if (XQueryTree(display, DefaultRootWindow(display), &root_return, &parent, &children, &count)) {
        for (unsigned i = 0; i < count && !found; ++i) {
            XTextProperty name{};
            if (XGetTextProperty(display, children[i], &name, net_name) && name.value) {
                if (std::string(reinterpret_cast<const char*>(name.value), name.nitems) == caption)
                    found = children[i];
                XFree(name.value);
            }
        }
        if (children)
            XFree(children);
    }
    XCloseDisplay(display);
    return found;
}

TEST_F(BlixProgram, MenuKeysReachTheAuthorsScreenAndEscapeEndsTheProgram)
{
    // A file of the same name in the folder it is started from is not its log.
    std::ofstream(elsewhere / "log.txt") << "someone else's notes\n";
    start();
    ASSERT_TRUE(find_game_window()) << errors();
    EXPECT_NE(run("xdotool getwindowgeometry " + window).find("640x480"), std::string::npos);
    // Held long enough for a key poll even when start-up is slow (sanitizer builds).
    hold("5", "1.5");
    // The authors screen reads no key for its 200 time units (4 s).
    hold("Escape");
    EXPECT_EQ(wait_exit(1000ms), -1) << "Escape is not read on the authors screen";
    std::this_thread::sleep_for(3500ms);
    hold("Escape", "0.6");
    EXPECT_EQ(wait_exit(3000ms), 0) << errors();
    EXPECT_TRUE(fs::exists(game / "log.txt")) << "the collision library's log, in the program's folder";
    std::ifstream stranger(elsewhere / "log.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(stranger), {}), "someone else's notes\n");
}

// Presses of 4, short and long, as a player gives them: each one switches the
// mode once, so the duel banner on the intro comes and goes with every press.
TEST_F(BlixProgram, EachPressOfFourSwitchesTheModeOnce)
{
    start();
    ASSERT_TRUE(find_game_window()) << errors();
    const auto banner = [&] {
        const Picture shown = picture();
        std::vector<unsigned long> area;
        if (shown.width < 640 || shown.height < 480)
            return area;
        for (int y = 290; y < 322; ++y)
            for (int x = 4; x < 265; ++x)
                area.push_back(shown.at(x, y));
        return area;
    };
    std::this_thread::sleep_for(1000ms); // the intro is up
    const std::vector<unsigned long> score_match = banner();
    ASSERT_FALSE(score_match.empty());
    std::vector<unsigned long> duel;
    // Taps and longer presses: a key poll comes about every 80 ms.
    const char* lengths[] = {"0.15", "0.3", "0.45", "0.6"};
    for (int press = 1; press <= 4; ++press) {
        hold("4", lengths[press - 1]);
        std::this_thread::sleep_for(400ms);
        const std::vector<unsigned long> now = banner();
        if (press % 2 == 1) {
            EXPECT_NE(now, score_match) << "press " << press << " shows the duel banner";
            if (duel.empty())
                duel = now;
            EXPECT_EQ(now, duel) << "press " << press;
        } else {
            EXPECT_EQ(now, score_match) << "press " << press << " hides it again";
        }
    }
    request_close(std::stoul(window));
    EXPECT_EQ(wait_exit(3000ms), 0) << errors();
}

// The menu presents its still picture only when it changes, so a window that
// was covered must be drawn again when it is uncovered.
TEST_F(BlixProgram, AnUncoveredMenuIsDrawnAgain)
{
    start();
    ASSERT_TRUE(find_game_window()) << errors();
    std::this_thread::sleep_for(1000ms);
    const Picture before = picture();
    ASSERT_FALSE(before.pixels.empty());
    ASSERT_GT(std::count_if(before.pixels.begin(), before.pixels.end(), [](unsigned long p) { return p != 0; }),
              static_cast<long>(before.pixels.size() / 3))
        << "the intro is up";

    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    int x = 0, y = 0;
    ::Window child = 0;
    XTranslateCoordinates(display, std::stoul(window), DefaultRootWindow(display), 0, 0, &x, &y, &child);
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = BlackPixel(display, DefaultScreen(display));
    const ::Window cover = XCreateWindow(display, DefaultRootWindow(display), x, y, 640, 480, 0, CopyFromParent,
                                         InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
    XMapRaised(display, cover);
    XSync(display, False);
    std::this_thread::sleep_for(300ms);
    XDestroyWindow(display, cover);
    XSync(display, False);
    XCloseDisplay(display);
    std::this_thread::sleep_for(500ms);

    const Picture after = picture();
    EXPECT_TRUE(after.pixels == before.pixels) << "the menu is shown again once uncovered";
    request_close(std::stoul(window));
    EXPECT_EQ(wait_exit(3000ms), 0) << errors();
}

TEST_F(BlixProgram, ClosingTheWindowEndsTheProgram)
{
    start();
    ASSERT_TRUE(find_game_window()) << errors();
    std::this_thread::sleep_for(300ms);
    request_close(std::stoul(window));
    EXPECT_EQ(wait_exit(3000ms), 0) << errors();
}

TEST_F(BlixProgram, PresentsBlackFramesAndFullScreenFillsTheScreen)
{
    start({"/F"});
    ASSERT_TRUE(find_game_window()) << errors();
    std::this_thread::sleep_for(500ms);
    const Picture shown = picture();
    const std::string screen = run("xdotool getdisplaygeometry");
    EXPECT_EQ(std::to_string(shown.width) + " " + std::to_string(shown.height) + "\n", screen);
    ASSERT_FALSE(shown.pixels.empty());
    // The front end's intro fills the letterboxed 640 x 480 picture; the bars
    // around it stay black.
    const double scale = std::min(shown.width / 640.0, shown.height / 480.0);
    const int shown_w = static_cast<int>(640 * scale + 0.5), shown_h = static_cast<int>(480 * scale + 0.5);
    const int left = (shown.width - shown_w) / 2, top = (shown.height - shown_h) / 2;
    std::size_t bar_pixels = 0, black_bars = 0;
    for (int y = 0; y < shown.height; ++y)
        for (int x = 0; x < shown.width; ++x) {
            if (x >= left + 1 && x < left + shown_w - 1 && y >= top + 1 && y < top + shown_h - 1)
                continue;
            if (x >= left && x < left + shown_w && y >= top && y < top + shown_h)
                continue;  // the picture's own edge may be filtered
            ++bar_pixels;
            black_bars += shown.at(x, y) == 0;
        }
    EXPECT_EQ(black_bars, bar_pixels) << "the bars around the picture are black";
    request_close(std::stoul(window));
    EXPECT_EQ(wait_exit(3000ms), 0) << errors();
}

TEST_F(BlixProgram, ADeviceThatCannotBeMadeIsToldAndEndsCleanly)
{
    start({}, {"BLIX_REFUSE_DEVICE=1", "BLIX_MESSAGE_BOX=stderr"});
    EXPECT_EQ(wait_exit(5000ms), 1);
    EXPECT_NE(errors().find("Chyba pri inicializacii"), std::string::npos) << errors();
    EXPECT_TRUE(fs::exists(game / "log.txt"));
}

TEST_F(BlixProgram, WithoutADisplayTheFailureIsToldOnStderr)
{
    start({}, {"DISPLAY="});
    EXPECT_EQ(wait_exit(5000ms), 1);
    EXPECT_NE(errors().find("Chyba pri inicializacii"), std::string::npos) << errors();
}

// A desktop start shows why the game cannot run in a box (dismissed here
// with Return), tells it on stderr too and ends with status 1. Tests send the
// box to stderr instead.
TEST_F(BlixProgram, AMissingMediaFolderOrLibraryIsToldInABox)
{
    fs::remove(game / "media");
    start();
    unsigned long box = 0;
    for (int i = 0; i < 100 && !box; ++i) {
        box = top_window_captioned("ZERADED");
        if (!box)
            std::this_thread::sleep_for(50ms);
    }
    ASSERT_NE(box, 0ul) << "no message box; " << errors();
    EXPECT_EQ(wait_exit(500ms), -1) << "the box waits for the player";
    run("xdotool windowfocus --sync " + std::to_string(box) + " key Return");
    EXPECT_EQ(wait_exit(5000ms), 1);
    EXPECT_NE(errors().find("media/ is missing"), std::string::npos) << errors();

    for (const bool library : {false, true}) {
        if (library) {
            fs::create_directory_symlink(fs::path(BLIX_EXECUTABLE).parent_path() / "media", game / "media");
            fs::remove(game / "dll");
        }
        start({}, {"BLIX_MESSAGE_BOX=stderr"});
        EXPECT_EQ(wait_exit(5000ms), 1) << library;
        EXPECT_NE(errors().find(library ? "cannot load the collision library" : "media/ is missing"), std::string::npos)
            << errors();
    }
    EXPECT_FALSE(fs::exists(elsewhere / "log.txt"));
}

} // namespace
