// The device on an OpenGL 2.1-style compatibility context. It draws into a
// frame-buffer object with a 16-bit depth buffer and presents it scaled into
// the window with its shape kept. The back buffer the game sees always has
// the requested size (its pixels are the coordinates of viewports, scissors,
// pre-transformed vertices and text); the frame-buffer object has either that
// size or the size of the picture's box in the window (see DrawSize).
// States are applied only when they changed since the last draw.
#pragma once

#include "Device.h"
#include "GlRangeLights.h"

#include <array>
#include <chrono>
#include <list>
#include <map>
#include <memory>
#include <string>

struct SDL_Window;

namespace blix {

struct Letterbox {
    int x = 0, y = 0, width = 0, height = 0;
};

// The largest rectangle of the back buffer's shape centred in the drawable.
Letterbox letterbox(int drawable_width, int drawable_height, int back_width, int back_height);
// A drawable pixel position mapped into the back buffer through `box`
// (positions on the bars fall outside 0..back size).
void map_to_back_buffer(const Letterbox& box, int back_width, int back_height, float x, float y, float& out_x,
                        float& out_y);

// How many pixels a frame draws. Picture: the back buffer's own size (640 x
// 480), scaled to the window when presented; what a software renderer wants,
// since each pixel costs it CPU time. Window: the size of the picture's box
// in the window, for a sharp picture where a graphics card does the pixels.
enum class DrawSize { Picture, Window };

// The choice for a renderer (GL_RENDERER): BLIX_DRAW_SIZE=picture or
// BLIX_DRAW_SIZE=window (`forced`, may be null) decides; otherwise Picture on
// Mesa's software renderers (llvmpipe, softpipe, swrast), Window elsewhere.
DrawSize choose_draw_size(const char* renderer, const char* forced);

class GlDevice : public Device {
public:
    // Null when the context or the back buffer cannot be made.
    static std::unique_ptr<GlDevice> create(SDL_Window* window, int width, int height, std::string& error);
    ~GlDevice() override;

    std::shared_ptr<Font> create_font(const std::string& face, float points) override;
    bool read_back_buffer(std::vector<std::uint8_t>& rgba) override;
    Letterbox output_rect() const;
    DrawSize draw_size() const { return draw_size_; }
    // GL_RENDERER: who draws the pixels.
    const std::string& renderer() const { return renderer_; }
    // The frame-buffer object's size: the pixels each frame draws.
    int drawing_width() const { return draw_width_; }
    int drawing_height() const { return draw_height_; }

protected:
    bool do_clear(std::uint32_t flags, std::uint32_t color, float z, std::uint32_t stencil) override;
    bool do_present() override;
    bool do_draw(const DrawCall& call) override;
    bool do_draw_text(const Font& font, std::string_view text, const Rect& rect, std::uint32_t color) override;
    std::shared_ptr<Texture> make_texture(int width, int height) override;

private:
    GlDevice(SDL_Window* window, int width, int height);
    bool init(std::string& error);
    // (Re)makes the frame-buffer object's storage at `width` x `height`.
    bool size_drawing(int width, int height);
    // A back-buffer rectangle (right and bottom exclusive) in the frame-buffer
    // object's pixels, bottom-up as OpenGL counts: x, y, width, height.
    std::array<int, 4> drawing_rect(int left, int top, int right, int bottom) const;
    float drawing_scale() const { return static_cast<float>(draw_height_) / static_cast<float>(back_buffer_height()); }
    // `opaque`: every pixel of the draw comes out with alpha 1.
    void apply_state(bool pretransformed, bool opaque);
    bool alpha_is_one(const DrawCall& call);
    bool texture_opaque(Texture& texture);
    void apply_lights();
    // Point sprites with coordinate replacement on or off.
    void set_sprites(bool on);
    void bind_stage(int stage, const VertexLayout& layout, const std::uint8_t* vertices);
    unsigned texture_name(Texture& texture);
    unsigned text_texture(const Font& font, const std::string& line, int& w, int& h);

    SDL_Window* window_;
    void* context_ = nullptr;
    unsigned framebuffer_ = 0, color_buffer_ = 0, depth_buffer_ = 0;
    DrawSize draw_size_ = DrawSize::Picture;
    std::string renderer_;
    int draw_width_ = 0, draw_height_ = 0;
    // Where a larger drawing is scaled down to the back buffer's size for read-back.
    unsigned read_framebuffer_ = 0, read_buffer_ = 0;
    std::shared_ptr<bool> alive_;
    bool vsync_ = false;
    std::chrono::steady_clock::time_point last_present_{};
    int applied_mode_ = -1; // 0 = 3D, 1 = pre-transformed, -1 = unknown
    bool applied_opaque_ = false;
    bool sprites_on_ = false;
    GlRangeLights range_lights_;

    struct TextEntry {
        unsigned name;
        int width, height;
        std::list<std::string>::iterator age;
    };
    std::map<std::string, TextEntry> text_cache_;
    std::vector<std::uint8_t> read_scratch_;
    std::list<std::string> text_ages_;
};

} // namespace blix
