/*
 * Carries out the light editor's actions. Each one reaches the light set through the editor's own
 * Info/Nastav pair from Editor_Light and updates the gizmos through Light_Gizmos. It then stores
 * what the window should show in fields_ and calls changed() so the registered callback repaints.
 * Me_Refresh_Nastavenia points both halves of the pair at Selected_Light and refills the name,
 * coordinates and colour boxes. move and delete_light act only while the name label shows a light;
 * colour_picked always updates the boxes but changes the light only then. Load and save put their
 * failure message into the status line.
 */
#include "LightEditor.h"

#include "DataFolder.h"
#include "EditorLevel.h"
#include "EditorState.h"
#include "Help.h"
#include "LightAccessors.h"
#include "LightSet.h"
#include "NumberBox.h"
#include "PalettePicker.h"
#include "editor_SVETLO.h"

#include <algorithm>
#include <cmath>

namespace blix {

namespace {

// The editor only addresses lights of this name.
const char* const kEditorLightName = "Osvetlenie ";
// box_component example: 0.015 gives 0.015 × 255 / 0.03 = 127.5, which rounds to 128 under the
// default ties-to-even mode. 0.06 gives 510, which is clamped to 255.
constexpr float kColourScale = 0.03f;   // a box shows 0..0.03 as 0..255
// A picked 255 becomes 0.025. On a later refresh that shows as about 0.025 × 255 / 0.03 ≈ 212.5,
// so a picked white comes back near 212, not 255.
constexpr float kPickScale = 0.025f;    // a picked 255 gives the light 0.025

std::uint8_t box_component(float c)
{
    const double shown = std::nearbyint(double(c) * 255.0 / double(kColourScale));
    // The clamp keeps the value within 0..255 before the narrowing cast. Negative colours show as
    // 0 and bright ones as 255.
    return static_cast<std::uint8_t>(std::clamp(shown, 0.0, 255.0));
}

Vector3 first_player()
{
    const EditorLevel& level = Editor_Level();
    // The level's position callback may be empty. In that case the origin is used.
    return level.first_player_position ? level.first_player_position() : Vector3{0, 0, 0};
}

} // namespace

void LightEditor::changed()
{
    if (on_change_)
        on_change_();
}

void LightEditor::Me_Refresh_Nastavenia()
{
    // Both -1 and 0 show "None", so the sun (light 0) is never addressed. The move step, range and
    // status fields keep their values.
    if (Selected_Light == -1.0f || Selected_Light == 0.0f) {
        fields_.name = "None";
        fields_.coordinates = {"0", "0", "0"};
        fields_.colours = {{{255, 255, 255}, {255, 255, 255}, {255, 255, 255}}};
        changed();
        return;
    }
    Light_Accessors& light = Editor_Light();
    std::string name = kEditorLightName;
    light.info.Info_Nastav_Svetlo(name, Selected_Light);
    // The name is set again because Info_Nastav_Svetlo replaced it with its fitted form. Both
    // halves of the pair then look up the same name and number.
    name = kEditorLightName;
    light.nastav.Nastav_Nastav_Svetlo(name, Selected_Light);
    const Info_Svetlo& info = light.info;
    // The label is the fitted light name followed by the light's number.
    fields_.name = info.Info_Svetlo_ID() + Number_To_Text(Selected_Light);
    fields_.coordinates = {Number_To_Text(info.Info_Svetlo_Pozicia_X()), Number_To_Text(info.Info_Svetlo_Pozicia_Y()),
                           Number_To_Text(info.Info_Svetlo_Pozicia_Z())};
    fields_.colours = {{{box_component(info.Info_Svetlo_Ambient_R()), box_component(info.Info_Svetlo_Ambient_G()),
                         box_component(info.Info_Svetlo_Ambient_B())},
                        {box_component(info.Info_Svetlo_Diffuse_R()), box_component(info.Info_Svetlo_Diffuse_G()),
                         box_component(info.Info_Svetlo_Diffuse_B())},
                        {box_component(info.Info_Svetlo_Specular_R()), box_component(info.Info_Svetlo_Specular_G()),
                         box_component(info.Info_Svetlo_Specular_B())}}};
    changed();
}

void LightEditor::add_light()
{
    const Vector3 feet = first_player();
    std::string name = kEditorLightName;
    const float index = Add_Light(name, Light_Count(), kTrue, 1, feet.x, 1, feet.z, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                                  5, 0, 0, 0.000005f, 0.00005f, 0.0005f, 0);
    // The gizmo uses the index Add_Light returned and sits at the first player's x and z at height
    // 1. No changed() follows, so the window still shows the previous light.
    Light_Gizmos().pridaj_svetlo(index, {feet.x, 1, feet.z});
}

void LightEditor::delete_light()
{
    if (nothing_shown())
        return;
    Nastav_Svetlo& nastav = Editor_Light().nastav;
    // Deleting is done by setting the display state to false and applying it, then clearing the
    // gizmo's marking for Selected_Light.
    nastav.Nastav_Svetlo_Stav_Zobrazenia(kFalse);
    nastav.Nastav_Svetlo_Aktivuj_Zmeny();
    Light_Gizmos().Resetuj_oznacene_Svelo(Selected_Light);
}

void LightEditor::reset_lights()
{
    Clear_Lights();
    editor_SVETLO& gizmos = Light_Gizmos();
    gizmos.Resetuj_Svela();
    const Vector3 far_away{0, 100000, 0};
    std::string name = "slnko";
    // After clearing, the set is rebuilt: first "slnko" with type 3, then one type-1 light for
    // each player. All of them sit at the far point (0, 100000, 0), and each gets a gizmo there.
    float index = Add_Light(name, 0, kTrue, 3, far_away.x, far_away.y, far_away.z, 0, 0, 0, 0.2f, 0.2f, 0.2f, 0.2f,
                            0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0, 0, 0, 0, 0, 0, 0);
    gizmos.pridaj_svetlo(index, far_away);
    for (const char* player : {"Postava(0)", "POSTAVA02"}) {
        name = player;
        index = Add_Light(name, 0, kTrue, 1, far_away.x, far_away.y, far_away.z, 0, 0, 0, 0.001f, 0.001f, 0.001f,
                          0.001f, 0.001f, 0.001f, 0.001f, 0.001f, 0.001f, 5, 0, 0, 0.000005f, 0.00005f, 0.0005f, 0);
        gizmos.pridaj_svetlo(index, far_away);
    }
    // Each player's accessor pair is pointed at its own light with number 0. The id is reset
    // before the second call because the first call overwrites it.
    for (int player = 0; player < 2; ++player) {
        Light_Accessors& pair = Player_Light(player);
        std::string id = player == 0 ? "Postava(0)" : "POSTAVA02";
        pair.info.Info_Nastav_Svetlo(id, 0);
        id = player == 0 ? "Postava(0)" : "POSTAVA02";
        pair.nastav.Nastav_Nastav_Svetlo(id, 0);
    }
}

void LightEditor::load_original()
{
    const EditorLevel& level = Editor_Level();
    const FileOutcome outcome = Load_Light_File(Path_To_Read(level.light_file), level.light_name);
    // On success the status is emptied; on failure it carries the outcome's message. The window is
    // repainted either way.
    fields_.status = outcome.ok ? std::string() : outcome.message;
    changed();
}

void LightEditor::save()
{
    const FileOutcome outcome = Save_Light_File(Path_To_Write(Editor_Level().light_file));
    fields_.status = outcome.ok ? std::string() : outcome.message;
    changed();
}

void LightEditor::move(Axis axis, int direction)
{
    if (nothing_shown())
        return;
    const std::optional<float> step = Read_Step_Box(fields_.move_step, "1");
    // When the step box can't be read, nothing moves, but changed() still runs so the window
    // repaints.
    if (!step) {
        changed();
        return;
    }
    Light_Accessors& light = Editor_Light();
    const float delta = direction < 0 ? -*step : *step;
    const float from = axis == kX   ? light.info.Info_Svetlo_Pozicia_X()
                       : axis == kY ? light.info.Info_Svetlo_Pozicia_Y()
                                    : light.info.Info_Svetlo_Pozicia_Z();
    // "xyz"[axis] picks the axis letter; for example, kY gives "move y". A non-empty answer
    // refuses the move, which is shown in the status line, and the light stays where it is.
    const std::string refused = Refuse_Editor_Value(std::string("move ") + "xyz"[axis], from + delta);
    if (!refused.empty()) {
        fields_.status = refused;
        changed();
        return;
    }
    switch (axis) {
    case kX:
        light.nastav.Nastav_Svetlo_Pozicia_X(light.info.Info_Svetlo_Pozicia_X() + delta);
        break;
    case kY:
        light.nastav.Nastav_Svetlo_Pozicia_Y(light.info.Info_Svetlo_Pozicia_Y() + delta);
        break;
    case kZ:
        light.nastav.Nastav_Svetlo_Pozicia_Z(light.info.Info_Svetlo_Pozicia_Z() + delta);
        break;
    }
    // The change is applied before the position is read back, so the gizmo and the labels show the
    // stored values. For example, X at 2 with step "0.5" and direction -1 ends at 1.5.
    light.nastav.Nastav_Svetlo_Aktivuj_Zmeny();
    const Vector3 at{light.info.Info_Svetlo_Pozicia_X(), light.info.Info_Svetlo_Pozicia_Y(),
                     light.info.Info_Svetlo_Pozicia_Z()};
    Light_Gizmos().zmena_poziie(Selected_Light, at);
    fields_.coordinates = {Number_To_Text(at.x), Number_To_Text(at.y), Number_To_Text(at.z)};
    changed();
}

void LightEditor::range_changed(const std::string& text)
{
    fields_.range = text;
    // When the box can be read, the range is applied to the editor's light without calling
    // changed(). When it can't, only a repaint happens.
    const std::optional<float> range = Read_Step_Box(fields_.range, Number_To_Text(0.1f));
    if (!range) {
        changed();
        return;
    }
    Nastav_Svetlo& nastav = Editor_Light().nastav;
    nastav.Nastav_Svetlo_Range(*range);
    nastav.Nastav_Svetlo_Aktivuj_Zmeny();
}

void LightEditor::render_changed(bool on)
{
    fields_.render = on;
    // The checkbox state also drives the global Light_Render flag.
    Light_Render = to_truth(on);
}

void LightEditor::colour_picked(std::int32_t colour)
{
    if (colour == kPaletteCancelled)
        return;
    std::uint8_t r = 0, g = 0, b = 0;
    Split_Palette_Colour(colour, r, g, b);
    // All three boxes take the picked colour even while no light is shown. Only the light update
    // below depends on a shown light.
    fields_.colours = {{{r, g, b}, {r, g, b}, {r, g, b}}};
    if (!nothing_shown()) {
        Nastav_Svetlo& nastav = Editor_Light().nastav;
        // Each 0..255 component is scaled to 0..0.025. For example, 255 gives 0.025 and 102 gives
        // 0.01.
        const float red = kPickScale * float(r) / 255.0f, green = kPickScale * float(g) / 255.0f,
                    blue = kPickScale * float(b) / 255.0f;
        // Each component is handed to the device as soon as it is set.
        const auto set = [&nastav](void (Nastav_Svetlo::*setter)(float), float value) {
            (nastav.*setter)(value);
            // Applying after every setter means a single pick triggers nine applies, one for each
            // component.
            nastav.Nastav_Svetlo_Aktivuj_Zmeny();
        };
        set(&Nastav_Svetlo::Nastav_Svetlo_Ambient_R, red);
        set(&Nastav_Svetlo::Nastav_Svetlo_Ambient_G, green);
        set(&Nastav_Svetlo::Nastav_Svetlo_Ambient_B, blue);
        set(&Nastav_Svetlo::Nastav_Svetlo_Diffuse_R, red);
        set(&Nastav_Svetlo::Nastav_Svetlo_Diffuse_G, green);
        set(&Nastav_Svetlo::Nastav_Svetlo_Diffuse_B, blue);
        set(&Nastav_Svetlo::Nastav_Svetlo_Specular_R, red);
        set(&Nastav_Svetlo::Nastav_Svetlo_Specular_G, green);
        set(&Nastav_Svetlo::Nastav_Svetlo_Specular_B, blue);
    }
    changed();
}

LightEditor& Light_Editor()
{
    // A function-local static, created on first call and shared by every caller.
    static LightEditor editor;
    return editor;
}

} // namespace blix
