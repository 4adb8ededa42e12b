// The 3D device: every draw of blix goes through one of these. It keeps
// (shadows) every render state, texture-stage state, transform, the viewport,
// the material and the lights, so all of them can be read back at any time;
// the implementations only turn that state into pictures.
//
// Two implementations: HeadlessDevice (no window; keeps the state and records
// every draw and text call for tests and tools) and the OpenGL device of the
// window (blix_platform_gl).
//
// Conventions: transforms are row-vector, left-handed matrices (see Math.h).
// Colours given as uint32 are 0xAARRGGBB. Render-state values that are floats
// (point size, point scale factors) are stored as the raw bits of the float;
// use set_render_state_float / render_state_float. Draw calls validate their
// arguments against the data they are given and return false (drawing nothing)
// on a mismatch, never reading out of bounds.
#pragma once

#include "Math.h"
#include "Resources.h"
#include "VertexFormats.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace blix {

enum class RenderState : std::uint8_t {
    ZEnable,          // bool (default true: the device always has a depth buffer)
    ZWriteEnable,     // bool, default true
    ZFunc,            // Compare, default LessEqual
    FillMode,         // FillMode, default Solid
    CullMode,         // CullMode, default CounterClockwise (back faces are the counter-clockwise ones)
    Lighting,         // bool, default true
    Ambient,          // 0xAARRGGBB, default 0
    SpecularEnable,   // bool, default false
    NormalizeNormals, // bool, default false
    ColorVertex,      // bool, default true: a vertex diffuse colour replaces the material's diffuse when lit
    AlphaBlendEnable, // bool, default false
    SrcBlend,         // Blend, default One
    DestBlend,        // Blend, default Zero
    AlphaTestEnable,  // bool, default false
    AlphaRef,         // 0..255, default 0
    AlphaFunc,        // Compare, default Always
    FogEnable,        // bool, default false (stored only)
    PointSpriteEnable, // bool, default false
    PointScaleEnable, // bool, default false
    PointSize,        // float bits, default 1.0 (pixels; world units when scaling is on)
    PointSizeMin,     // float bits, default 0.0
    PointSizeMax,     // float bits, default 64.0
    PointScaleA,      // float bits, default 1.0
    PointScaleB,      // float bits, default 0.0
    PointScaleC,      // float bits, default 0.0
    Count
};

enum class TextureStageState : std::uint8_t {
    ColorOp,   // TextureOp; stage 0 default Modulate, others Disable
    ColorArg1, // TextureArg, default Texture
    ColorArg2, // TextureArg, default Current
    AlphaOp,   // TextureOp; stage 0 default SelectArg1, others Disable
    AlphaArg1, // TextureArg, default Texture
    AlphaArg2, // TextureArg, default Current
    AddressU,  // TextureAddress, default Wrap
    AddressV,  // TextureAddress, default Wrap
    MagFilter, // TextureFilter, default Point
    MinFilter, // TextureFilter, default Point
    MipFilter, // TextureFilter, default None
    TexCoordIndex, // which texture pair of the vertex this stage reads, default = stage number
    Count
};

// Numeric values of the state enumerations; the game passes some as plain
// numbers (for example fill mode 3, cull mode 3, blend 3 and 7).
namespace fill_mode { constexpr std::uint32_t kPoint = 1, kWireframe = 2, kSolid = 3; }
namespace cull_mode { constexpr std::uint32_t kNone = 1, kClockwise = 2, kCounterClockwise = 3; }
namespace blend {
constexpr std::uint32_t kZero = 1, kOne = 2, kSrcColor = 3, kInvSrcColor = 4, kSrcAlpha = 5, kInvSrcAlpha = 6,
                        kDestAlpha = 7, kInvDestAlpha = 8, kDestColor = 9, kInvDestColor = 10;
}
namespace compare {
constexpr std::uint32_t kNever = 1, kLess = 2, kEqual = 3, kLessEqual = 4, kGreater = 5, kNotEqual = 6,
                        kGreaterEqual = 7, kAlways = 8;
}
namespace texture_op {
constexpr std::uint32_t kDisable = 1, kSelectArg1 = 2, kSelectArg2 = 3, kModulate = 4, kModulate2x = 5,
                        kModulate4x = 6, kAdd = 7;
}
namespace texture_arg { constexpr std::uint32_t kDiffuse = 0, kCurrent = 1, kTexture = 2; }
namespace texture_address { constexpr std::uint32_t kWrap = 1, kMirror = 2, kClamp = 3; }
namespace texture_filter { constexpr std::uint32_t kNone = 0, kPoint = 1, kLinear = 2; }
namespace clear_flags { constexpr std::uint32_t kTarget = 1, kZBuffer = 2, kStencil = 4; }

