// The generated media in the running game: the program's own loops, rules and
// OpenGL device in a real window, on the build's media tree, played with
// scripted keys on a clock of 20 ms per pass. In each arena the red player
// lays a bomb and runs left, the blue one lays a bomb and runs right; frames
// are read back from the X server, saved into the build tree as BMP files
// (the preview lays them beside the contact sheet) and measured: floor, wall
// and crate pixels differ in brightness, and the character is at least half
// a cell across on the screen.
#include "FrontEndScreens.h"
#include "GameHookTable.h"
#include "GameHooks.h"
#include "GameRules.h"
#include "Globals.h"
#include "Keyboard.h"
#include "QuarvikForTests.h"
#include "SdlWindow.h"
#include "SubMain.h"
#include "EngineAssets.h"
#include "TextureManager.h"

#include <gtest/gtest.h>
#include "WindowPixels.h"  // after gtest

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include "ImageFiles.h"
#include "Media.h"
#include "TopView.h"

namespace {

namespace fs = std::filesystem;
using namespace blix;

// The SDL window with the keyboard and the clock taken over by the test.
class ScriptedWindow : public blix::Window {
public:
    explicit ScriptedWindow(std::unique_ptr<blix::Window> real) : real_(std::move(real)) {}
    void set_caption(const std::string& caption) override { real_->set_caption(caption); }
    std::string caption() const override { return real_->caption(); }
    void show(int width, int height) override { real_->show(width, height); }
    std::unique_ptr<Device> create_device(const DeviceSettings& settings) override { return real_->create_device(settings); }
    Keyboard& keyboard() override { return keys; }
    void pump_events(WindowEvents& events) override
    {
        real_->pump_events(events);
        if (after_pump)
            after_pump();
    }
    void play_sound(const std::string&) override {}
    void message_box(const std::string& caption, const std::string& text) override
    {
        ADD_FAILURE() << caption << ": " << text;
    }
    std::uint32_t tick_count() override { return ticks_ += 20; }
    void close() override { real_->close(); }

