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
#include "PictureScaler.h"
#include "ShelfPacker.h"

#include <array>
#include <atomic>
#include <chrono>
#include <optional>
#include <map>
#include <memory>
#include <string>

struct SDL_Window;
struct SDL_Rect;
union SDL_Event;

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

// How a finished frame reaches the window. OpenGL: blitted into the window's
// buffer and swapped, what a graphics card does best. Copy: read back and
// scaled on the CPU into the window's pixels (SDL's window surface), what the
// software renderer wants, where a blit is a draw over every window pixel.
enum class PresentPath { OpenGL, Copy };

// Copy for a picture-size drawing, OpenGL otherwise; BLIX_PRESENT=gl or
// BLIX_PRESENT=copy (`forced`, may be null) decides first.
PresentPath choose_present_path(DrawSize size, const char* forced);

// Before the first window is made: Mesa's software renderer draws on the
// calling thread (LP_NUM_THREADS=0) unless the user chose otherwise. With the
// little a kept frame draws, waking its own drawing threads every frame costs
// more than they save; graphics cards never read it.
void draw_software_frames_on_this_thread();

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
    PresentPath present_path() const { return present_path_; }

    // On the software renderer (the copied present) unless BLIX_STATIC_LAYER=0.
    bool keeps_static_layer() const override { return static_layer_; }
    // Switches the static layer off (or back on, where it can be kept) for
    // comparisons; what was kept stays kept.
    void set_static_layer(bool on) { static_layer_ = on && static_supported_; }
    // The next static layer is drawn whole, as if nothing had been kept.
    void forget_static_layer() { static_kept_valid_ = false; }
    void begin_static_layer() override;
    void end_static_layer() override;
    // Of the last end_static_layer(): the triangles drawn (all of the
    // layer's, some, or none), and whether the kept pixels were put back.
    struct StaticLayerReport {
        std::size_t triangles_drawn = 0, triangles = 0;
        bool restored = false;
    };
    const StaticLayerReport& static_layer_report() const { return static_report_; }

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
    // The frame through the CPU into the window surface; false when the
    // surface cannot take it (the OpenGL path is used from then on).
    bool present_copy();
    // Sleeps to hold 60 frames a second where nothing waits for the screen.
    void pace();
    // The draw itself, with the state as it stands.
    void draw_now(const DrawCall& call);

    // The static layer's draws of this frame and of the frame its pixels and
    // depths were kept from (own copies of the vertices and indices).
    struct StaticDraw {
        DrawCall call; // vertices and indices point into the vectors below
        DeviceState state;
        std::vector<std::uint8_t> vertices;
        std::vector<std::uint32_t> indices;
        std::array<std::uint64_t, kTextureStages> texture_versions{};
        std::vector<float> colours; // light_vertices, for lit draws
        bool lit = false;
        bool blends = false; // blending that reads the pixels under it
    };
    void capture_static(const DrawCall& call);
    // Draws a kept draw with its own state; `indices` (if not null) draws
    // only those triangles, where the depth kept lets them through.
    void run_static(const StaticDraw& draw, const std::vector<std::uint32_t>* indices);
    // Whether the layer can be kept: triangle lists, depth tested and
    // written, nothing blended, the whole back buffer in view.
    bool static_keepable(const StaticDraw& draw);
    bool same_static_draw(const StaticDraw& now, const StaticDraw& kept) const;
    // The vertex indices of `now`'s triangles with a vertex whose lit colour
    // is not the kept one (three per triangle), into `out`.
    static void changed_triangles(const StaticDraw& now, const StaticDraw& kept, std::vector<std::uint32_t>& out);
    // Copies the drawing's pixels and depths to the kept ones, or back.
    bool copy_static(bool keep);
    // Draws whatever was captured, as it came; nothing is kept.
    void abandon_static();
    // Point sprites with coordinate replacement on or off.
    void set_sprites(bool on);
    void bind_stage(int stage, const VertexLayout& layout, const std::uint8_t* vertices);
    unsigned texture_name(Texture& texture);
    struct TextEntry {
        int x, y, width, height; // in the text atlas
    };
    // A line of text in the atlas (rendered and put there when new); null
    // when it cannot be rendered.
    const TextEntry* text_entry(const Font& font, const std::string& line);
    // Draws the text lines waiting, as one draw.
    void flush_text();

    SDL_Window* window_;
    void* context_ = nullptr;
    unsigned framebuffer_ = 0, color_buffer_ = 0, depth_buffer_ = 0;
    DrawSize draw_size_ = DrawSize::Picture;
    PresentPath present_path_ = PresentPath::OpenGL;
    PictureScaler scaler_;
    std::vector<std::uint32_t> picture_;
    std::vector<SDL_Rect> rects_;
    // Set (from SDL's event watch) when the window must be shown whole again:
    // uncovered, shown, resized.
    std::atomic<bool> window_lost_pixels_{true};
    static int watch_window(void* self, SDL_Event* event);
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

    bool static_supported_ = false, static_layer_ = false, static_recording_ = false, static_kept_valid_ = false;
    std::vector<StaticDraw> static_now_, static_kept_;
    std::size_t static_count_ = 0; // draws of static_now_ in use this frame
    unsigned kept_colour_ = 0, kept_depth_ = 0;
    int kept_width_ = 0, kept_height_ = 0;
    // The last clear of the whole drawing, which the kept pixels show where no triangle is.
    std::uint32_t clear_color_ = 0;
    float clear_z_ = 1.0f;
    std::uint32_t kept_clear_color_ = 0;
    float kept_clear_z_ = 1.0f;
    std::vector<std::uint32_t> changed_;
    bool last_clear_full_ = false, drawn_since_clear_ = true, static_start_ok_ = false;
    StaticLayerReport static_report_;

    // Every line of text drawn lives in one texture: on the software
    // renderer each change of texture between draws costs more than a
    // screenful of text. Lines wait in `pending_text_` until something else
    // is drawn, then go as one draw.
    static constexpr int kTextAtlasSide = 1024;
    unsigned text_atlas_ = 0;
    ShelfPacker text_packer_{kTextAtlasSide, kTextAtlasSide};
    std::map<std::string, TextEntry> text_cache_;
    struct TextQuad {
        float x0, y0, x1, y1, u0, v0, u1, v1;
        std::uint32_t color;
    };
    std::vector<TextQuad> pending_text_;
    std::vector<std::uint8_t> read_scratch_;
};

} // namespace blix
