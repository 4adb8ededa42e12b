// Two real blix programs on 127.0.0.1 under the test run's X server, played
// with real key events (xdotool) and judged by their windows' pixels: the
// host starts arena 1, blue walks and bombs from the joiner's window, and
// both windows come to show the same scores and crates; a score match played
// to its end on a small scene; leaving, a killed host and a lossy, late link.
#include <gtest/gtest.h>

#include "ArenaCamera.h"
#include "Image.h"
#include "GameCopy.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// After gtest: Xlib defines macros (None, Bool) that clash with it.
#include "ProgramUnderX.h"
#include "UdpRelay.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testsupport::changed_pixels;
using testsupport::Picture;
using Clock = std::chrono::steady_clock;

const std::string kMedia = fs::path(BLIX_EXECUTABLE).parent_path().string() + "/media/";

bool shows(const Picture& shown, const std::string& file, int left = 0, int top = 0)
{
    auto image = blix::assets::load_image(kMedia + "Maps/plocha/" + file);
    if (!image || shown.width != 640 || shown.height != 480)
        return false;
    return testsupport::shows_rgba(shown, image->pixels.data(), image->width, image->height, left, top, 4);
}

bool menu_with(const Picture& p, const char* banner)
{
    return shows(p, "UVOD.bmp") || (shows(p, "siet_klavesy.bmp", 0, 0) && shows(p, banner, 170, 20));
}

bool in_play(const Picture& p) { return p.width == 640 && !shows(p, "siet_klavesy.bmp", 0, 0); }

struct Program {
    pid_t pid = -1;
    std::string window;
    fs::path errors;
};

class NetProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no display";
        folder = testsupport::fresh_folder("blix-net-program-");
        port = static_cast<std::uint16_t>(30000 + getpid() % 20000);
    }
    void TearDown() override
    {
        testsupport::run("xdotool keyup a d 2>/dev/null");
        for (Program* p : {&host, &joiner})
            if (p->pid > 0)
                testsupport::kill_program(p->pid);
        fs::remove_all(folder);
    }

    // Starts blix with `args`; its window is moved to `x` so both are seen whole.
    Program start(const std::string& name, const std::vector<std::string>& args, int x)
    {
        Program p;
        p.errors = folder / (name + ".txt");
        p.pid = testsupport::start_program(program, folder, args, {"SDL_AUDIODRIVER=dummy"}, p.errors,
                                           "/dev/null");
        for (int i = 0; i < 200 && p.window.empty(); ++i) {
            std::istringstream ids(testsupport::run("xdotool search --name ZERADED 2>/dev/null"));
            for (std::string id; ids >> id;)
                if (id != host.window && id != joiner.window)
                    p.window = id;
            std::this_thread::sleep_for(50ms);
        }
        if (!p.window.empty())
            place(p, x);
        return p;
    }
    static void place(const Program& p, int x)
    {
        testsupport::run("xdotool windowmove --sync " + p.window + " " + std::to_string(x) + " 0");
    }

    static std::string text(const fs::path& file)
    {
        std::ifstream in(file);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::string errors() { return "host: " + text(host.errors) + "\njoiner: " + text(joiner.errors); }

    static Picture picture(const Program& p) { return testsupport::grab(std::stoul(p.window), true); }

    static void key_down(const Program& p, const std::string& key)
    {
        testsupport::run("xdotool windowfocus --sync " + p.window + " keydown " + key);
    }
    static void key_up(const std::string& key) { testsupport::run("xdotool keyup " + key); }

    static void hold(const Program& p, const std::string& key, const char* seconds = "0.4")
    {
        testsupport::run("xdotool windowfocus --sync " + p.window + " keydown " + key + " sleep " + seconds +
                         " keyup " + key);
    }

    static bool wait_until(const Program& p, const std::function<bool(const Picture&)>& test,
                           std::chrono::milliseconds limit)
    {
        const auto end = Clock::now() + limit;
        while (Clock::now() < end) {
            if (test(picture(p)))
                return true;
            std::this_thread::sleep_for(100ms);
        }
        return false;
    }

    // Host and joiner (through `join_port`) on the menu, greeted; the host starts arena 1.
    void start_match(std::uint16_t join_port)
    {
        host = start("host", {"--host", std::to_string(port)}, 0);
        ASSERT_FALSE(host.window.empty()) << errors();
        ASSERT_TRUE(wait_until(host, [](const Picture& p) { return menu_with(p, "siet_cakam.bmp"); }, 15s))
            << "the host waits for a player\n" << errors();
        joiner = start("joiner", {"--join", "127.0.0.1:" + std::to_string(join_port)}, 640);
        ASSERT_FALSE(joiner.window.empty()) << errors();
        ASSERT_TRUE(wait_until(joiner, [](const Picture& p) { return menu_with(p, "siet_hostitel.bmp"); }, 15s))
            << "the joiner is connected\n" << errors();
        ASSERT_TRUE(wait_until(host, [](const Picture& p) { return menu_with(p, "siet_pripojeny.bmp"); }, 5s))
            << "the host's menu says a player is there\n" << errors();
        hold(host, "1");
        ASSERT_TRUE(wait_until(host, in_play, 10s)) << errors();
        ASSERT_TRUE(wait_until(joiner, in_play, 10s)) << "arena 1 on both\n" << errors();
        // Side by side again: the game's window may go back to the middle of
        // the screen when the match starts, and overlapping windows read each other's pixels.
        place(host, 0);
        place(joiner, 640);
    }

    // Blue (from the joiner's window) walks right, bombs and runs back: a crate
    // breaks. Then both windows show the same scores and crates.
    void play_and_agree()
    {
        std::this_thread::sleep_for(1000ms);
        const Picture start_host = picture(host);
        hold(joiner, "d", "1.5");
        hold(joiner, "space", "0.3");
        hold(joiner, "a", "1.2");
        EXPECT_TRUE(wait_until(host, [&](const Picture& p) {
            return p.width == 640 && changed_pixels(start_host, p, 36, 18, 160, 34) > 10;
        }, 10s)) << "blue's score changed on the host\n" << errors();
        // Once the fire is out and both stand, the windows differ only by the
        // characters' idle frames.
        int differ = 0;
        const bool agree = wait_until(joiner, [&](const Picture& j) {
            const Picture h = picture(host);
            if (h.width != 640 || j.width != 640)
                return false;
            differ = changed_pixels(h, j, 0, 0, 640, 480);
            return changed_pixels(h, j, 36, 14, 160, 36) == 0 && changed_pixels(h, j, 480, 14, 604, 36) == 0 &&
                   differ < 2500;
        }, 15s);
        EXPECT_TRUE(agree) << "host and joiner show the same scores and crates (" << differ
                           << " pixels differ)\n" << errors();
    }

    // Both play a copy of the program whose level 1 holds only `crates` (x, z).
    void use_scene(const std::vector<std::pair<float, float>>& crates)
    {
        program = testsupport::copy_game_with_crates(fs::path(BLIX_EXECUTABLE).parent_path(), folder / "game", crates)
                      .string();
    }

    fs::path folder;
    std::string program = BLIX_EXECUTABLE;
    std::uint16_t port = 0;
    Program host, joiner;
};