    ScriptedKeyboard keys;
    std::function<void()> after_pump;

private:
    std::unique_ptr<blix::Window> real_;
    std::uint32_t ticks_ = 0;
};

using Frame = testsupport::WindowShot;

float luma(std::uint32_t c) { return 0.299f * float(c >> 16 & 0xFF) + 0.587f * float(c >> 8 & 0xFF) + 0.114f * float(c & 0xFF); }

constexpr std::uint8_t kRightShift = 0x36, kLeft = 0xCB, kSpace = 0x39, kD = 0x20;

// Game passes of the script (the first pass of the round is 1).
constexpr int kStartShot = 6, kPlayShot = 63, kBlastShot = 82, kOutlineShot = 170, kLastPass = kOutlineShot + 2;

// What one arena run leaves for the checks.
struct PlayRun {
    Frame start, play, blast, withRed, withoutRed;
    Vector3 red{}, blue{};
    std::vector<Vector3> bombs;
    Matrix view{}, projection{};
};

PlayRun play(int level)
{
    PlayRun run;
    std::string error;
    std::unique_ptr<blix::Window> sdl = create_sdl_window(error);
    if (!sdl) {
        ADD_FAILURE() << error;
        return run;
    }
    ScriptedWindow window(std::move(sdl));
    game_hooks() = GameHooks{};
    Install_Overlay_Hooks();
    Install_Game_Hooks();
    int pass = 0;
    bool hideRed = false;
    // The red character drawn far below the floor for one pass: its light and
    // its pool stay where they are, so the two frames differ by its outline.
    const auto update_round = game_hooks().Update_Round;
    game_hooks().Update_Round = [&] {
        if (pass == 0)
            pass = 1;
        const float y = Players[0].position.y;
        if (hideRed)
            Players[0].position.y = -100;
        update_round();
        Players[0].position.y = y;
    };
    const std::uint8_t levelKey = std::uint8_t(0x01 + level);  // main-row 1, 2, 3
    window.after_pump = [&] {
        ScriptedKeyboard& k = window.keys;
        if (pass == 0) {
            k.press(levelKey);
            return;
        }
        // Pass `pass` has just been shown; set the keys for the next one.
        k.release_all();
        const int next = pass + 1;
        if (next >= 8 && next <= 12)
            k.press(kRightShift);
        if (next >= 13 && next <= 48)
            k.press(kLeft);
        if (next >= 25 && next <= 30)
            k.press(kSpace);
        if (next >= 31 && next <= 66)
            k.press(kD);
        if (pass == kStartShot)
            run.start = testsupport::window_shot();
        if (pass == kPlayShot) {
            run.play = testsupport::window_shot();
            for (const Bomb& b : Bombs)
                if (b.active != kFalse)
                    run.bombs.push_back(b.cell);
        }
        if (pass == kBlastShot)
            run.blast = testsupport::window_shot();
        if (pass == kOutlineShot) {
            run.withRed = testsupport::window_shot();
            run.red = Players[0].position;
            run.blue = Players[1].position;
            run.view = View_Matrix;
            run.projection = Projection_Matrix;
        }
        hideRed = pass == kOutlineShot;
        if (pass == kOutlineShot + 1)
            run.withoutRed = testsupport::window_shot();
        if (pass >= kLastPass)
            Running = kFalse;
        ++pass;
    };
    EXPECT_EQ(Main(window, "", BLIX_PROGRAM_FOLDER), 0);
    game_hooks() = GameHooks{};
    return run;
}

void save(const Frame& f, const fs::path& file)
{
    blixmedia::Image img(f.width, f.height);
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            const std::uint32_t c = f.at(x, y);
            img.at(x, y) = blixmedia::rgb(int(c >> 16 & 0xFF), int(c >> 8 & 0xFF), int(c & 0xFF));
        }
    blixmedia::Bytes bytes = blixmedia::encodeBmp24(img);
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

class GamePlay : public ::testing::TestWithParam<int> {
protected:
    static void SetUpTestSuite() { testsupport::bind_quarvik(BLIX_QUARVIK_LIBRARY); }
};

TEST_P(GamePlay, FramesOfRealPlayReadFromTheCamera)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no display";
    const int level = GetParam();
    PlayRun run = play(level);
    ASSERT_EQ(run.play.width, 640);
    ASSERT_EQ(run.play.height, 480);
    ASSERT_EQ(run.withoutRed.pixels.size(), 640u * 480u);
    const fs::path folder = BLIX_PLAY_FRAMES_DIR;
    save(run.play, folder / ("arena" + std::to_string(level) + "-play.bmp"));
    save(run.blast, folder / ("arena" + std::to_string(level) + "-blast.bmp"));

    Viewport viewport;
    viewport.width = 640;
    viewport.height = 480;
    auto screen = [&](float x, float y, float z) {
        return vec3_project({x, y, z}, viewport, run.projection, run.view, matrix_identity());
    };
    const Vector3 a = screen(-0.5f, 0, 0), b = screen(0.5f, 0, 0);
    const float cell = std::hypot(b.x - a.x, b.y - a.y);
    ASSERT_GT(cell, 20);