enum class TransformKind : std::uint8_t { World, View, Projection };

enum class PrimitiveType : std::uint8_t {
    PointList = 1,
    LineList = 2,
    LineStrip = 3,
    TriangleList = 4,
    TriangleStrip = 5,
    TriangleFan = 6
};

// Number of vertices (or indices) a draw of `primitive_count` primitives reads.
std::uint32_t vertices_for(PrimitiveType type, std::uint32_t primitive_count);

enum class LightType : std::int32_t { Point = 1, Spot = 2, Directional = 3 };

// A light as the device takes it. Field order is the order the light file and
// the light editor use. Angles in radians (full cone angles), range in world
// units, attenuation = 1 / (attenuation0 + attenuation1*d + attenuation2*d^2).
struct Light {
    LightType type = LightType::Directional;
    ColorValue diffuse{1, 1, 1, 0};
    ColorValue specular{0, 0, 0, 0};
    ColorValue ambient{0, 0, 0, 0};
    Vector3 position{0, 0, 0};
    Vector3 direction{0, 0, 1};
    float range = 0;
    float falloff = 0;
    float attenuation0 = 0, attenuation1 = 0, attenuation2 = 0;
    float theta = 0, phi = 0;
};

struct Material {
    ColorValue diffuse{1, 1, 1, 1};
    ColorValue ambient{0, 0, 0, 0};
    ColorValue specular{0, 0, 0, 0};
    ColorValue emissive{0, 0, 0, 0};
    float power = 0;
};
bool operator==(const Material& a, const Material& b);

// Pixel rectangle, right and bottom exclusive.
struct Rect {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};

enum class IndexFormat : std::uint8_t { Bits16, Bits32 };

constexpr int kTextureStages = 2;
// Lights drawn at once (the lowest-numbered enabled ones); more may be stored
// and enabled, the extra ones are kept but not drawn.
constexpr int kMaxActiveLights = 8;
// Highest light number accepted + 1.
constexpr std::uint32_t kMaxLights = 4096;

// Everything the device shadows, copyable so a recorder can keep snapshots.
struct DeviceState {
    std::array<std::uint32_t, static_cast<std::size_t>(RenderState::Count)> render{};
    std::array<std::array<std::uint32_t, static_cast<std::size_t>(TextureStageState::Count)>, kTextureStages> stage{};
    std::array<std::shared_ptr<Texture>, kTextureStages> textures{};
    Matrix world = matrix_identity(), view = matrix_identity(), projection = matrix_identity();
    Viewport viewport{};
    // Drawing (not clearing) stays inside this back-buffer rectangle when on.
    bool scissor = false;
    Rect scissor_rect{};
    Material material{};
    std::vector<Light> lights;          // index = light number
    std::vector<bool> lights_enabled;   // same size as lights
    std::uint32_t vertex_format = 0;
    std::shared_ptr<VertexBuffer> stream;
    std::uint32_t stream_stride = 0;
    std::shared_ptr<IndexBuffer> indices;
    std::uint32_t base_vertex = 0;
};

// One validated draw, as handed to an implementation. `vertices` points at
// `vertex_count` vertices of `layout.stride` bytes (already offset to the first
// one the draw may use); `indices`, when not null, holds `index_count` indices
// each below `vertex_count`.
struct DrawCall {
    PrimitiveType type = PrimitiveType::TriangleList;
    std::uint32_t primitive_count = 0;
    VertexLayout layout{};
    std::uint32_t format = 0;
    const std::uint8_t* vertices = nullptr;
    std::uint32_t vertex_count = 0;
    const std::uint32_t* indices = nullptr;
    std::uint32_t index_count = 0;
};

