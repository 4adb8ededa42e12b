// The device on an OpenGL 2.1-style compatibility context. It draws into a
// back buffer of the requested size (a frame-buffer object with a 16-bit
// depth buffer) and presents it scaled into the window with its shape kept.
// States are applied only when they changed since the last draw.
#pragma once

#include "Device.h"
#include "GlRangeLights.h"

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

class GlDevice : public Device {
public:
    // Null when the context or the back buffer cannot be made.
    static std::unique_ptr<GlDevice> create(SDL_Window* window, int width, int height, std::string& error);
    ~GlDevice() override;

    std::shared_ptr<Font> create_font(const std::string& face, float points) override;
    bool read_back_buffer(std::vector<std::uint8_t>& rgba) override;
    Letterbox output_rect() const;

protected:
    bool do_clear(std::uint32_t flags, std::uint32_t color, float z, std::uint32_t stencil) override;
    bool do_present() override;
    bool do_draw(const DrawCall& call) override;
    bool do_draw_text(const Font& font, std::string_view text, const Rect& rect, std::uint32_t color) override;
    std::shared_ptr<Texture> make_texture(int width, int height) override;

private:
    GlDevice(SDL_Window* window, int width, int height);
    bool init(std::string& error);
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
