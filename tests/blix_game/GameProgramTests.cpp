// The real blix program in a window under the test run's X server, played
// with real key events (xdotool) and judged by the window's pixels: a crate
// broken by the red player's bomb, the score in the head-up display, the end
// picture after Escape, the duel's winner picture and the way back to the menu.
#include <gtest/gtest.h>

#include "ArenaCamera.h"
#include "Image.h"

#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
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

// Whether the window shows the picture `file` of the screens folder, drawn at
// (left, top) in its own size: samples on a grid, outside `skip` (x, y, w,
// h), nearly all close.
bool shows(const Picture& shown, const std::string& file, std::array<int, 4> skip = {0, 0, 0, 0}, int left = 0,
           int top = 0)
{
    auto image = blix::assets::load_image(kMedia + "Maps/plocha/" + file);
    if (!image || shown.width != 640 || shown.height != 480)
        return false;
    return testsupport::shows_rgba(shown, image->pixels.data(), image->width, image->height, left, top,
                                   image->width < 640 ? 4 : 16, skip);
}

// Mean colour of a square of side 2r + 1 around (cx, cy).
std::array<double, 3> mean(const Picture& p, int cx, int cy, int r)
{
    std::array<double, 3> sum{};
    int n = 0;
    for (int y = cy - r; y <= cy + r; ++y)
        for (int x = cx - r; x <= cx + r; ++x) {
            const unsigned long c = p.at(x, y);
            sum[0] += double(c >> 16 & 0xFF);
            sum[1] += double(c >> 8 & 0xFF);
            sum[2] += double(c & 0xFF);
            ++n;
        }
    for (double& s : sum)
        s /= n;
    return sum;
}

// Near-white pixels in a rectangle: the head-up texts are white.
// Pixels of the red player's text colour.
int red_text_pixels(const Picture& p, int left, int top, int right, int bottom)
{
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const unsigned long c = p.at(x, y);
            n += (c >> 16 & 0xFF) > 200 && (c & 0xFF) < 140;
        }
    return n;
}

// Whether the head-up display's bonus icons stand at both sides, read
// against their picture: the arena is up.
bool icons_shown(const Picture& p)
{
    static const auto icon = blix::assets::load_image(kMedia + "Maps/bonusA.bmp");
    if (!icon || p.width != 640 || p.height != 480)
        return false;
    const std::uint8_t* middle = &icon->pixels[(std::size_t(icon->height / 2) * std::size_t(icon->width) +
                                                std::size_t(icon->width / 2)) * 4];
    for (int left : {2, 606}) {
        const unsigned long c = p.at(left + 16, 2 + 16);
        if (std::abs(int(c >> 16 & 0xFF) - middle[0]) > 40 || std::abs(int(c >> 8 & 0xFF) - middle[1]) > 40 ||
            std::abs(int(c & 0xFF) - middle[2]) > 40)
            return false;
    }
    return true;
}

// Mean brightness (0..255) of the whole picture.
double brightness(const Picture& p)
{
    double sum = 0;
    for (unsigned long c : p.pixels)
        sum += double((c >> 16 & 0xFF) + (c >> 8 & 0xFF) + (c & 0xFF)) / 3;
    return p.pixels.empty() ? 0 : sum / double(p.pixels.size());
}

class GameProgram : public testsupport::ProgramTest {
protected:
    void SetUp() override
    {
        only_when_shown = true;
        start_in_window("blix-game-program-", BLIX_EXECUTABLE, true);
    }

    void TearDown() override
    {
        if (!window.empty())
            testsupport::run("xdotool keyup Shift_R Left Escape 2>/dev/null");
        ProgramTest::TearDown();
    }

    void key_down(const std::string& key)
    {
        testsupport::run("xdotool windowfocus --sync " + window + " keydown " + key);
    }
    void key_up(const std::string& key) { testsupport::run("xdotool keyup " + key); }

    // Waits until the window shows the picture; false after `limit`.
    bool wait_for(const std::string& file, std::chrono::milliseconds limit, std::array<int, 4> skip = {0, 0, 0, 0})
    {
        return wait_until([&](const Picture& p) { return shows(p, file, skip); }, limit);
    }
};