class Device {
public:
    Device(int back_buffer_width, int back_buffer_height);
    virtual ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    int back_buffer_width() const { return width_; }
    int back_buffer_height() const { return height_; }

    // --- resources (owned by the caller through the shared pointer; the device
    // keeps its own reference while one is bound) ---
    // The largest texture side the device holds.
    static constexpr int kMaxTextureSide = 8192;
    // `rgba`: width*height*4 bytes, rows top to bottom. Null `rgba` gives a
    // transparent black texture. Returns null for a width or height outside
    // 1..kMaxTextureSide.
    std::shared_ptr<Texture> create_texture(int width, int height, const std::uint8_t* rgba);
    // Returns null when the format cannot be drawn or the size is 0.
    std::shared_ptr<VertexBuffer> create_vertex_buffer(std::size_t bytes, std::uint32_t format);
    std::shared_ptr<IndexBuffer> create_index_buffer(std::size_t count, IndexFormat format);
    // A font found by face name (through fontconfig when the device draws) and
    // size in points (at 96 pixels per inch). Never null: an unknown face falls
    // back to the system's default face.
    virtual std::shared_ptr<Font> create_font(const std::string& face, float points) = 0;

    // --- state ---
    void set_render_state(RenderState state, std::uint32_t value);
    std::uint32_t render_state(RenderState state) const;
    void set_render_state_float(RenderState state, float value);
    float render_state_float(RenderState state) const;
    // Stages outside 0..kTextureStages-1 are ignored (and read back as 0).
    void set_texture_stage_state(int stage, TextureStageState state, std::uint32_t value);
    std::uint32_t texture_stage_state(int stage, TextureStageState state) const;
    void set_texture(int stage, std::shared_ptr<Texture> texture);
    const std::shared_ptr<Texture>& texture(int stage) const;
    void set_transform(TransformKind kind, const Matrix& m);
    const Matrix& transform(TransformKind kind) const;
    void set_viewport(const Viewport& viewport);
    const Viewport& viewport() const { return state_.viewport; }
    // Limits the pixels draws may touch to `rect` (back-buffer pixels, right
    // and bottom exclusive); clears and text are not limited. Off by default.
    void set_scissor(bool on, const Rect& rect = {});
    bool scissor() const { return state_.scissor; }
    const Rect& scissor_rect() const { return state_.scissor_rect; }
    void set_material(const Material& material);
    const Material& material() const { return state_.material; }
    // Light numbers from 0 to kMaxLights-1; false for others.
    bool set_light(std::uint32_t index, const Light& light);
    bool get_light(std::uint32_t index, Light& light) const;
    // Enabling a light that was never set gives it the default light (white,
    // directional along +z) first.
    bool enable_light(std::uint32_t index, bool on);
    bool light_enabled(std::uint32_t index) const;
    std::uint32_t light_count() const { return static_cast<std::uint32_t>(state_.lights.size()); }
    void set_vertex_format(std::uint32_t format);
    std::uint32_t vertex_format() const { return state_.vertex_format; }
    void set_stream_source(std::shared_ptr<VertexBuffer> buffer, std::uint32_t stride);
    void set_indices(std::shared_ptr<IndexBuffer> buffer, std::uint32_t base_vertex);
    const DeviceState& state() const { return state_; }

    // Sees every validated draw just before the implementation draws it, with
    // state() as the draw's state (benchmarks capture a frame's triangles so).
    void set_draw_observer(std::function<void(const DrawCall&)> observer) { draw_observer_ = std::move(observer); }

    // Debug switch: make the implementation re-apply every state on every draw
    // instead of only the changed ones.
    void set_force_state_updates(bool on) { force_state_updates_ = on; }

    // --- frame ---
    // Clears the viewport area; colour 0xAARRGGBB, depth 0..1.
    bool clear(std::uint32_t flags, std::uint32_t color, float z, std::uint32_t stencil);
    bool begin_scene();
    bool end_scene();
    // Shows the back buffer. Paces to the display (or to 60 frames per second
    // where the display has no vertical sync).
    bool present();
    bool in_scene() const { return in_scene_; }
    std::uint64_t frames_presented() const { return frames_presented_; }

