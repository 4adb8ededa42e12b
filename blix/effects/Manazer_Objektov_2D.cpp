/*
 * Keeps a list of textured screen-space rectangles and draws them in the order they were added.
 * Pridaj_plochu2D builds each rectangle's four corners and loads its image through the texture
 * manager. Render2D sets a white material and the states for flat drawing, binds each shown
 * rectangle's texture, draws it and then sets the states back. Visible and Reset_2D change the
 * list between draws.
 */
#include "Manazer_Objektov_2D.h"


namespace blix {

namespace {
// White with alpha 0.
constexpr std::uint32_t kOverlayDiffuse = 0x00FFFFFF;
} // namespace

Manazer_Objektov_2D::Manazer_Objektov_2D(Device& device, Manazer_Textur& textures)
    : device_(device), textures_(textures)
{
}

void Manazer_Objektov_2D::Pridaj_plochu2D(float x, float y, float Dlzka, float vyska, bool show,
                                          const std::string& TextureFile, const std::string& id)
{
    Overlay o;
    o.id = id;
    o.show = show;
    // Corners run top left, top right, bottom left, bottom right, so the two-triangle strip covers
    // the box. The last two numbers of each corner go from 0 to 1 across it; for example, x = 10
    // with Dlzka = 100 puts the right edge at 110.
    o.vertices[0] = {x, y, 0, 1, kOverlayDiffuse, 0, 0, 0};
    o.vertices[1] = {x + Dlzka, y, 0, 1, kOverlayDiffuse, 0, 1, 0};
    o.vertices[2] = {x, y + vyska, 0, 1, kOverlayDiffuse, 0, 0, 1};
    o.vertices[3] = {x + Dlzka, y + vyska, 0, 1, kOverlayDiffuse, 0, 1, 1};
    o.texture_id = textures_.Nacitaj_texturu(TextureFile, TextureFile);
    overlays_.push_back(std::move(o));
}

void Manazer_Objektov_2D::Render2D()
{
    if (overlays_.empty())
        return;
    Material white;
    white.diffuse = {1, 1, 1, 1};
    white.ambient = {1, 1, 1, 1};
    device_.set_material(white);
    device_.set_render_state(RenderState::AlphaTestEnable, 0);
    device_.set_render_state(RenderState::AlphaBlendEnable, 0);
    device_.set_render_state(RenderState::CullMode, cull_mode::kNone);
    device_.set_vertex_format(kScreenVertexFormat);
    for (const Overlay& o : overlays_) {
        // No image and no fallback either: nothing to show (binding -1 would
        // draw it with whatever texture was bound before).
        if (!o.show || o.texture_id == Manazer_Textur::kNoTexture)
            continue;
        textures_.Nastav_texturu(o.texture_id);
        // Two triangles are made from the four strip corners, read straight from the overlay's own
        // array.
        device_.draw_primitive_up(PrimitiveType::TriangleStrip, 2, o.vertices.data(), sizeof(ScreenVertex));
    }
    // These are fixed values, not the values in force before the call.
    device_.set_render_state(RenderState::AlphaTestEnable, 1);
    device_.set_render_state(RenderState::AlphaBlendEnable, 1);
    device_.set_render_state(RenderState::CullMode, cull_mode::kCounterClockwise);
}

void Manazer_Objektov_2D::Visible(const std::string& id, bool show)
{
    for (Overlay& o : overlays_)
        if (o.id == id) {
            o.show = show;
            return;
        }
}

void Manazer_Objektov_2D::Reset_2D()
{
    overlays_.clear();
}

} // namespace blix