// The crate the red player walks into first, going left from its start along
// z = 5, read from the level's scene file: its x, and whether it is the only
// crate a range-1 bomb in front of it reaches.
float first_crate_left_of_red_start()
{
    std::ifstream in(kMedia + "Scena/level01.scena", std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), {}};
    float best = -100;
    for (std::size_t at = 4; at + 125 <= bytes.size(); at += 125) {
        float x, z;
        std::memcpy(&x, &bytes[at + 62], 4);
        std::memcpy(&z, &bytes[at + 70], 4);
        if (z == 5 && x < 7 && x > best && bytes.compare(at + 92, 4, "None") == 0)
            best = x;
    }
    return best;
}

TEST_F(GameProgram, TheRedPlayersBombBreaksACrateAndScoresTenThenEscapeLeadsBackToTheMenu)
{
    const float crate = first_crate_left_of_red_start();
    ASSERT_GT(crate, -8) << "level01.scena holds no crate on the red player's row";
    ASSERT_TRUE(wait_for("UVOD.bmp", 10s)) << errors();
    hold("1");
    // The head-up display's bonus icons, read against their picture, tell
    // that the arena is up.
    Picture arena;
    for (int i = 0; i < 100 && !icons_shown(arena); ++i) {
        std::this_thread::sleep_for(100ms);
        arena = picture();
    }
    ASSERT_TRUE(icons_shown(arena)) << "the bonus icons at both sides";
    std::this_thread::sleep_for(500ms);
    arena = picture();
    EXPECT_FALSE(shows(arena, "UVOD.bmp"));
    // Both characters on their start cells: something unlike the floor beside them.
    const auto [red_x, red_y] = testsupport::arena_on_screen(7, 5);
    const auto [blue_x, blue_y] = testsupport::arena_on_screen(-7, -5);
    const auto [crate_x, crate_y] = testsupport::arena_on_screen(crate, 5);
    // The scores in the strip above the top wall: red's on the right, blue's on the left.
    const int score_before = red_text_pixels(arena, 480, 18, 604, 34);
    EXPECT_GT(score_before, 20) << "\"Score : 0\" on the right, in red";

    // Left until the crate stops the red player, one bomb, then wait for the blast.
    hold("Left", "2.5");
    hold("Shift_R", "0.3");
    std::this_thread::sleep_for(3500ms);
    const Picture after = picture();
    // Floor, or a dropped bonus, where the crate stood: most of its pixels change.
    const int crate_pixels = changed_pixels(arena, after, crate_x - 6, crate_y - 6, crate_x + 7, crate_y + 7);
    EXPECT_GT(crate_pixels, 13 * 13 / 2) << "the crate at (" << crate << ", 5) is gone";
    EXPECT_GT(changed_pixels(arena, after, 480, 18, 604, 34), 10) << "the red player's score reads 10";
    EXPECT_EQ(changed_pixels(arena, after, 36, 18, 160, 34), 0) << "the blue player's score stays 0";
    // The red player left its start cell; the blue one is still on its own.
    const auto red_then = mean(arena, red_x, red_y, 3), red_now = mean(after, red_x, red_y, 3);
    EXPECT_GT(std::abs(red_then[0] - red_now[0]) + std::abs(red_then[1] - red_now[1]) +
                  std::abs(red_then[2] - red_now[2]), 20);
    const auto blue_then = mean(arena, blue_x, blue_y, 3), blue_now = mean(after, blue_x, blue_y, 3);
    EXPECT_LT(std::abs(blue_then[2] - blue_now[2]), 40);

    hold("Escape", "0.3");
    EXPECT_TRUE(wait_for("koniec hry.bmp", 2s)) << "Escape shows the end picture at once";
    EXPECT_TRUE(wait_for("vyhralc.bmp", 6s)) << "10 to 0: the red player wins";
    EXPECT_TRUE(wait_for("UVOD.bmp", 6s)) << "and the menu comes back";
    hold("Escape", "0.6");
    EXPECT_EQ(wait_exit(3000ms), 0) << errors();
}