    // Brightness of the middle of every cell, by what lies on it; cells near
    // the players, bombs and blasts are left out (they are lit and covered).
    blixmedia::MediaReader media(fs::path(BLIX_PROGRAM_FOLDER) / "media");
    char scene[32];
    std::snprintf(scene, sizeof scene, "Scena/level%02d.scena", level);
    std::vector<blixmedia::Vec3> crates = media.sceneObjects(scene);
    auto crateAt = [&](int x, int z) {
        for (const blixmedia::Vec3& c : crates)
            if (std::lround(c.x) == x && std::lround(c.z) == z)
                return true;
        return false;
    };
    struct Shot {
        const Frame* frame;
        std::vector<Vector3> busy;  // cells with something on or over them
    };
    const Shot shots[] = {{&run.start, {{7, 0, 5}, {-7, 0, -5}}},
                          {&run.play, {{7, 0, 5}, {-7, 0, -5}, {5.2f, 0, 5}, {-5.2f, 0, -5}, {6, 0, 5}, {7, 0, 4}}}};
    float openFloor = 0;  // the floor away from the players, as the round starts
    for (const Shot& shot : shots) {
        std::map<char, std::vector<float>> lumas;
        for (int z = -6; z <= 6; ++z)
            for (int x = -8; x <= 8; ++x) {
                bool near = false;
                for (const Vector3& p : shot.busy)
                    near = near || std::hypot(p.x - float(x), p.z - float(z)) < 2.0f;
                if (near)
                    continue;
                const char kind = blixmedia::arenaWall(level, x, z) ? 'w' : crateAt(x, z) ? 'c' : 'f';
                const Vector3 s = screen(float(x), kind == 'f' ? 0.0f : 0.8f, float(z));
                for (int dy = -5; dy <= 5; ++dy)
                    for (int dx = -5; dx <= 5; ++dx)
                        lumas[kind].push_back(luma(shot.frame->at(int(s.x) + dx, int(s.y) + dy)));
            }
        auto median = [&](char kind) {
            std::vector<float>& v = lumas[kind];
            if (v.empty())
                return -1000.0f;
            std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
            return v[v.size() / 2];
        };
        const float floor = median('f'), crate = median('c'), wall = median('w');
        if (shot.frame == &run.start)
            openFloor = floor;
        std::printf("arena %d: median brightness of floor %.0f, crates %.0f, walls %.0f\n", level, double(floor),
                    double(crate), double(wall));
        SCOPED_TRACE(::testing::Message() << "arena " << level << ": floor " << floor << ", crates " << crate << ", walls "
                                          << wall);
        EXPECT_GE(std::fabs(floor - crate), 30);
        EXPECT_GE(std::fabs(crate - wall), 30);
        EXPECT_GE(std::fabs(floor - wall), 30);
    }

    // The red character's outline: what changes around it when it alone is
    // not drawn.
    const Vector3 red = screen(run.red.x, 0.5f, run.red.z);
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1, pixels = 0;
    double r = 0, bl = 0;
    const int reach = int(cell * 1.5f);
    for (int y = std::max(0, int(red.y) - reach); y < std::min(480, int(red.y) + reach); ++y)
        for (int x = std::max(0, int(red.x) - reach); x < std::min(640, int(red.x) + reach); ++x) {
            const std::uint32_t p = run.withRed.at(x, y), q = run.withoutRed.at(x, y);
            const int d = std::max({std::abs(int(p >> 16 & 0xFF) - int(q >> 16 & 0xFF)),
                                    std::abs(int(p >> 8 & 0xFF) - int(q >> 8 & 0xFF)), std::abs(int(p & 0xFF) - int(q & 0xFF))});
            if (d <= 24)
                continue;
            ++pixels;
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
            r += double(p >> 16 & 0xFF);
            bl += double(p & 0xFF);
        }
    ASSERT_GT(pixels, 0) << "the red character is on the screen";
    const int width = x1 - x0 + 1, height = y1 - y0 + 1;
    std::printf("arena %d: the red character is %d x %d pixels, a cell %.1f\n", level, width, height, double(cell));
    SCOPED_TRACE(::testing::Message() << "arena " << level << ": the red character is " << width << " x " << height
                                      << " pixels, a cell " << cell);
    EXPECT_GE(std::min(width, height), cell / 2);
    EXPECT_LE(std::max(width, height), cell * 1.3f);
    EXPECT_GT(r / pixels, bl / pixels + 40) << "and it is red";

    // The light pool under red, seen with red not drawn: the floor within half
    // a cell of its feet is clearly brighter than the open floor, and reddish.
    const Vector3 feet = screen(run.red.x, 0.0f, run.red.z);
    double poolLuma = 0, poolRed = 0, poolBlue = 0;
    int poolPixels = 0;
    for (int y = int(feet.y - cell / 2); y <= int(feet.y + cell / 2); ++y)
        for (int x = int(feet.x - cell / 2); x <= int(feet.x + cell / 2); ++x) {
            if (x < 0 || y < 0 || x >= 640 || y >= 480 || std::hypot(float(x) - feet.x, float(y) - feet.y) > cell / 2)
                continue;
            const std::uint32_t p = run.withoutRed.at(x, y);
            poolLuma += luma(p);
            poolRed += double(p >> 16 & 0xFF);
            poolBlue += double(p & 0xFF);
            ++poolPixels;
        }
    ASSERT_GT(poolPixels, 0);
    poolLuma /= poolPixels;
    std::printf("arena %d: the floor under red %.0f, the open floor %.0f\n", level, poolLuma, double(openFloor));
    EXPECT_GT(poolLuma, 1.5 * double(openFloor) + 10) << "a pool of light under red";
    EXPECT_GT(poolRed, poolBlue) << "the pool takes red's colour";
}

