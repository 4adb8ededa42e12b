#include "Manazer_Objektov_2D.h"

#include <memory>

#include "EngineAssets.h"
#include "GameHooks.h"
#include "Globals.h"
#include "Help.h"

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
        if (!o.show)
            continue;
        textures_.Nastav_texturu(o.texture_id);
        device_.draw_primitive_up(PrimitiveType::TriangleStrip, 2, o.vertices.data(), sizeof(ScreenVertex));
    }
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

namespace {

struct OverlaySlot {
    const Manazer_Textur* textures = nullptr;
    std::unique_ptr<Manazer_Objektov_2D> manager;
};

void draw_one_frame()
{
    Begin_Frame();
    Overlays().Render2D();
    End_Frame();
}

} // namespace

Manazer_Objektov_2D& Overlays()
{
    static OverlaySlot slot;
    Manazer_Textur& textures = Textures();
    if (!slot.manager || slot.textures != &textures) {
        slot.manager = std::make_unique<Manazer_Objektov_2D>(device(), textures);
        slot.textures = &textures;
    }
    return *slot.manager;
}

void Show_Intro_Screen()
{
    Manazer_Objektov_2D& o = Overlays();
    o.Reset_2D();
    o.Pridaj_plochu2D(0, 0, Screen_Width, Screen_Height, true, Media_Paths.Plocha + "UVOD.bmp", "");
    o.Pridaj_plochu2D(0, 286, 269, 40, true, Media_Paths.Plocha + "zmenanastavenia.BMP", "zmena");
    o.Visible("zmena", false);
    if (Game_Mode == 2)
        o.Visible("zmena", true);
    draw_one_frame();
}

void Show_Authors_Screen()
{
    Manazer_Objektov_2D& o = Overlays();
    o.Reset_2D();
    o.Pridaj_plochu2D(0, 0, Screen_Width, Screen_Height, true, Media_Paths.Plocha + "O autoroch.bmp", "");
    draw_one_frame();
}

void Install_Overlay_Hooks()
{
    GameHooks& h = game_hooks();
    h.Clear_Overlays = [] { Overlays().Reset_2D(); };
    h.Render_Overlays = [] { Overlays().Render2D(); };
    h.Set_Overlay_Visible = [](const std::string& id, bool show) { Overlays().Visible(id, show); };
    h.Add_Overlay = [](float x, float y, float w, float hgt, bool show, const std::string& path,
                       const std::string& id) { Overlays().Pridaj_plochu2D(x, y, w, hgt, show, path, id); };
    // The game's level module may bring its own screens; these stand until then.
    if (!h.Show_Intro)
        h.Show_Intro = Show_Intro_Screen;
    if (!h.Show_Authors)
        h.Show_Authors = Show_Authors_Screen;
    // Textures go with the device: release them before it, after any other release.
    auto previous = h.Release_Assets;
    h.Release_Assets = [previous] {
        if (previous)
            previous();
        Release_Textures();
    };
}

} // namespace blix
