/*
 * Builds and draws the lens flare. Vytvor_Lens places the source, loads the five textures and
 * rolls each element's size and colour. Each frame the source is visible, render projects it,
 * rebuilds every quad from its distance to the screen centre, and draws the sprite and elements
 * additively, then the glare after the blend states are restored. Color_ARGB clamps channels, so a
 * negative closeness gives zero alpha.
 */
#include "LensFlare.h"

#include "Globals.h"
#include "view_frustum.h"

#include <chrono>
#include <cmath>

namespace blix {

namespace {

std::uint32_t channel(float value)
{
    const float v = std::nearbyint(value);
    // The negated test also turns NaN into 0. Example: 254.6 gives 255, -3 gives 0 and 300 gives
    // 255.
    if (!(v > 0.0f))
        return 0;
    return v >= 255.0f ? 255u : std::uint32_t(v);
}

ScreenVertex screen_vertex(float x, float y, float z, std::uint32_t diffuse, float u, float v)
{
    return ScreenVertex{x, y, z, 1.0f, diffuse, 0u, u, v};
}

std::uint32_t time_of_day_seed()
{
    return std::uint32_t(std::chrono::system_clock::now().time_since_epoch().count());
}

} // namespace

std::uint32_t Color_ARGB(float alpha, float red, float green, float blue)
{
    // Example: (255, 255, 0, 0) packs to 0xFFFF0000.
    return channel(alpha) << 24 | channel(red) << 16 | channel(green) << 8 | channel(blue);
}

LensFlare::LensFlare(Device& device, Manazer_Textur& textures, std::string texture_folder)
    : device_(device), textures_(textures), folder_(std::move(texture_folder)), random_(time_of_day_seed())
{
}

float LensFlare::roll()
{
    // 24 random bits: uniform in [0, 1), never 1.
    return float(random_() >> 8) * (1.0f / 16777216.0f);
}

void LensFlare::Vytvor_Lens(const Vector3& udaj_pozicia, std::int32_t /*styl*/)
{
    source_ = udaj_pozicia;
    const char* lens[4] = {"len01.dds", "len02.dds", "len03.dds", "len04.dds"};
    for (int i = 0; i < 4; ++i)
        lens_textures_[std::size_t(i)] = textures_.Nacitaj_texturu(folder_ + lens[i], "");
    source_texture_ = textures_.Nacitaj_texturu(folder_ + "source.dds", "");
    for (int i = 0; i < kElements; ++i) {
        Element& e = elements_[std::size_t(i)];
        e.size = roll() * 60.0f + 120.0f;
        // t steps by 1.2/9, so element 1 sits near 0.13 and element 9 at 1.2, just past the mirror
        // point; sizes lie in [120, 180) since roll stays below 1.
        e.t = 1.2f / 9.0f * float(i + 1);
        e.fourth = 20.0f;
        e.red = roll();
        e.green = roll();
        e.blue = roll();
        // The four lens pictures (ring, hexagon, disc, streak) in turn along
        // the line: a string of suns reads as nine more suns, not as a flare.
        e.texture_id = lens_textures_[std::size_t(i % 4)];
    }
}

void LensFlare::build_quads(const Viewport& viewport)
{
    const float w = float(viewport.width), h = float(viewport.height);
    const float cx = w / 2.0f, cy = h / 2.0f;
    // radius is the centre-to-corner distance. Example: an 800x600 viewport gives radius 500; a
    // source at (400, 0) lies 300 away, so e = 0.4.
    const float radius = std::sqrt(cx * cx + cy * cy);
    const float sx = screen_.x, sy = screen_.y;
    const float d = std::sqrt((sx - cx) * (sx - cx) + (sy - cy) * (sy - cy));
    const float e = radius > 0.0f ? (radius - d) / radius : 0.0f;
    closeness_ = e;

    // In the example, the glare alpha is 0.4*0.95*255, about 97.
    const std::uint32_t glare = Color_ARGB(e * 0.95f * 255.0f, 255, 255, 255);
    glare_ = {screen_vertex(0, 0, 0, glare, 0, 0), screen_vertex(w, 0, 0, glare, 0, 0),
              screen_vertex(0, h, 0, glare, 0, 0), screen_vertex(w, h, 0, glare, 0, 0)};

    // (mx, my) mirrors the source through the centre; (400, 0) on 800x600 mirrors to (400, 600).
    const float mx = cx + (cx - sx), my = cy + (cy - sy);
    for (Element& el : elements_) {
        const float px = sx + (mx - sx) * el.t, py = sy + (my - sy) * el.t;
        // size acts as a half-width scaled by closeness, with height three quarters of width: size
        // 150 at closeness 0.4 gives a 120 by 90 quad.
        const float half_w = el.size * e, half_h = el.size * e * 0.75f;
        const std::uint32_t colour =
            Color_ARGB(e * 0.75f * 255.0f, el.red * 255.0f, el.green * 255.0f, el.blue * 255.0f);
        el.vertices = {screen_vertex(px - half_w, py - half_h, 0, colour, 0, 0),
                       screen_vertex(px + half_w, py - half_h, 0, colour, 1, 0),
                       screen_vertex(px - half_w, py + half_h, 0, colour, 0, 1),
                       screen_vertex(px + half_w, py + half_h, 0, colour, 1, 1)};
    }

    source_quad_ = {screen_vertex(sx - 40, sy - 40, screen_.z, 0xFF0FFFFFu, 0, 0),
                    screen_vertex(sx + 40, sy - 40, screen_.z, 0xFFFFFFFFu, 1, 0),
                    screen_vertex(sx - 40, sy + 40, screen_.z, 0xFFFFFFFFu, 0, 1),
                    screen_vertex(sx + 40, sy + 40, screen_.z, 0xFFFFFFFFu, 1, 1)};
}

void LensFlare::render(bool Reset_mat_world)
{
    // Visibility is tested first because projection alone would also give screen coordinates for a
    // point behind the camera.
    if (!Vertex_Visible(source_, Reset_mat_world))
        return;
    const Viewport viewport = device_.viewport();
    // The source is projected with an identity world, so its position is taken as a world-space
    // point.
    Second_World = matrix_identity();
    device_.set_transform(TransformKind::World, Second_World);
    screen_ = vec3_project(source_, viewport, Projection_Matrix, View_Matrix, Second_World);
    build_quads(viewport);

    device_.set_vertex_format(kScreenVertexFormat);
    // The sprite and the elements add their light to the picture, so the dark
    // corners of the lens pictures leave the sky as it was.
    const std::uint32_t blending = device_.render_state(RenderState::AlphaBlendEnable);
    const std::uint32_t source_blend = device_.render_state(RenderState::SrcBlend);
    const std::uint32_t dest_blend = device_.render_state(RenderState::DestBlend);
    device_.set_render_state(RenderState::AlphaBlendEnable, 1);
    device_.set_render_state(RenderState::SrcBlend, blend::kSrcAlpha);
    device_.set_render_state(RenderState::DestBlend, blend::kOne);
    textures_.Nastav_texturu(source_texture_);
    device_.draw_primitive_up(PrimitiveType::TriangleStrip, 2, source_quad_.data(), sizeof(ScreenVertex));
    for (const Element& el : elements_) {
        textures_.Nastav_texturu(el.texture_id);
        device_.draw_primitive_up(PrimitiveType::TriangleStrip, 2, el.vertices.data(), sizeof(ScreenVertex));
    }
    // The blend states are restored before the glare, so the glare uses the game's blending rather
    // than additive light.
    device_.set_render_state(RenderState::AlphaBlendEnable, blending);
    device_.set_render_state(RenderState::SrcBlend, source_blend);
    device_.set_render_state(RenderState::DestBlend, dest_blend);
    device_.set_texture(0, nullptr);
    device_.draw_primitive_up(PrimitiveType::TriangleStrip, 2, glare_.data(), sizeof(ScreenVertex));
}

} // namespace blix