INSTANTIATE_TEST_SUITE_P(Arenas, GamePlay, ::testing::Values(1, 2, 3));

// The picture a full-screen overlay shows, or "".
std::string full_screen_picture()
{
    for (const auto& o : Overlays().overlays())
        if (o.show && o.vertices[3].x - o.vertices[0].x >= 600)
            return fs::path(Textures().Cesta_textury(o.texture_id)).filename().string();
    return {};
}

// Share of the pixels in the middle of cell (x, z) that differ clearly
// between two frames.
float changed_share(const Frame& a, const Frame& b, const Matrix& view, const Matrix& projection, int x, int z)
{
    Viewport viewport;
    viewport.width = 640;
    viewport.height = 480;
    auto screen = [&](float wx, float wz) {
        return vec3_project({wx, 0, wz}, viewport, projection, view, matrix_identity());
    };
    const Vector3 low = screen(float(x) - 0.3f, float(z) - 0.3f), high = screen(float(x) + 0.3f, float(z) + 0.3f);
    int changed = 0, all = 0;
    for (int py = int(std::min(low.y, high.y)); py <= int(std::max(low.y, high.y)); ++py)
        for (int px = int(std::min(low.x, high.x)); px <= int(std::max(low.x, high.x)); ++px) {
            const std::uint32_t p = a.at(px, py), q = b.at(px, py);
            const int d = std::abs(int(p >> 16 & 0xFF) - int(q >> 16 & 0xFF)) +
                          std::abs(int(p >> 8 & 0xFF) - int(q >> 8 & 0xFF)) + std::abs(int(p & 0xFF) - int(q & 0xFF));
            changed += d > 40;
            ++all;
        }
    return all ? float(changed) / float(all) : 0;
}

// Pixels of a region that are clearly red (r over b) and clearly blue.
std::pair<int, int> red_and_blue(const Frame& f, int x0, int y0, int x1, int y1)
{
    int red = 0, blue = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const std::uint32_t c = f.at(x, y);
            const int r = int(c >> 16 & 0xFF), b = int(c & 0xFF);
            red += r > b + 60;
            blue += b > r + 60;
        }
    return {red, blue};
}

