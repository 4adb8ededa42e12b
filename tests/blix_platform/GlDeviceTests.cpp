// The OpenGL device in a real window (run under Xvfb): pixels are read back
// from the presented back buffer.
#include "GlDevice.h"
#include "SdlWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "SharedWindowTest.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include <sys/stat.h>

namespace blix {
namespace {

// Builds on testsupport::SharedWindowTest; set_up_in_window, overriding its hook, gives each test
// a new device with lighting off and target and depth cleared.
class GlDeviceTest : public testsupport::SharedWindowTest<GlDeviceTest> {
public:
    static constexpr const char* kCaption = "device test";

protected:
    void set_up_in_window() override
    {
        // Lighting off makes the triangle tests show each vertex's own colour; the black clear
        // with depth 1.0 lets triangles at depth 0.5 pass the depth test.
        device_ = window().create_device({});
        ASSERT_TRUE(device_);
        device_->set_render_state(RenderState::Lighting, 0);
        device_->clear(clear_flags::kTarget | clear_flags::kZBuffer, 0xFF000000u, 1.0f, 0);
    }

    // 0xRRGGBB of a back-buffer pixel (y from the top) after presenting.
    std::uint32_t pixel(int x, int y)
    {
        // The back buffer is read once per presented frame and cached; frame_done empties the
        // cache so the next frame is read afresh.
        if (pixels_.empty()) {
            EXPECT_TRUE(device_->read_back_buffer(pixels_));
        }
        // Rows are 640 pixels of 4 bytes with red first; (160, 260) starts at byte (260 * 640 +
        // 160) * 4 = 666240.
        const std::size_t i = (static_cast<std::size_t>(y) * 640 + static_cast<std::size_t>(x)) * 4;
        return (std::uint32_t{pixels_[i]} << 16) | (std::uint32_t{pixels_[i + 1]} << 8) | pixels_[i + 2];
    }
    // Ends the scene and presents; pixels read after this come from that presented frame.
    void frame_done()
    {
        device_->end_scene();
        device_->present();
        pixels_.clear();
    }

    // A triangle in clip space (identity transforms) at depth 0.5.
    void triangle(float x0, float y0, float x1, float y1, float x2, float y2, std::uint32_t color)
    {
        // Clip coordinates run from -1 to 1 across the 640 x 480 target, so x -0.5 is pixel 160
        // and y 0 is row 240.
        const ParticleVertex v[3] = {{x0, y0, 0.5f, color, 0, 0}, {x1, y1, 0.5f, color, 0, 0}, {x2, y2, 0.5f, color, 0, 0}};
        device_->set_vertex_format(kParticleVertexFormat);
        ASSERT_TRUE(device_->draw_primitive_up(PrimitiveType::TriangleList, 1, v, sizeof(ParticleVertex)));
    }

