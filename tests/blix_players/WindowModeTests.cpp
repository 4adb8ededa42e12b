// The window under Xvfb with pixels read back from the X server: Alt+Enter
// and F11 switch to desktop full screen and back, and a resized window, both
// keeping the 4:3 picture whole with black bars; full screen on the software
// renderer draws 640 x 480 pixels (or the window's, when told to).
#include "Form1.h"
#include "GlDevice.h"
#include "GameHooks.h"
#include "Globals.h"
#include "Help.h"
#include "SdlWindow.h"
#include "SubMain.h"

#include <gtest/gtest.h>
#include "WindowPixels.h" // after gtest

#include <cstdlib>
#include <functional>
#include <vector>

namespace blix {
namespace {

using Shot = testsupport::WindowShot;

// The box of the red picture: left, top, right, bottom (exclusive).
std::array<int, 4> red_box(const Shot& s)
{
    std::array<int, 4> box{s.width, s.height, 0, 0};
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            if ((s.at(x, y) & 0xFF0000u) > 0x800000u && (s.at(x, y) & 0xFFFFu) < 0x4040u) {
                box[0] = std::min(box[0], x);
                box[1] = std::min(box[1], y);
                box[2] = std::max(box[2], x + 1);
                box[3] = std::max(box[3], y + 1);
            }
    return box;
}

void push_key(SDL_Scancode code, Uint16 mod)
{
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.scancode = code;
    e.key.keysym.sym = SDL_GetKeyFromScancode(code);
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
}

// Runs the menu with a picture that is red from edge to edge and gives each
// step a few frames once the window has the size the step expects.
class WindowMode : public ::testing::Test {
protected:
    struct Step {
        std::function<void()> act;
        std::function<bool(int w, int h)> settled;
        Shot shot;
    };
    // The device's drawing at each step's shot.
    struct Drawn {
        int width = 0, height = 0;
        std::string renderer;
    };
    std::vector<Drawn> drawn_;

    void run(std::vector<Step>& steps)
    {
        std::string error;
        std::unique_ptr<Window> window = create_sdl_window(error);
        ASSERT_TRUE(window) << error;
        game_hooks() = GameHooks{};
        std::size_t step = 0;
        int frames = 0, waited = 0;
        game_hooks().Render_Overlays = [&] {
            Device& d = device();
            d.set_texture(0, nullptr);
            d.set_vertex_format(kScreenVertexFormat);
            const ScreenVertex quad[4] = {{0, 0, 0, 1, 0xFFFF0000u, 0, 0, 0}, {640, 0, 0, 1, 0xFFFF0000u, 0, 0, 0},
                                          {0, 480, 0, 1, 0xFFFF0000u, 0, 0, 0}, {640, 480, 0, 1, 0xFFFF0000u, 0, 0, 0}};
            d.set_render_state(RenderState::CullMode, cull_mode::kNone);
            d.draw_primitive_up(PrimitiveType::TriangleStrip, 2, quad, sizeof(ScreenVertex));
            // A green corner, bottom right, to find where the picture's corner lands.
            const ScreenVertex corner[4] = {{600, 440, 0, 1, 0xFF00FF00u, 0, 0, 0}, {640, 440, 0, 1, 0xFF00FF00u, 0, 0, 0},
                                            {600, 480, 0, 1, 0xFF00FF00u, 0, 0, 0}, {640, 480, 0, 1, 0xFF00FF00u, 0, 0, 0}};
            d.draw_primitive_up(PrimitiveType::TriangleStrip, 2, corner, sizeof(ScreenVertex));
            ++frames;
            if (frames == 3 && step < steps.size())
                steps[step].act();
            if (frames > 3 && step < steps.size()) {
                int w = 0, h = 0;
                SDL_GetWindowSize(SDL_GL_GetCurrentWindow(), &w, &h);
                // The picture is presented again after the change: settled, then a few frames more.
                if ((steps[step].settled(w, h) && ++waited > 8) || frames > 400) {
                    steps[step].shot = testsupport::window_shot();
                    if (const auto* gl = dynamic_cast<const GlDevice*>(&d))
                        drawn_.push_back({gl->drawing_width(), gl->drawing_height(), gl->renderer()});
                    else
                        drawn_.push_back({});
                    ++step;
                    frames = 0;
                    waited = 0;
                }
            }
            if (step == steps.size())
                Running = kFalse;
            else
                form1().on_expose();
        };
        EXPECT_EQ(Main(*window, "", "/nowhere/"), 0);
        game_hooks() = GameHooks{};
    }
};

TEST_F(WindowMode, AltEnterAndF11SwitchToFullScreenAndBackKeepingTheShape)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no display";
    int screen_w = 0, screen_h = 0;
    std::vector<Step> steps{
        {[] { push_key(SDL_SCANCODE_RETURN, KMOD_LALT); }, [&](int w, int h) { return w == screen_w && h == screen_h; }, {}},
        {[] { push_key(SDL_SCANCODE_F11, KMOD_NONE); }, [](int w, int h) { return w == 640 && h == 480; }, {}},
        {[] { push_key(SDL_SCANCODE_F11, KMOD_NONE); }, [&](int w, int h) { return w == screen_w && h == screen_h; }, {}},
        {[] { push_key(SDL_SCANCODE_KP_ENTER, KMOD_RALT); }, [](int w, int h) { return w == 640 && h == 480; }, {}},
    };
    // The display's size, for what full screen must cover.
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    SDL_DisplayMode mode;
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &mode), 0);
    screen_w = mode.w;
    screen_h = mode.h;
    run(steps);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        const Shot& s = steps[i].shot;
        ASSERT_FALSE(s.pixels.empty());
        const bool full = i % 2 == 0;
        EXPECT_EQ(s.width, full ? screen_w : 640);
        EXPECT_EQ(s.height, full ? screen_h : 480);
        const std::array<int, 4> box = red_box(s);
        const int w = box[2] - box[0], h = box[3] - box[1];
        // 4:3 within a pixel, as large as the window allows, centred.
        EXPECT_NEAR(double(w) / double(h), 4.0 / 3.0, 0.005) << w << " x " << h;
        EXPECT_TRUE(w == s.width || h == s.height) << w << " x " << h;
        EXPECT_NEAR(box[0], s.width - box[2], 1);
        EXPECT_NEAR(box[1], s.height - box[3], 1);
        if (full && h == s.height && w < s.width) {
            EXPECT_EQ(s.at(box[0] / 2, s.height / 2), 0u) << "black bar on the left";
        } else if (full && w == s.width && h < s.height) {
            EXPECT_EQ(s.at(s.width / 2, box[1] / 2), 0u) << "black bar at the top";
        }
    }
}