    // --- drawing (uses the current vertex format for the stride and layout) ---
    bool draw_primitive_up(PrimitiveType type, std::uint32_t primitive_count, const void* vertices,
                           std::uint32_t stride);
    // `vertices` holds at least min_index + vertex_count vertices; every index
    // must lie in min_index .. min_index + vertex_count - 1.
    bool draw_indexed_primitive_up(PrimitiveType type, std::uint32_t min_index, std::uint32_t vertex_count,
                                   std::uint32_t primitive_count, const void* indices, IndexFormat index_format,
                                   const void* vertices, std::uint32_t stride);
    // From the stream source.
    bool draw_primitive(PrimitiveType type, std::uint32_t start_vertex, std::uint32_t primitive_count);
    // From the stream source and the index buffer (indices offset by the base vertex).
    bool draw_indexed_primitive(PrimitiveType type, std::uint32_t min_index, std::uint32_t vertex_count,
                                std::uint32_t start_index, std::uint32_t primitive_count);
    // Text in `font`, clipped to `rect`, left- and top-aligned, no word wrap
    // ('\n' starts a new line). Text is UTF-8.
    bool draw_text(const Font& font, std::string_view text, const Rect& rect, std::uint32_t color);

    // The back buffer as RGBA rows, top row first (width*height*4 bytes).
    virtual bool read_back_buffer(std::vector<std::uint8_t>& rgba) = 0;

    // --- the static layer ---
    // Draws between begin_static_layer() and end_static_layer() form the
    // frame's static layer: opaque triangles that come out the same frame
    // after frame but for their lighting (an arena's floor and walls under a
    // still camera). A device that keeps it (keeps_static_layer()) draws
    // them at end_static_layer(): the first time, and whenever anything but
    // the lights' places changed, all of them; otherwise it puts back last
    // frame's pixels and depths and draws again only the triangles whose lit
    // colours changed. The layer must be the first thing drawn after the
    // frame's clear of the whole back buffer. Other devices draw the layer's
    // draws as they come.
    virtual bool keeps_static_layer() const { return false; }
    virtual void begin_static_layer() {}
    virtual void end_static_layer() {}

protected:
    // Implementation hooks. The base class has already updated the state.
    virtual bool do_clear(std::uint32_t flags, std::uint32_t color, float z, std::uint32_t stencil) = 0;
    virtual bool do_present() = 0;
    virtual bool do_draw(const DrawCall& call) = 0;
    virtual bool do_draw_text(const Font& font, std::string_view text, const Rect& rect, std::uint32_t color) = 0;
    virtual std::shared_ptr<Texture> make_texture(int width, int height);

    // Dirty flags the OpenGL device uses to touch only what changed.
    enum Dirty : std::uint32_t {
        kDirtyRender = 1,
        kDirtyStage = 2,
        kDirtyTexture = 4,
        kDirtyTransform = 8,
        kDirtyViewport = 16,
        kDirtyMaterial = 32,
        kDirtyLights = 64,
        kDirtyView = 128,
        kDirtyScissor = 256,
        kDirtyAll = 511
    };
    std::uint32_t dirty_ = kDirtyAll;
    bool force_state_updates_ = false;
    DeviceState state_;

private:
    bool submit(PrimitiveType type, std::uint32_t primitive_count, const std::uint8_t* vertices,
                std::uint32_t available_vertices, std::uint32_t stride, const void* indices, IndexFormat index_format,
                std::uint32_t index_count, std::uint32_t min_index, std::uint32_t vertex_count);

    int width_;
    int height_;
    bool in_scene_ = false;
    std::uint64_t frames_presented_ = 0;
    std::vector<std::uint32_t> index_scratch_;
    std::function<void(const DrawCall&)> draw_observer_;
};

// Default values of every render state (index = RenderState).
std::uint32_t default_render_state(RenderState state);
std::uint32_t default_texture_stage_state(int stage, TextureStageState state);

std::uint32_t float_bits(float value);
float bits_float(std::uint32_t bits);

} // namespace blix
