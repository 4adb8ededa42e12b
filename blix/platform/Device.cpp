/*
 * Keeps a software copy of fixed-function render state: render and texture-stage states,
 * transforms, viewport, scissor, material, lights and the bound buffers. Each setter sets a dirty_
 * bit for the group it changed, apart from the vertex format, stream and index bindings, which are
 * simply stored. The draw calls check counts and ranges against those bindings or the caller's
 * memory, funnel into submit, and build one DrawCall with rebased 32-bit indices. That call goes
 * to the optional draw observer and then to do_draw. Clearing, presenting and text go straight to
 * their do_ hooks.
 */
#include "Device.h"

#include <cstring>
#include <limits>

namespace blix {

// memcpy copies the bits without breaking aliasing rules; float render states are stored this way
// in uint32 slots.
std::uint32_t float_bits(float value)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

float bits_float(std::uint32_t bits)
{
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Plain == on every component, so 0 equals -0 and a material holding a NaN never equals itself.
bool operator==(const Material& a, const Material& b)
{
    const auto same = [](const ColorValue& x, const ColorValue& y) {
        return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
    };
    return same(a.diffuse, b.diffuse) && same(a.ambient, b.ambient) && same(a.specular, b.specular) &&
           same(a.emissive, b.emissive) && a.power == b.power;
}

// Gives the vertex, or index, count for n primitives. For 4 triangles, a list needs 12 and a strip
// or fan needs 6; a 3-segment line strip needs 4. Zero primitives give 0, and so does an unknown
// type; submit rejects both.
std::uint32_t vertices_for(PrimitiveType type, std::uint32_t n)
{
    if (n == 0)
        return 0;
    switch (type) {
    case PrimitiveType::PointList: return n;
    case PrimitiveType::LineList: return n * 2;
    case PrimitiveType::LineStrip: return n + 1;
    case PrimitiveType::TriangleList: return n * 3;
    case PrimitiveType::TriangleStrip:
    case PrimitiveType::TriangleFan: return n + 2;
    }
    return 0;
}

// Any state not listed starts at 0, and float states hold bit patterns.
std::uint32_t default_render_state(RenderState state)
{
    switch (state) {
    case RenderState::ZEnable:
    case RenderState::ZWriteEnable:
    case RenderState::Lighting:
    case RenderState::ColorVertex: return 1;
    case RenderState::ZFunc: return compare::kLessEqual;
    case RenderState::FillMode: return fill_mode::kSolid;
    case RenderState::CullMode: return cull_mode::kCounterClockwise;
    case RenderState::SrcBlend: return blend::kOne;
    case RenderState::DestBlend: return blend::kZero;
    case RenderState::AlphaFunc: return compare::kAlways;
    case RenderState::PointSize:
    case RenderState::PointScaleA: return float_bits(1.0f);
    case RenderState::PointSizeMax: return float_bits(64.0f);
    default: return 0;
    }
}

// Stage 0 modulates the texture by the current colour and takes alpha from the texture; later
// stages start disabled. Each stage reads the texture coordinate set with its own number.
std::uint32_t default_texture_stage_state(int stage, TextureStageState state)
{
    switch (state) {
    case TextureStageState::ColorOp: return stage == 0 ? texture_op::kModulate : texture_op::kDisable;
    case TextureStageState::AlphaOp: return stage == 0 ? texture_op::kSelectArg1 : texture_op::kDisable;
    case TextureStageState::ColorArg1:
    case TextureStageState::AlphaArg1: return texture_arg::kTexture;
    case TextureStageState::ColorArg2:
    case TextureStageState::AlphaArg2: return texture_arg::kCurrent;
    case TextureStageState::AddressU:
    case TextureStageState::AddressV: return texture_address::kWrap;
    case TextureStageState::MagFilter:
    case TextureStageState::MinFilter: return texture_filter::kPoint;
    case TextureStageState::MipFilter: return texture_filter::kNone;
    case TextureStageState::TexCoordIndex: return static_cast<std::uint32_t>(stage);
    default: return 0;
    }
}

// Each slot gets its default by casting its index to the enum. The viewport covers the whole back
// buffer with depth 0..1.
Device::Device(int back_buffer_width, int back_buffer_height) : width_(back_buffer_width), height_(back_buffer_height)
{
    for (std::size_t i = 0; i < state_.render.size(); ++i)
        state_.render[i] = default_render_state(static_cast<RenderState>(i));
    for (int s = 0; s < kTextureStages; ++s)
        for (std::size_t i = 0; i < state_.stage[static_cast<std::size_t>(s)].size(); ++i)
            state_.stage[static_cast<std::size_t>(s)][i] = default_texture_stage_state(s, static_cast<TextureStageState>(i));
    state_.viewport = {0, 0, static_cast<std::uint32_t>(width_), static_cast<std::uint32_t>(height_), 0.0f, 1.0f};
    state_.material = Material{};
}

Device::~Device() = default;

std::shared_ptr<Texture> Device::make_texture(int width, int height) { return std::make_shared<Texture>(width, height); }

std::shared_ptr<Texture> Device::create_texture(int width, int height, const std::uint8_t* rgba)
{
    // Sides outside 1..kMaxTextureSide give null instead of a texture.
    if (width < 1 || height < 1 || width > kMaxTextureSide || height > kMaxTextureSide)
        return nullptr;
    std::shared_ptr<Texture> texture = make_texture(width, height);
    texture->update(rgba);
    return texture;
}

std::shared_ptr<VertexBuffer> Device::create_vertex_buffer(std::size_t bytes, std::uint32_t format)
{
    // A stride of 0 means vertex_layout does not know the format.
    if (bytes == 0 || vertex_layout(format).stride == 0)
        return nullptr;
    return std::make_shared<VertexBuffer>(bytes, format);
}

std::shared_ptr<IndexBuffer> Device::create_index_buffer(std::size_t count, IndexFormat format)
{
    if (count == 0)
        return nullptr;
    // The bool says whether indices are 32-bit.
    return std::make_shared<IndexBuffer>(count, format == IndexFormat::Bits32);
}

void Device::set_render_state(RenderState state, std::uint32_t value)
{
    // Out-of-range states are ignored, and the getter returns 0 for them.
    const auto i = static_cast<std::size_t>(state);
    if (i >= state_.render.size())
        return;
    state_.render[i] = value;
    dirty_ |= kDirtyRender;
}

std::uint32_t Device::render_state(RenderState state) const
{
    const auto i = static_cast<std::size_t>(state);
    return i < state_.render.size() ? state_.render[i] : 0;
}

void Device::set_render_state_float(RenderState state, float value) { set_render_state(state, float_bits(value)); }
float Device::render_state_float(RenderState state) const { return bits_float(render_state(state)); }

void Device::set_texture_stage_state(int stage, TextureStageState state, std::uint32_t value)
{
    const auto i = static_cast<std::size_t>(state);
    if (stage < 0 || stage >= kTextureStages || i >= static_cast<std::size_t>(TextureStageState::Count))
        return;
    state_.stage[static_cast<std::size_t>(stage)][i] = value;
    dirty_ |= kDirtyStage;
}

std::uint32_t Device::texture_stage_state(int stage, TextureStageState state) const
{
    const auto i = static_cast<std::size_t>(state);
    if (stage < 0 || stage >= kTextureStages || i >= static_cast<std::size_t>(TextureStageState::Count))
        return 0;
    return state_.stage[static_cast<std::size_t>(stage)][i];
}

void Device::set_texture(int stage, std::shared_ptr<Texture> texture)
{
    if (stage < 0 || stage >= kTextureStages)
        return;
    state_.textures[static_cast<std::size_t>(stage)] = std::move(texture);
    dirty_ |= kDirtyTexture;
}

const std::shared_ptr<Texture>& Device::texture(int stage) const
{
    // The static empty pointer keeps the returned reference valid for a bad stage.
    static const std::shared_ptr<Texture> none;
    if (stage < 0 || stage >= kTextureStages)
        return none;
    return state_.textures[static_cast<std::size_t>(stage)];
}

void Device::set_transform(TransformKind kind, const Matrix& m)
{
    switch (kind) {
    case TransformKind::World: state_.world = m; break;
    // A view change also sets kDirtyView, on top of kDirtyTransform for all kinds.
    case TransformKind::View: state_.view = m; dirty_ |= kDirtyView; break;
    case TransformKind::Projection: state_.projection = m; break;
    }
    dirty_ |= kDirtyTransform;
}

const Matrix& Device::transform(TransformKind kind) const
{
    switch (kind) {
    case TransformKind::View: return state_.view;
    case TransformKind::Projection: return state_.projection;
    // Any other kind returns the world matrix.
    default: return state_.world;
    }
}

void Device::set_viewport(const Viewport& viewport)
{
    state_.viewport = viewport;
    dirty_ |= kDirtyViewport;
}

void Device::set_scissor(bool on, const Rect& rect)
{
    state_.scissor = on;
    // The stored rectangle is cleared when scissoring is off.
    state_.scissor_rect = on ? rect : Rect{};
    dirty_ |= kDirtyScissor;
}

void Device::set_material(const Material& material)
{
    state_.material = material;
    dirty_ |= kDirtyMaterial;
}

bool Device::set_light(std::uint32_t index, const Light& light)
{
    if (index >= kMaxLights)
        return false;
    // Both vectors grow together up to the index; new slots hold a default Light and are disabled.
    if (index >= state_.lights.size()) {
        state_.lights.resize(index + 1);
        state_.lights_enabled.resize(index + 1, false);
    }
    state_.lights[index] = light;
    dirty_ |= kDirtyLights;
    return true;
}

bool Device::get_light(std::uint32_t index, Light& light) const
{
    // Fails for any index never set or enabled, even below kMaxLights.
    if (index >= state_.lights.size())
        return false;
    light = state_.lights[index];
    return true;
}

bool Device::enable_light(std::uint32_t index, bool on)
{
    if (index >= kMaxLights)
        return false;
    // Enabling a light that was never set leaves a default Light in its slot.
    if (index >= state_.lights.size()) {
        state_.lights.resize(index + 1);
        state_.lights_enabled.resize(index + 1, false);
    }
    state_.lights_enabled[index] = on;
    dirty_ |= kDirtyLights;
    return true;
}

bool Device::light_enabled(std::uint32_t index) const
{
    return index < state_.lights_enabled.size() && state_.lights_enabled[index];
}

void Device::set_vertex_format(std::uint32_t format) { state_.vertex_format = format; }

void Device::set_stream_source(std::shared_ptr<VertexBuffer> buffer, std::uint32_t stride)
{
    state_.stream = std::move(buffer);
    state_.stream_stride = stride;
}

void Device::set_indices(std::shared_ptr<IndexBuffer> buffer, std::uint32_t base_vertex)
{
    state_.indices = std::move(buffer);
    state_.base_vertex = base_vertex;
}

bool Device::clear(std::uint32_t flags, std::uint32_t color, float z, std::uint32_t stencil)
{
    return do_clear(flags, color, z, stencil);
}

// These only toggle a flag: a nested begin or an unmatched end returns false, and the draw calls
// never check it.
bool Device::begin_scene()
{
    if (in_scene_)
        return false;
    in_scene_ = true;
    return true;
}

bool Device::end_scene()
{
    if (!in_scene_)
        return false;
    in_scene_ = false;
    return true;
}

bool Device::present()
{
    const bool ok = do_present();
    // Only successful presents are counted.
    if (ok)
        ++frames_presented_;
    return ok;
}

// The shared path for every draw. The vertex format must be known, the stride at least the
// layout's stride, the vertices non-null and the count nonzero. The layout then takes the caller's
// stride, so padded vertices still work.
bool Device::submit(PrimitiveType type, std::uint32_t primitive_count, const std::uint8_t* vertices,
                    std::uint32_t available_vertices, std::uint32_t stride, const void* indices,
                    IndexFormat index_format, std::uint32_t index_count, std::uint32_t min_index,
                    std::uint32_t vertex_count)
{
    DrawCall call;
    call.type = type;
    call.primitive_count = primitive_count;
    call.format = state_.vertex_format;
    call.layout = vertex_layout(state_.vertex_format);
    if (call.layout.stride == 0 || stride < call.layout.stride || !vertices || primitive_count == 0)
        return false;
    call.layout.stride = stride;
    if (!indices) {
        const std::uint32_t needed = vertices_for(type, primitive_count);
        // A non-indexed draw needs every vertex its primitives use to lie in the available range.
        if (needed == 0 || needed > available_vertices)
            return false;
        call.vertices = vertices;
        call.vertex_count = needed;
        if (draw_observer_)
            draw_observer_(call);
        return do_draw(call);
    }
    // The test is written as a subtraction so that min_index + vertex_count cannot overflow.
    if (index_count == 0 || vertex_count == 0 || min_index > available_vertices ||
        vertex_count > available_vertices - min_index)
        return false;
    index_scratch_.resize(index_count);
    for (std::uint32_t i = 0; i < index_count; ++i) {
        const std::uint32_t index = index_format == IndexFormat::Bits16
                                        ? static_cast<const std::uint16_t*>(indices)[i]
                                        : static_cast<const std::uint32_t*>(indices)[i];
        // Each index must lie in [min_index, min_index + vertex_count) and is rebased. For
        // example, with min_index 10 and vertex_count 4, index 12 becomes 2 while 14 rejects the
        // whole draw.
        if (index < min_index || index - min_index >= vertex_count)
            return false;
        index_scratch_[i] = index - min_index;
    }
    // The vertex pointer moves to min_index so that the rebased indices match it. index_scratch_
    // is reused on every draw, so call.indices holds only until the next submit.
    call.vertices = vertices + static_cast<std::size_t>(min_index) * stride;
    call.vertex_count = vertex_count;
    call.indices = index_scratch_.data();
    call.index_count = index_count;
    if (draw_observer_)
        draw_observer_(call);
    return do_draw(call);
}

bool Device::draw_primitive_up(PrimitiveType type, std::uint32_t primitive_count, const void* vertices,
                               std::uint32_t stride)
{
    // Memory draws trust the caller for the length, as the count says it.
    return submit(type, primitive_count, static_cast<const std::uint8_t*>(vertices),
                  std::numeric_limits<std::uint32_t>::max(), stride, nullptr, IndexFormat::Bits16, 0, 0, 0);
}

bool Device::draw_indexed_primitive_up(PrimitiveType type, std::uint32_t min_index, std::uint32_t vertex_count,
                                       std::uint32_t primitive_count, const void* indices, IndexFormat index_format,
                                       const void* vertices, std::uint32_t stride)
{
    if (!indices)
        return false;
    // The index count comes from the primitive count.
    return submit(type, primitive_count, static_cast<const std::uint8_t*>(vertices),
                  std::numeric_limits<std::uint32_t>::max(), stride, indices, index_format,
                  vertices_for(type, primitive_count), min_index, vertex_count);
}

bool Device::draw_primitive(PrimitiveType type, std::uint32_t start_vertex, std::uint32_t primitive_count)
{
    const VertexBuffer* buffer = state_.stream.get();
    const std::uint32_t stride = state_.stream_stride;
    if (!buffer || stride == 0)
        return false;
    // Only whole vertices count: a 100-byte buffer at stride 24 holds 4, and start vertex 1 leaves
    // 3.
    const std::size_t available = buffer->size() / stride;
    if (start_vertex >= available)
        return false;
    return submit(type, primitive_count, buffer->data() + static_cast<std::size_t>(start_vertex) * stride,
                  static_cast<std::uint32_t>(available - start_vertex), stride, nullptr, IndexFormat::Bits16, 0, 0, 0);
}

bool Device::draw_indexed_primitive(PrimitiveType type, std::uint32_t min_index, std::uint32_t vertex_count,
                                    std::uint32_t start_index, std::uint32_t primitive_count)
{
    const VertexBuffer* buffer = state_.stream.get();
    const IndexBuffer* index_buffer = state_.indices.get();
    const std::uint32_t stride = state_.stream_stride;
    if (!buffer || !index_buffer || stride == 0)
        return false;
    const std::uint32_t index_count = vertices_for(type, primitive_count);
    // The index range [start_index, start_index + index_count) must fit in the index buffer,
    // checked without overflow.
    if (start_index > index_buffer->count() || index_count > index_buffer->count() - start_index)
        return false;
    const std::size_t available = buffer->size() / stride;
    if (state_.base_vertex >= available)
        return false;
    // Vertices start at base_vertex, so min_index counts from there; indices are passed as 32-bit.
    return submit(type, primitive_count, buffer->data() + static_cast<std::size_t>(state_.base_vertex) * stride,
                  static_cast<std::uint32_t>(available - state_.base_vertex), stride,
                  index_buffer->data() + start_index, IndexFormat::Bits32, index_count, min_index, vertex_count);
}

bool Device::draw_text(const Font& font, std::string_view text, const Rect& rect, std::uint32_t color)
{
    // Passed straight to the text hook with no state checks.
    return do_draw_text(font, text, rect, color);
}

} // namespace blix