TEST_F(NetProgram, BlueBreaksACrateFromTheJoinerAndTheJoinerLeaves)
{
    ASSERT_NO_FATAL_FAILURE(start_match(port));
    play_and_agree();
    hold(joiner, "Escape");
    EXPECT_TRUE(wait_until(host, [](const Picture& p) { return menu_with(p, "siet_odisiel.bmp"); }, 8s))
        << "the host is back on the menu: the other player left\n" << errors();
    EXPECT_TRUE(wait_until(joiner, [](const Picture& p) { return shows(p, "siet_klavesy.bmp", 0, 0); }, 8s))
        << errors();
}

TEST_F(NetProgram, KeysSevenAndEightConnectAndAKilledHostSendsTheJoinerToTheMenuWithinSixSeconds)
{
    // Hosting with "7" on the default port; joining with "8" and the address typed in its box.
    host = start("host", {}, 0);
    ASSERT_FALSE(host.window.empty()) << errors();
    ASSERT_TRUE(wait_until(host, [](const Picture& p) { return shows(p, "siet_klavesy.bmp", 0, 0); }, 15s));
    hold(host, "7");
    ASSERT_TRUE(wait_until(host, [](const Picture& p) { return menu_with(p, "siet_cakam.bmp"); }, 5s)) << errors();
    joiner = start("joiner", {}, 640);
    ASSERT_FALSE(joiner.window.empty()) << errors();
    ASSERT_TRUE(wait_until(joiner, [](const Picture& p) { return shows(p, "siet_klavesy.bmp", 0, 0); }, 15s));
    hold(joiner, "8");
    ASSERT_TRUE(wait_until(joiner, [](const Picture& p) { return shows(p, "siet_adresa.bmp", 170, 56); }, 5s))
        << "the address box\n" << errors();
    for (const char* key : {"1", "2", "7", "period", "0", "period", "0", "period", "1", "Return"})
        hold(joiner, key, "0.1");
    ASSERT_TRUE(wait_until(joiner, [](const Picture& p) { return menu_with(p, "siet_hostitel.bmp"); }, 10s))
        << "the typed address reached the host, and its digits did not start a match\n" << errors();
    ASSERT_TRUE(wait_until(host, [](const Picture& p) { return menu_with(p, "siet_pripojeny.bmp"); }, 5s));
    hold(host, "2");
    ASSERT_TRUE(wait_until(host, in_play, 10s)) << errors();
    ASSERT_TRUE(wait_until(joiner, in_play, 10s)) << errors();

    testsupport::kill_program(host.pid);
    host.pid = -1;
    const auto killed = Clock::now();
    ASSERT_TRUE(wait_until(joiner, [](const Picture& p) { return menu_with(p, "siet_odisiel.bmp"); }, 10s))
        << errors();
    EXPECT_LT(Clock::now() - killed, 6s) << errors();
}