TEST_F(WindowMode, AResizedWindowShowsThePictureWholeWithBars)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no display";
    std::vector<Step> steps{
        {[] { SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 900, 400); }, [](int w, int h) { return w == 900 && h == 400; }, {}},
        {[] { SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 500, 700); }, [](int w, int h) { return w == 500 && h == 700; }, {}},
    };
    run(steps);
    const std::array<std::array<int, 4>, 2> expected{{{183, 0, 716, 400}, {0, 162, 500, 537}}};
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        const Shot& s = steps[i].shot;
        ASSERT_FALSE(s.pixels.empty());
        const std::array<int, 4> box = red_box(s);
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(box[std::size_t(k)], expected[i][std::size_t(k)], 1) << k;
        EXPECT_EQ(s.at(2, 2), 0u) << "a black bar in the corner";
    }
}

// The picture's pixels drawn full screen: 640 x 480 on the software renderer
// (Xvfb's) by default, the box in the window when BLIX_DRAW_SIZE=window; the
// whole picture scaled into the box with bars either way.
TEST_F(WindowMode, FullScreenDrawsThePictureSizeOnTheSoftwareRenderer)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no display";
    for (const char* forced : {static_cast<const char*>(nullptr), "window"}) {
        SCOPED_TRACE(forced ? forced : "by renderer");
        if (forced)
            setenv("BLIX_DRAW_SIZE", forced, 1);
        else
            unsetenv("BLIX_DRAW_SIZE");
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        SDL_DisplayMode mode;
        ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &mode), 0);
        const int screen_w = mode.w, screen_h = mode.h;
        std::vector<Step> steps{{[] { push_key(SDL_SCANCODE_F11, KMOD_NONE); },
                                 [&](int w, int h) { return w == screen_w && h == screen_h; }, {}}};
        run(steps);
        unsetenv("BLIX_DRAW_SIZE");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        const Step& s = steps[0];
        ASSERT_FALSE(s.shot.pixels.empty());
        ASSERT_EQ(drawn_.size(), 1u);
        const Drawn drawn = drawn_[0];
        drawn_.clear();
        ASSERT_EQ(s.shot.width, screen_w);
        const Letterbox box = letterbox(screen_w, screen_h, 640, 480);
        if (forced || choose_draw_size(drawn.renderer.c_str(), nullptr) == DrawSize::Window) {
            EXPECT_EQ(drawn.width, box.width);
            EXPECT_EQ(drawn.height, box.height);
        } else {
            EXPECT_EQ(drawn.width, 640) << drawn.renderer;
            EXPECT_EQ(drawn.height, 480) << drawn.renderer;
        }
        // The whole picture fills the box: red from its top left, the green
        // corner at its bottom right, black bars beside it.
        const std::array<int, 4> red = red_box(s.shot);
        EXPECT_NEAR(red[0], box.x, 1);
        EXPECT_NEAR(red[1], box.y, 1);
        EXPECT_NEAR(red[2], box.x + box.width, 1);
        EXPECT_NEAR(red[3], box.y + box.height, 1);
        const int right = box.x + box.width, bottom = box.y + box.height;
        const int corner = box.width * 40 / 640;
        EXPECT_EQ(s.shot.at(right - 2, bottom - 2) & 0xFFFFFFu, 0x00FF00u);
        EXPECT_EQ(s.shot.at(right - corner - 3, bottom - 2) & 0xFF0000u, 0xFF0000u);
        EXPECT_EQ(s.shot.at(right - 2, bottom - corner - 3) & 0xFF0000u, 0xFF0000u);
        if (box.x > 0) {
            EXPECT_EQ(s.shot.at(box.x / 2, screen_h / 2), 0u) << "black bar on the left";
        }
        if (box.y > 0) {
            EXPECT_EQ(s.shot.at(screen_w / 2, box.y / 2), 0u) << "black bar at the top";
        }
    }
}

} // namespace
} // namespace blix
