/*
 * Builds a small batch of lit, textured world-space triangles, copies it into one device vertex
 * buffer and draws it. NewPridajTrojuholnik2 appends a square through add_triangle, uploads the
 * whole vertex list and sets the texture and transparency. Render_Plocha_3D binds the material,
 * format, buffer and texture and draws one triangle at a time, under a scissor box from
 * visible_rect when that box can be worked out. visible_rect caches the box of the bound texture's
 * non-clear texels for each texture version, clips each triangle to it in texture space and
 * projects what is left to the viewport. Plocha_3D keeps one shared batch per device.
 */
#include "Plocha3D.h"

#include "EngineAssets.h"
#include "Globals.h"
#include "TextureManager.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace blix {

Plocha3D::Plocha3D(Device& device, Manazer_Textur& textures, std::string texture_folder)
    : device_(device), textures_(textures), texture_folder_(std::move(texture_folder))
{
}

void Plocha3D::add_triangle(const Vector3& p1, const Vector3& p2, const Vector3& p3, int pattern, int flag)
{
    // Across the square's two triangles, x = -s maps to u = 0 and x = s to u = 1, while z = d maps
    // to v = 0 and z = -d to v = 1. Together the two triangles cover the texture exactly once.
    static constexpr float kPattern0[3][2] = {{0, 1}, {0, 0}, {1, 1}};
    static constexpr float kPatternMinus1[3][2] = {{0, 0}, {1, 0}, {1, 1}};
    const auto& uv = pattern == 0 ? kPattern0 : kPatternMinus1;
    // Take the first triangle of a 2 x 2 square. (p1 - p3) x (p2 - p3) = (-2,0,0) x (-2,0,2) =
    // (0,4,0), which normalises to (0,1,0); flag 0 then turns it to (0,-1,0).
    Vector3 n = vec3_normalize(vec3_cross(p1 - p3, p2 - p3));
    if (flag == 0)
        n = n * -1.0f;
    const Vector3 corners[3] = {p1, p2, p3};
    for (int i = 0; i < 3; ++i) {
        const float u = uv[i][0], v = uv[i][1];
        vertices_.push_back({corners[i].x, corners[i].y, corners[i].z, n.x, n.y, n.z, u, v, u, v});
    }
}

void Plocha3D::NewPridajTrojuholnik2(float Sirka, float Dlzka, const std::string& Textura1, float transparent)
{
    const float s = Sirka / 2, d = Dlzka / 2;
    add_triangle({-s, 0, -d}, {-s, 0, d}, {s, 0, -d}, 0, 0);
    add_triangle({-s, 0, d}, {s, 0, d}, {s, 0, -d}, -1, 0);

    // The buffer is sized for every vertex so far and replaces the old one only when creation
    // succeeds. On failure the previous buffer, texture and transparency stay, so draws stay
    // limited to what that buffer holds.
    auto buffer = device_.create_vertex_buffer(vertices_.size() * sizeof(BatchVertex), kBatchVertexFormat);
    if (!buffer)
        return;
    buffer_ = std::move(buffer);
    stride_ = sizeof(BatchVertex);
    buffer_->write(0, vertices_.data(), vertices_.size() * sizeof(BatchVertex));
    texture_id_ = textures_.Nacitaj_texturu(texture_folder_ + Textura1, Textura1);
    transparency_ = transparent;
}

void Plocha3D::Render_Plocha_3D()
{
    if (vertices_.empty() || !buffer_)
        return;
    Material m;
    m.diffuse = m.ambient = ColorValue{1, 1, 1, transparency_};
    device_.set_material(m);
    device_.set_vertex_format(kBatchVertexFormat);
    device_.set_stream_source(buffer_, std::uint32_t(stride_));
    textures_.Nastav_texturu(texture_id_);
    // Most of a light pool's texture is clear: keeping the draws to where it
    // is not spares the renderer the pixels the alpha test would drop anyway.
    Rect rect;
    // A scissor that is already on is left alone, because this call would replace its box and then
    // turn it off.
    const bool clipped = !device_.scissor() && visible_rect(rect);
    if (clipped)
        device_.set_scissor(true, rect);
    // The buffer holds what the last successful add copied; draw only that.
    const std::size_t drawn = std::min(vertices_.size(), buffer_->size() / sizeof(BatchVertex));
    // A trailing one or two vertices that do not make a whole triangle are never drawn.
    for (std::size_t i = 0; i + 2 < drawn; i += 3)
        device_.draw_primitive(PrimitiveType::TriangleList, std::uint32_t(i), 1);
    if (clipped)
        device_.set_scissor(false);
}