TEST_F(NetProgram, AScoreMatchPlayedToItsEndShowsTheSameScoresCratesGoneAndWinnerOnBoth)
{
    // Two crates in blue's row: one bomb each. A crate may leave a bonus, and
    // the match ends once the arena holds nothing, so blue walks over both cells.
    const std::vector<std::pair<float, float>> crates{{-4, -5}, {-2, -5}};
    ASSERT_NO_FATAL_FAILURE(use_scene(crates));
    ASSERT_NO_FATAL_FAILURE(start_match(port));
    std::this_thread::sleep_for(1000ms);
    const Picture host_start = picture(host), joiner_start = picture(joiner);
    const auto in_arena = [](const Picture& p) { return in_play(p) && !shows(p, "vyhralm.bmp"); };
    const auto crates_gone = [&](const Picture& start, const Picture& now) {
        for (const auto& [x, z] : crates) {
            const auto [cx, cy] = testsupport::arena_on_screen(x, z);
            if (changed_pixels(start, now, cx - 6, cy - 6, cx + 7, cy + 7) <= 13 * 13 / 2)
                return false;
        }
        return true;
    };
    ASSERT_FALSE(crates_gone(host_start, joiner_start)) << "both windows show the crates at the start";
    for (std::size_t crate = 0; crate < crates.size(); ++crate) {
        // Right until the next crate stops blue, a bomb, and back to its start
        // cell (out of the blast) until blue's score changes on the host.
        const Picture before = picture(host);
        hold(joiner, "d", "3");
        hold(joiner, "space", "0.3");
        key_down(joiner, "a");
        const bool scored = wait_until(host, [&](const Picture& p) {
            return p.width == 640 && changed_pixels(before, p, 36, 18, 160, 34) > 10;
        }, 15s);
        key_up("a");
        ASSERT_TRUE(scored) << "crate " << crate << " broken\n" << errors();
    }
    // Right over both cells (a bonus left there is picked up) until the match ends.
    key_down(joiner, "d");
    // Both windows come to show the crates gone and the same scores (the round
    // ends with a while of the arena without input, then the winner picture).
    int differ = -1;
    const bool agree = wait_until(joiner, [&](const Picture& j) {
        const Picture h = picture(host);
        if (!in_arena(h) || !in_arena(j) || !crates_gone(host_start, h) || !crates_gone(joiner_start, j))
            return false;
        differ = changed_pixels(h, j, 0, 0, 640, 480);
        return changed_pixels(host_start, h, 36, 18, 160, 34) > 10 && changed_pixels(h, j, 36, 14, 160, 36) == 0 &&
               changed_pixels(h, j, 480, 14, 604, 36) == 0 && differ < 2500;
    }, 20s);
    EXPECT_TRUE(agree) << "both windows without the crates, with blue's score and the same scores (" << differ
                       << " pixels differ)\n" << errors();
    // 20 to 0: blue's picture on both, then both menus, still connected.
    const auto blue_won = [](const Picture& p) { return shows(p, "vyhralm.bmp"); };
    EXPECT_TRUE(wait_until(host, blue_won, 15s)) << errors();
    key_up("d");
    EXPECT_TRUE(wait_until(joiner, blue_won, 5s)) << errors();
    EXPECT_TRUE(wait_until(host, [](const Picture& p) { return menu_with(p, "siet_pripojeny.bmp"); }, 10s))
        << errors();
    EXPECT_TRUE(wait_until(joiner, [](const Picture& p) { return menu_with(p, "siet_hostitel.bmp"); }, 10s))
        << errors();
}

TEST_F(NetProgram, ALateLossyLinkStillEndsWithBothAgreeing)
{
    // 50 ms ± 10 ms each way, 5% of the datagrams lost.
    testsupport::UdpRelay relay(port, 50, 10, 0.05);
    ASSERT_NO_FATAL_FAILURE(start_match(relay.port()));
    play_and_agree();
    EXPECT_GT(relay.dropped(), 0u);
}

} // namespace