TEST_F(GameProgram, ADuelEndsOnTheWinnerPictureAfterThreeLossesAndReturnsToTheMenu)
{
    const std::array<int, 4> banner{0, 286, 269, 40};
    ASSERT_TRUE(wait_for("UVOD.bmp", 10s)) << errors();
    // "4" switches the mode once per press: press it (long enough for a
    // loaded machine's poll to see it) until the duel's banner shows.
    bool duel = false;
    for (int i = 0; i < 10 && !duel; ++i) {
        hold("4", "0.2");
        std::this_thread::sleep_for(500ms);
        duel = shows(picture(), "zmenanastavenia.BMP", {0, 0, 0, 0}, 0, 286);
    }
    ASSERT_TRUE(duel) << "the duel banner is shown";
    EXPECT_TRUE(shows(picture(), "UVOD.bmp", banner)) << "over the intro";
    hold("1");
    // The red player lays a bomb on its own cell and waits in it, round after round.
    key_down("Shift_R");
    const bool winner = wait_for("vyhralm.bmp", 45s);
    key_up("Shift_R");
    EXPECT_TRUE(winner) << "the blue player wins the duel";
    EXPECT_TRUE(wait_for("UVOD.bmp", 6s, banner)) << "back to the menu, still in duel mode";
    EXPECT_TRUE(shows(picture(), "zmenanastavenia.BMP", {0, 0, 0, 0}, 0, 286)) << "with the duel banner";
    hold("Escape", "0.6");
    EXPECT_EQ(wait_exit(3000ms), 0) << errors();
}

// A settings file binds red to I J K L and Enter: red walks with them and not
// with the arrows; "P" freezes and dims the picture and "P" again resumes.
class BoundKeysProgram : public testsupport::ProgramTest {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no display";
        only_when_shown = true;
        folder = testsupport::fresh_folder("blix-bound-keys-");
        fs::create_directories(folder / "config/zeraded/blix");
        std::ofstream(folder / "config/zeraded/blix/settings.ini")
            << "red.up = I\nred.left = J\nred.down = K\nred.right = L\nred.bomb = Return\n";
        ASSERT_NO_FATAL_FAILURE(start(BLIX_EXECUTABLE, {}, {}, true));
        window = find_window("--pid " + std::to_string(pid) + " --name ZERADED", 100);
        ASSERT_FALSE(window.empty()) << errors();
    }
};

TEST_F(BoundKeysProgram, RedWalksWithTheChosenKeysAndPauseHoldsThePicture)
{
    ASSERT_TRUE(wait_until([](const Picture& p) { return shows(p, "UVOD.bmp"); }, 10s)) << errors();
    hold("1");
    ASSERT_TRUE(wait_until(icons_shown, 10s)) << "the arena is up";
    std::this_thread::sleep_for(500ms);
    const Picture start = picture();
    // The floor between red's start and the first crate on its left: only a
    // walk to the left changes it.
    const float crate = first_crate_left_of_red_start();
    ASSERT_LT(crate, 6) << "room to walk left of red's start";
    const auto [near_x, near_y] = testsupport::arena_on_screen(6.6f, 4.6f);
    const auto [far_x, far_y] = testsupport::arena_on_screen(crate + 0.6f, 5.4f);
    const auto walked_over = [&](const Picture& p) {
        return changed_pixels(start, p, far_x, std::min(near_y, far_y), near_x, std::max(near_y, far_y));
    };

    hold("Left", "1.0");
    std::this_thread::sleep_for(300ms);
    EXPECT_LT(walked_over(picture()), 20) << "the arrows no longer move red";
    hold("j", "1.0");
    std::this_thread::sleep_for(300ms);
    const Picture walked = picture();
    EXPECT_GT(walked_over(walked), 100) << "J walks red to the left";

    hold("p", "0.2");
    std::this_thread::sleep_for(500ms);
    const Picture paused = picture();
    EXPECT_LT(brightness(paused), brightness(walked) * 0.6) << "the paused picture is dimmed";
    // Keys do nothing and nothing moves while paused.
    hold("l", "0.8");
    std::this_thread::sleep_for(700ms);
    EXPECT_EQ(changed_pixels(paused, picture(), 0, 0, 640, 480), 0) << "the paused picture stands still";

    hold("p", "0.2");
    EXPECT_TRUE(wait_until([&](const Picture& p) { return brightness(p) > brightness(paused) * 1.4; }, 3s))
        << "P resumes the match";
    EXPECT_EQ(wait_exit(0ms), -1) << errors();
}

} // namespace