// A duel in arena 1, played in the window: red walks one cell left, lays a
// bomb of range 2 beside a wall block and waits in it, so the first round
// ends on red caught; the second round starts at two hits for red, and its
// hit ends the match.
TEST(GamePlayDuel, BlastReachOnTheFloorHeadUpDisplaySidesBannerAndEndScreen)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no display";
    testsupport::bind_quarvik(BLIX_QUARVIK_LIBRARY);
    std::string error;
    std::unique_ptr<blix::Window> sdl = create_sdl_window(error);
    ASSERT_TRUE(sdl) << error;
    ScriptedWindow window(std::move(sdl));
    game_hooks() = GameHooks{};
    Install_Overlay_Hooks();
    Install_Game_Hooks();

    Frame before, flames, flames_later, banner, end_first, end_second;
    Matrix view{}, projection{};
    int round = 0, after_blast = -1, banner_pumps = 0, end_pumps = 0;
    bool bomb_seen = false;
    window.after_pump = [&] {
        ScriptedKeyboard& k = window.keys;
        k.release_all();
        const std::string picture = full_screen_picture();
        if (Game_State != kStateStart) {
            // On the menu: the duel, then arena 1.
            k.press(Game_Mode == 2 ? 0x02 : 0x05);
            return;
        }
        if (picture == "zasahc.bmp" && ++banner_pumps == 6)
            banner = testsupport::window_shot();
        if (picture == "vyhralm.bmp") {
            ++end_pumps;
            if (end_pumps == 6) {
                end_first = testsupport::window_shot();
                Losses[1] = 1;  // the end screen follows the hits
            }
            if (end_pumps == 12) {
                end_second = testsupport::window_shot();
                Running = kFalse;
            }
            return;
        }
        if (Round_Over != kFalse) {
            if (after_blast >= 0 && ++after_blast == 1)
                flames = testsupport::window_shot();
            if (after_blast == 15)
                flames_later = testsupport::window_shot();
            return;
        }
        if (round == 0 || (round == 1 && banner_pumps > 0)) {
            ++round;
            bomb_seen = false;
            if (round == 2)
                Losses[0] = 2;
        }
        const Bomb* bomb = nullptr;
        for (const Bomb& b : Bombs)
            if (b.active != kFalse)
                bomb = &b;
        if (round == 1) {
            if (!bomb_seen && Players[0].position.x > 6.02f) {
                k.press(kLeft);
                return;
            }
            Blast_Range[0] = 2;
            if (bomb && bomb->fuse > 90 && after_blast < 0) {
                before = testsupport::window_shot();
                view = View_Matrix;
                projection = Projection_Matrix;
                after_blast = 0;
            }
        }
        bomb_seen = bomb_seen || bomb;
        if (!bomb_seen)
            k.press(kRightShift);
    };
    EXPECT_EQ(Main(window, "", BLIX_PROGRAM_FOLDER), 0);
    game_hooks() = GameHooks{};
    for (const Frame* f : {&before, &flames, &flames_later, &banner, &end_first, &end_second})
        ASSERT_EQ(f->pixels.size(), 640u * 480u) << "every frame was taken";
    const fs::path folder = BLIX_PLAY_FRAMES_DIR;
    save(flames, folder / "duel-blast.bmp");
    save(flames_later, folder / "duel-blast-0.3s.bmp");
    save(banner, folder / "duel-banner.bmp");
    save(end_first, folder / "duel-end.bmp");

    // The bomb at (6, 5), range 2: east to the wall at (8, 5), west two
    // cells; the wall block at (6, 4) keeps the blast off (6, 3).
    for (const Frame* f : {&flames, &flames_later}) {
        const bool later = f == &flames_later;
        for (auto [x, z] : {std::pair{7, 5}, std::pair{5, 5}, std::pair{4, 5}}) {
            const float share = changed_share(before, *f, view, projection, x, z);
            std::printf("duel: cell (%d, %d) %s after the blast: %.0f%% changed\n", x, z, later ? "0.3 s" : "just",
                        double(share * 100));
            EXPECT_GT(share, 0.5f) << "(" << x << ", " << z << ")" << (later ? " 0.3 s after" : "");
        }
        const float beyond = changed_share(before, *f, view, projection, 6, 3);
        std::printf("duel: cell (6, 3) behind the wall: %.0f%% changed\n", double(beyond * 100));
        EXPECT_LT(beyond, 0.1f);
    }

    // The head-up display's sides: blue on the left, red on the right.
    const auto [left_red, left_blue] = red_and_blue(before, 36, 0, 240, 34);
    const auto [right_red, right_blue] = red_and_blue(before, 400, 0, 604, 34);
    std::printf("duel: head-up display left %d red / %d blue pixels, right %d red / %d blue\n", left_red, left_blue,
                right_red, right_blue);
    EXPECT_GT(left_blue, 3 * left_red + 20);
    EXPECT_GT(right_red, 3 * right_blue + 20);

    // The banner between the rounds: its picture with the hits written in.
    blixmedia::MediaReader media(fs::path(BLIX_PROGRAM_FOLDER) / "media");
    const blixmedia::Image& picture = media.picture("Maps/plocha/zasahc.bmp");
    double difference = 0;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 640; ++x)
            difference += std::fabs(luma(banner.at(x, y)) - 255.0 * (0.299 * picture.at(x, y).r +
                                                                      0.587 * picture.at(x, y).g + 0.114 * picture.at(x, y).b));
    difference /= 640.0 * 400.0;
    std::printf("duel: the banner differs from its picture by %.1f on average\n", difference);
    EXPECT_LT(difference, 12);

    // The end screen: the text area changes with the hits.
    int text_changed = 0;
    for (int y = 408; y < 462; ++y)
        for (int x = 130; x < 510; ++x)
            text_changed += std::abs(luma(end_first.at(x, y)) - luma(end_second.at(x, y))) > 60;
    std::printf("duel: %d pixels of the end screen's text changed with the hits\n", text_changed);
    EXPECT_GT(text_changed, 20);
}

} // namespace
