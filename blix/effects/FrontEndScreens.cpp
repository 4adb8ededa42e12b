/*
 * Provides the game's single 2D overlay manager and the screens built on it, and wires them into
 * the shell's hook table. Every screen and hook reaches the manager through Overlays() instead of
 * keeping a reference, because it is rebuilt when the texture manager changes. Each front-end
 * screen clears the overlays, adds its pictures and draws one frame at once.
 */
#include "FrontEndScreens.h"

#include <memory>

#include "EngineAssets.h"
#include "GameHooks.h"
#include "Globals.h"
#include "Help.h"
#include "SettingsScreen.h"

namespace blix {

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
    // A different texture manager address rebuilds the manager, dropping every overlay added so
    // far.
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
    // The settings button is added hidden and is shown only in Game_Mode 2.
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
    Install_Settings_Screen();
    // Textures go with the device: release them before it, after any other release.
    auto previous = h.Release_Assets;
    // The earlier releaser is captured by value and called first, so its releases run before the
    // texture release added here.
    h.Release_Assets = [previous] {
        if (previous)
            previous();
        Release_Textures();
    };
}

} // namespace blix