namespace {

// A corner of a triangle clipped in texture space, with its world position.
struct UvPoint {
    float u, v;
    Vector3 p;
};

// The part of `poly` on the side of the line (u or v) = limit that `keep_above` says.
std::vector<UvPoint> clip_uv(const std::vector<UvPoint>& poly, bool along_u, float limit, bool keep_above)
{
    std::vector<UvPoint> out;
    const auto inside = [&](const UvPoint& q) {
        const float c = along_u ? q.u : q.v;
        return keep_above ? c >= limit : c <= limit;
    };
    // Each edge a->b keeps a if it is inside, and adds the crossing point when a and b lie on
    // different sides; the different sides mean cb differs from ca. For example, a.u = 0.2, b.u =
    // 0.6 and limit 0.3 give t = 0.25. An empty polygon stays empty.
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const UvPoint& a = poly[i];
        const UvPoint& b = poly[(i + 1) % poly.size()];
        if (inside(a))
            out.push_back(a);
        if (inside(a) != inside(b)) {
            const float ca = along_u ? a.u : a.v, cb = along_u ? b.u : b.v;
            const float t = (limit - ca) / (cb - ca);
            out.push_back({a.u + (b.u - a.u) * t, a.v + (b.v - a.v) * t, a.p + (b.p - a.p) * t});
        }
    }
    return out;
}

} // namespace