    std::unique_ptr<Device> device_;
    std::vector<std::uint8_t> pixels_;
};

TEST_F(GlDeviceTest, ClearsAndCullsCounterClockwiseTrianglesByDefault)
{
    device_->clear(clear_flags::kTarget, 0xFF204060u, 1.0f, 0);
    device_->begin_scene();
    triangle(-0.9f, -0.5f, -0.5f, 0.5f, -0.1f, -0.5f, 0xFFFF0000u); // clockwise on screen: drawn
    triangle(0.1f, -0.5f, 0.5f, 0.5f, 0.9f, -0.5f, 0xFF00FF00u);
    triangle(0.1f, -0.5f, 0.9f, -0.5f, 0.5f, 0.5f, 0xFF0000FFu);    // counter-clockwise: culled
    frame_done();
    // (160, 260) is clip x -0.5, y about -0.08, inside the red triangle; (480, 260) lies in both
    // the green and the culled blue one, so it must stay green; row 20 is above every triangle.
    EXPECT_EQ(pixel(160, 260), 0xFF0000u);
    EXPECT_EQ(pixel(480, 260), 0x00FF00u);
    EXPECT_EQ(pixel(320, 20), 0x204060u);
    // With culling off the blue triangle now shows where the green one was.
    device_->set_render_state(RenderState::CullMode, cull_mode::kNone);
    device_->begin_scene();
    triangle(0.1f, -0.5f, 0.9f, -0.5f, 0.5f, 0.5f, 0xFF0000FFu);
    frame_done();
    EXPECT_EQ(pixel(480, 260), 0x0000FFu);
}

TEST_F(GlDeviceTest, TheScissorKeepsDrawsInsideItsRectangleButNotClears)
{
    // The rectangle is left, top, right, bottom with right and bottom exclusive: pixels 100 to 299
    // across and 50 to 199 down get drawn.
    device_->set_scissor(true, {100, 50, 300, 200});
    device_->clear(clear_flags::kTarget, 0xFF204060u, 1.0f, 0);
    device_->begin_scene();
    triangle(-1.0f, -1.0f, -1.0f, 3.0f, 3.0f, -1.0f, 0xFFFF0000u); // the whole viewport
    frame_done();
    // These are the rectangle's first and last pixels; the four checks after them each lie one
    // pixel outside an edge.
    EXPECT_EQ(pixel(100, 50), 0xFF0000u);
    EXPECT_EQ(pixel(299, 199), 0xFF0000u);
    EXPECT_EQ(pixel(99, 120), 0x204060u) << "left of the rectangle; the clear was not limited";
    EXPECT_EQ(pixel(300, 120), 0x204060u);
    EXPECT_EQ(pixel(200, 49), 0x204060u);
    EXPECT_EQ(pixel(200, 200), 0x204060u);

    // It stays on across a clear and a present, and comes off when asked.
    device_->begin_scene();
    // This frame is not cleared, so (400, 300) keeps the first frame's clear colour and only the
    // scissored part turns green.
    triangle(-1.0f, -1.0f, -1.0f, 3.0f, 3.0f, -1.0f, 0xFF00FF00u);
    frame_done();
    EXPECT_EQ(pixel(200, 120), 0x00FF00u);
    EXPECT_EQ(pixel(400, 300), 0x204060u);
    device_->set_scissor(false);
    EXPECT_FALSE(device_->scissor());
    device_->begin_scene();
    triangle(-1.0f, -1.0f, -1.0f, 3.0f, 3.0f, -1.0f, 0xFF0000FFu);
    frame_done();
    EXPECT_EQ(pixel(400, 300), 0x0000FFu);

    // An empty or outside rectangle draws nothing.
    device_->set_scissor(true, {700, 500, 800, 600});
    // A rectangle wholly outside the 640 x 480 target lets nothing through, so the corner keeps
    // the blue of the frame before.
    device_->begin_scene();
    triangle(-1.0f, -1.0f, -1.0f, 3.0f, 3.0f, -1.0f, 0xFFFF0000u);
    frame_done();
    EXPECT_EQ(pixel(639, 479), 0x0000FFu);
}

TEST_F(GlDeviceTest, ScreenQuadsShowTheirTextureAndAlphaTestDropsClearTexels)
{
    // 2 x 2: red, green / blue, transparent white.
    const std::uint8_t rgba[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 0};
    auto texture = device_->create_texture(2, 2, rgba);
    device_->set_texture(0, texture);
    device_->set_render_state(RenderState::AlphaTestEnable, 1);
    // With reference 1 and greater-or-equal, texels of alpha 0 fail the test and leave the black
    // clear.
    device_->set_render_state(RenderState::AlphaRef, 1);
    device_->set_render_state(RenderState::AlphaFunc, compare::kGreaterEqual);
    device_->set_render_state(RenderState::CullMode, cull_mode::kNone);
    // The game keeps point sprites on all the time; they must not touch other primitives.
    device_->set_render_state(RenderState::PointSpriteEnable, 1);
    device_->set_vertex_format(kScreenVertexFormat);
    // Pretransformed corners in pixels from (100,100) to (300,300) with texture coordinates 0 to
    // 1, so each texel covers a 100-pixel square: (150,150) red, (250,150) green, (150,250) blue.
    const ScreenVertex quad[4] = {{100, 100, 0, 1, 0xFFFFFFFFu, 0, 0, 0},
                                  {300, 100, 0, 1, 0xFFFFFFFFu, 0, 1, 0},
                                  {100, 300, 0, 1, 0xFFFFFFFFu, 0, 0, 1},
                                  {300, 300, 0, 1, 0xFFFFFFFFu, 0, 1, 1}};
    device_->begin_scene();
    ASSERT_TRUE(device_->draw_primitive_up(PrimitiveType::TriangleStrip, 2, quad, sizeof(ScreenVertex)));
    frame_done();
    EXPECT_EQ(pixel(150, 150), 0xFF0000u);
    EXPECT_EQ(pixel(250, 150), 0x00FF00u);
    EXPECT_EQ(pixel(150, 250), 0x0000FFu);
    EXPECT_EQ(pixel(250, 250), 0x000000u) << "alpha 0 fails the test";
    // (50,50) lies outside the quad and keeps the black clear.
    EXPECT_EQ(pixel(50, 50), 0x000000u);
    // Changing the pixels shows at the next draw.
    const std::uint8_t white[16] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    texture->update(white);
    device_->begin_scene();
    device_->draw_primitive_up(PrimitiveType::TriangleStrip, 2, quad, sizeof(ScreenVertex));
    frame_done();
    EXPECT_EQ(pixel(150, 150), 0xFFFFFFu);
}

TEST_F(GlDeviceTest, LightsAndMaterialsShadeLitMeshes)
{
    // Ambient 0x202020 times the red material gives 0x200000 when no enabled light adds to it.
    device_->set_render_state(RenderState::Lighting, 1);
    device_->set_render_state(RenderState::Ambient, 0x00202020u);
    Material m;
    m.diffuse = m.ambient = {1, 0, 0, 1};
    device_->set_material(m);
    Light sun;
    sun.type = LightType::Directional;
    sun.diffuse = {1, 1, 1, 0};
    sun.direction = {0, 0, 1}; // straight into the screen, onto normals facing the viewer
    device_->set_light(0, sun);
    device_->set_vertex_format(kMeshVertexFormat);
    const MeshVertex lit[3] = {{-0.9f, -0.5f, 0.5f, 0, 0, -1, 0, 0}, {-0.5f, 0.5f, 0.5f, 0, 0, -1, 0, 0},
                               {-0.1f, -0.5f, 0.5f, 0, 0, -1, 0, 0}};
    device_->begin_scene();
    device_->draw_primitive_up(PrimitiveType::TriangleList, 1, lit, sizeof(MeshVertex));
    frame_done();
    const std::uint32_t ambient_only = pixel(160, 260);
    EXPECT_EQ(ambient_only, 0x200000u) << "light 0 is off: only the ambient light";
    // With light 0 on, it shines straight onto the normals, and ambient plus full diffuse red
    // saturates at 0xFF.
    device_->enable_light(0, true);
    device_->begin_scene();
    device_->draw_primitive_up(PrimitiveType::TriangleList, 1, lit, sizeof(MeshVertex));
    frame_done();
    EXPECT_EQ(pixel(160, 260), 0xFF0000u);
    // Moving the mesh, then touching only a light, still draws it where it was moved.
    device_->set_transform(TransformKind::World, matrix_translation(1.0f, 0, 0));
    device_->clear(clear_flags::kTarget | clear_flags::kZBuffer, 0xFF000000u, 1.0f, 0);
    device_->begin_scene();
    device_->draw_primitive_up(PrimitiveType::TriangleList, 1, lit, sizeof(MeshVertex));
    // Setting the light between the two draws must not reset the world transform the first draw
    // used.
    sun.diffuse = {0, 0, 0, 0};
    device_->set_light(0, sun);
    device_->draw_primitive_up(PrimitiveType::TriangleList, 1, lit, sizeof(MeshVertex));
    frame_done();
    EXPECT_EQ(pixel(160 + 320, 260), 0x200000u) << "the second draw, moved and lit by ambient only";
    // The first place was cleared and nothing is drawn there now.
    EXPECT_EQ(pixel(160, 260), 0x000000u);
}

TEST_F(GlDeviceTest, PointSpritesScaleWithTheViewportHeight)
{
    device_->set_render_state(RenderState::PointSpriteEnable, 1);
    device_->set_render_state(RenderState::PointScaleEnable, 1);
    device_->set_render_state_float(RenderState::PointSize, 0.05f); // 24 pixels at 480
    device_->set_vertex_format(kParticleVertexFormat);
    const ParticleVertex p{0, 0, 0.5f, 0xFFFFFF00u, 0, 0};
    device_->begin_scene();
    device_->draw_primitive_up(PrimitiveType::PointList, 1, &p, sizeof p);
    frame_done();
    // The sprite is centred at pixel (320, 240) with a half side of 12 pixels, so 10 off on both
    // axes is inside and 14 off is outside.
    EXPECT_EQ(pixel(320, 240), 0xFFFF00u);
    EXPECT_EQ(pixel(320 + 10, 240 - 10), 0xFFFF00u);
    EXPECT_EQ(pixel(320 + 14, 240), 0x000000u);
}

TEST_F(GlDeviceTest, TextIsDrawnInsideItsRectangleOnly)
{
    // The face name must resolve to a LiberationMono font file.
    auto font = device_->create_font("Curier NEW", 14);
    EXPECT_NE(font->file().find("LiberationMono"), std::string::npos) << font->file();
    device_->begin_scene();
    // Two lines of M's from (20, 30); the count below looks for white pixels 20 to 79 across and
    // 30 to 79 down, and for any lit pixel elsewhere in the top-left 200 x 100.
    ASSERT_TRUE(device_->draw_text(*font, "MMMM\nMMMM", {20, 30, 640, 480}, 0xFFFFFFFFu));
    // A rectangle that starts past the target is accepted and lights nothing in the area counted.
    EXPECT_TRUE(device_->draw_text(*font, "far away", {700, 900, 640, 480}, 0xFFFFFFFFu));
    frame_done();
    int white_inside = 0, lit_outside = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) {
            const std::uint32_t p = pixel(x, y);
            const bool inside = x >= 20 && x < 80 && y >= 30 && y < 80;
            if (inside && p == 0xFFFFFFu)
                ++white_inside;
            if (!inside && p != 0)
                ++lit_outside;
        }
    EXPECT_GT(white_inside, 50);
    EXPECT_EQ(lit_outside, 0);
    // The state the text needed is not left behind.
    EXPECT_EQ(device_->render_state(RenderState::Lighting), 0u);
    // draw_text left lighting off as it was, and a plain triangle drawn next still shows its own
    // red.
    device_->begin_scene();
    triangle(-0.9f, -0.5f, -0.5f, 0.5f, -0.1f, -0.5f, 0xFFFF0000u);
    frame_done();
    EXPECT_EQ(pixel(160, 260), 0xFF0000u);
}

TEST(Letterbox, KeepsTheBackBufferShape)
{
    // The 4:3 picture fills one side of the window and is centred on the other: 1920 x 1080 gives
    // 1440 x 1080 at x 240, 1280 x 1024 gives 1280 x 960 at y 32, and a zero window an empty box.
    struct Case {
        int dw, dh;
        Letterbox box;
    } cases[] = {
        {640, 480, {0, 0, 640, 480}},
        {1920, 1080, {240, 0, 1440, 1080}},
        {1280, 1024, {0, 32, 1280, 960}},
        {0, 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const Letterbox b = letterbox(c.dw, c.dh, 640, 480);
        EXPECT_EQ(b.x, c.box.x);
        EXPECT_EQ(b.y, c.box.y);
        EXPECT_EQ(b.width, c.box.width);
        EXPECT_EQ(b.height, c.box.height);
    }
}

// Software renderer strings draw at picture size; a forced window or picture overrides, a missing,
// empty or unknown forced value leaves the renderer's choice, and no renderer string means window
// size.
TEST(DrawSize, SoftwareRenderersDrawThePictureSizeUnlessTheEnvironmentSaysOtherwise)
{
    struct Case {
        const char* renderer;
        const char* forced;
        DrawSize expected;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", nullptr, DrawSize::Picture},
        {"softpipe", nullptr, DrawSize::Picture},
        {"Mesa DRI swrast", nullptr, DrawSize::Picture},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-9-amd64)", nullptr, DrawSize::Window},
        {nullptr, nullptr, DrawSize::Window},
        {"llvmpipe (LLVM 15.0.6, 256 bits)", "window", DrawSize::Window},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", "picture", DrawSize::Picture},
        // A value it does not know leaves the choice to the renderer.
        {"llvmpipe (LLVM 15.0.6, 256 bits)", "huge", DrawSize::Picture},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", "", DrawSize::Window},
    };
    for (const Case& c : cases)
        EXPECT_EQ(choose_draw_size(c.renderer, c.forced), c.expected)
            << (c.renderer ? c.renderer : "(none)") << " / " << (c.forced ? c.forced : "(unset)");
}

TEST(Letterbox, MousePositionsMapBackToTheBackBuffer)
{
    // The 1440 x 1080 box at x 240 scales 640 x 480 by 2.25: (960, 540) maps to ((960 - 240) /
    // 2.25, 540 / 2.25) = (320, 240), and window x 0 maps outside to -240 / 2.25 = -106.67, not
    // clamped.
    const Letterbox wide = letterbox(1920, 1080, 640, 480);
    struct Case {
        float x, y, bx, by;
    } cases[] = {{240, 0, 0, 0}, {960, 540, 320, 240}, {1680, 1080, 640, 480}, {0, 540, -320.0f / 3, 240}};
    for (const Case& c : cases) {
        float x = 0, y = 0;
        map_to_back_buffer(wide, 640, 480, c.x, c.y, x, y);
        EXPECT_NEAR(x, c.bx, 1e-3f) << c.x;
        EXPECT_NEAR(y, c.by, 1e-3f) << c.y;
    }
}

// Each SDL scan code maps to the keyboard code listed beside it; an unknown key maps to 0.
TEST(KeyboardScanCodes, SdlKeysMapToPcScanCodes)
{
    struct Case {
        int sdl;
        int code;
    } cases[] = {
        {SDL_SCANCODE_ESCAPE, 0x01}, {SDL_SCANCODE_1, 0x02},      {SDL_SCANCODE_KP_1, 0x4F},
        {SDL_SCANCODE_0, 0x0B},      {SDL_SCANCODE_W, 0x11},      {SDL_SCANCODE_SPACE, 0x39},
        {SDL_SCANCODE_RSHIFT, 0x36}, {SDL_SCANCODE_UP, 0xC8},     {SDL_SCANCODE_DOWN, 0xD0},
        {SDL_SCANCODE_LEFT, 0xCB},   {SDL_SCANCODE_RIGHT, 0xCD},  {SDL_SCANCODE_KP_ENTER, 0x9C},
        {SDL_SCANCODE_F12, 0x58},    {SDL_SCANCODE_RALT, 0xB8},   {SDL_SCANCODE_UNKNOWN, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scan_code_from_sdl(c.sdl), c.code) << c.sdl;
}

TEST(Sound, PlaysWavFilesAndIsSilentWhenItCannot)
{
    // Opening the SDL window needs a display, so without DISPLAY the test is skipped.
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no display";
    // A 0.2 s mono 8-bit tone, written here.
    const std::string path = ::testing::TempDir() + "blix-tone.wav";
    {
        // 2205 samples at 11025 per second last 0.2 s.
        const std::uint32_t samples = 2205;
        std::string wav = "RIFF";
        const auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) wav += static_cast<char>(v >> (8 * i)); };
        const auto u16 = [&](std::uint16_t v) { wav += static_cast<char>(v); wav += static_cast<char>(v >> 8); };
        // The RIFF size counts what follows it: 4 for WAVE, 24 for the fmt chunk, 8 for the data
        // chunk header, then the samples.
        u32(36 + samples);
        wav += "WAVEfmt ";
        // fmt chunk: PCM, one channel, 11025 Hz, 11025 bytes per second, one-byte blocks, 8 bits
        // per sample.
        u32(16); u16(1); u16(1); u32(11025); u32(11025); u16(1); u16(8);
        wav += "data";
        u32(samples);
        for (std::uint32_t i = 0; i < samples; ++i)
            wav += static_cast<char>((i / 12) % 2 ? 200 : 56);
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_TRUE(f);
        std::fwrite(wav.data(), 1, wav.size(), f);
        std::fclose(f);
    }
    std::string error;
    auto window = create_sdl_window(error);
    ASSERT_TRUE(window) << error;
    // The calls must return without crashing for a sound, a missing path, a folder and a FIFO; the
    // test checks nothing else.
    window->play_sound(path);
    window->play_sound(path); // cuts the first one off
    window->play_sound(path + ".missing");
    window->play_sound(::testing::TempDir()); // a folder, not a sound
    const std::string fifo = path + ".fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    window->play_sound(fifo); // refused at once: nobody will ever write to it
    std::remove(fifo.c_str());
    std::remove(path.c_str());
}

TEST(FontFiles, UnknownFacesFallBack)
{
    // Both spellings and letter cases resolve to a LiberationMono file, and a name that matches
    // nothing still gets a non-empty default file.
    EXPECT_NE(resolve_font_file("Courier New").find("LiberationMono"), std::string::npos);
    EXPECT_NE(resolve_font_file("curier new").find("LiberationMono"), std::string::npos);
    EXPECT_FALSE(resolve_font_file("No Such Face:weight=bold").empty()) << "default face";
}

} // namespace
} // namespace blix