bool Plocha3D::visible_rect(Rect& rect)
{
    // Only when the alpha test drops clear pixels and those are the
    // texture's clear texels (stage 0 alone, its alpha taken from the texture).
    const auto rs = [this](RenderState s) { return device_.render_state(s); };
    const auto ts = [this](TextureStageState s) { return device_.texture_stage_state(0, s); };
    // Only greater-equal with a reference of at least 1, greater, or never can drop a pixel whose
    // alpha is 0. Only the low byte of the reference counts.
    const std::uint32_t func = rs(RenderState::AlphaFunc), ref = rs(RenderState::AlphaRef) & 0xFF;
    if (!rs(RenderState::AlphaTestEnable) ||
        !((func == compare::kGreaterEqual && ref >= 1) || func == compare::kGreater || func == compare::kNever))
        return false;
    if (device_.texture_stage_state(1, TextureStageState::ColorOp) != texture_op::kDisable ||
        ts(TextureStageState::ColorOp) == texture_op::kDisable)
        return false;
    const std::uint32_t op = ts(TextureStageState::AlphaOp);
    const bool arg1 = ts(TextureStageState::AlphaArg1) == texture_arg::kTexture;
    const bool arg2 = ts(TextureStageState::AlphaArg2) == texture_arg::kTexture;
    const bool modulates = op == texture_op::kModulate || op == texture_op::kModulate2x || op == texture_op::kModulate4x;
    // Texture alpha must decide the result, either selected directly or multiplied in, so that a
    // zero texel still gives zero alpha.
    if (!((op == texture_op::kSelectArg1 && arg1) || (op == texture_op::kSelectArg2 && arg2) ||
          (modulates && (arg1 || arg2))))
        return false;
    const std::shared_ptr<Texture>& texture = device_.texture(0);
    if (!texture)
        return false;

    // The texture is scanned again only when another texture is bound or its version changed. The
    // scan reads the fourth byte of each four-byte pixel.
    if (alpha_texture_.lock() != texture || alpha_version_ != texture->version()) {
        alpha_texture_ = texture;
        alpha_version_ = texture->version();
        alpha_found_ = false;
        const int w = texture->width(), h = texture->height();
        const std::vector<std::uint8_t>& px = texture->pixels();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                if (px[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4 + 3] == 0)
                    continue;
                if (!alpha_found_) {
                    alpha_left_ = alpha_right_ = x;
                    alpha_top_ = alpha_bottom_ = y;
                    alpha_found_ = true;
                }
                alpha_left_ = std::min(alpha_left_, x);
                alpha_right_ = std::max(alpha_right_, x);
                alpha_top_ = std::min(alpha_top_, y);
                alpha_bottom_ = std::max(alpha_bottom_, y);
            }
    }
    // A texture with no visible texel gives an empty rectangle, because no pixel can pass the
    // alpha test.
    if (!alpha_found_) {
        rect = Rect{};
        return true;
    }
    // Texture coordinates whose filtered alpha can be above zero, a texel
    // wider each way than the filter reaches; a box at the texture's edge
    // would wrap round, and is not worth the trouble.
    const float w = float(texture->width()), h = float(texture->height());
    // The right and bottom edges get +2 because the bounds are inclusive. For a 64-wide texture
    // with visible columns 10..20: u0 = 9/64 and u1 = 22/64.
    const float u0 = float(alpha_left_ - 1) / w, u1 = float(alpha_right_ + 2) / w;
    const float v0 = float(alpha_top_ - 1) / h, v1 = float(alpha_bottom_ + 2) / h;
    if (u0 <= 0 || v0 <= 0 || u1 >= 1 || v1 >= 1)
        return false;

    const Matrix to_clip = device_.transform(TransformKind::World) * device_.transform(TransformKind::View) *
                           device_.transform(TransformKind::Projection);
    const Viewport& vp = device_.viewport();
    float left = 1e30f, top = 1e30f, right = -1e30f, bottom = -1e30f;
    const std::size_t drawn = std::min(vertices_.size(), buffer_->size() / sizeof(BatchVertex));
    for (std::size_t i = 0; i + 2 < drawn; i += 3) {
        std::vector<UvPoint> poly;
        for (std::size_t k = i; k < i + 3; ++k) {
            const BatchVertex& b = vertices_[k];
            if (b.u0 < 0 || b.u0 > 1 || b.v0 < 0 || b.v0 > 1)
                return false; // repeats the texture
            poly.push_back({b.u0, b.v0, {b.x, b.y, b.z}});
        }
        // A triangle wholly outside the box ends up empty and adds nothing to the bounds.
        poly = clip_uv(poly, true, u0, true);
        poly = clip_uv(poly, true, u1, false);
        poly = clip_uv(poly, false, v0, true);
        poly = clip_uv(poly, false, v1, false);
        for (const UvPoint& q : poly) {
            const Vector4 c = vec3_transform(q.p, to_clip);
            if (!(c.w > 1e-4f))
                return false; // behind the eye: no bounds to be had
            // This is the perspective divide followed by viewport mapping, with y flipped because
            // screen rows grow downward. On a 640-wide viewport at 0, x/w = 0 gives 320.
            const float x = float(vp.x) + (c.x / c.w + 1.0f) * 0.5f * float(vp.width);
            const float y = float(vp.y) + (1.0f - c.y / c.w) * 0.5f * float(vp.height);
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (left > right) {
        rect = Rect{};
        return true;
    }
    // Two pixels round for rounding in the rasteriser.
    const float x0 = float(vp.x), y0 = float(vp.y);
    const float x1 = x0 + float(vp.width), y1 = y0 + float(vp.height);
    rect.left = int(std::floor(std::clamp(left - 2.0f, x0, x1)));
    rect.top = int(std::floor(std::clamp(top - 2.0f, y0, y1)));
    rect.right = int(std::ceil(std::clamp(right + 2.0f, x0, x1)));
    rect.bottom = int(std::ceil(std::clamp(bottom + 2.0f, y0, y1)));
    return true;
}

void Plocha3D::Reset_3D()
{
    vertices_.clear();
    buffer_.reset();
}

namespace {

struct BatchSlot {
    const Device* device = nullptr;
    std::unique_ptr<Plocha3D> batch;
};

} // namespace

Plocha3D& Plocha_3D()
{
    // The stored device address rebuilds the batch whenever device() returns another object;
    // replacing the unique_ptr destroys the old batch and its buffer.
    static BatchSlot slot;
    Device& d = device();
    if (!slot.batch || slot.device != &d) {
        slot.batch = std::make_unique<Plocha3D>(d, Textures(), Media_Paths.Maps);
        slot.device = &d;
    }
    return *slot.batch;
}

} // namespace blix
