/*
 * Holds the object editor's fields in one ObjectEditor, reached through Object_Editor, and applies
 * them to the main scene's selected object. The global Selected_Object names that object, with -1
 * meaning none. Actions read and check box text through NumberBox and write through Scena_3D's
 * setters. Most then refresh the fields from the scene and fire on_change_ so a listener can
 * update. Building the model list, adding objects and loading all need The_Device.
 */
#include "ObjectEditor.h"

#include "DataFolder.h"
#include "EditorLevel.h"
#include "EngineAssets.h"
#include "Help.h"
#include "Manazer_Objektov_3D.h"
#include "NumberBox.h"
#include "Scena_3D.h"

#include <clocale>
#include <cstdio>

namespace blix {

namespace {

// A coordinate as the window shows it: two decimals, the user's separator.
std::string two_decimals(float value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", double(value));
    std::string result(text);
    const lconv* locale = std::localeconv();
    // Only the first '.' is replaced, by localeconv's decimal point when that is non-empty and not
    // '.'; 3.14159 shows as "3.14", or as "3,14".
    if (locale && locale->decimal_point && *locale->decimal_point && std::string(locale->decimal_point) != ".")
        if (const std::size_t dot = result.find('.'); dot != std::string::npos)
            result.replace(dot, 1, locale->decimal_point);
    return result;
}

} // namespace

const std::vector<std::string>& ObjectEditor::event_labels()
{
    static const std::vector<std::string> labels{"None", "Iná udalosť", "BonusA", "BonusB", "BonusC", "BonusD",
                                                 "BonusE"};
    return labels;
}

const std::vector<std::string>& ObjectEditor::percent_choices()
{
    // Built once: 21 entries, from 0 to 100 in steps of 5, each formatted by Number_To_Text.
    static const std::vector<std::string> choices = [] {
        std::vector<std::string> out;
        for (int percent = 0; percent <= 100; percent += 5)
            out.push_back(Number_To_Text(float(percent)));
        return out;
    }();
    return choices;
}

void ObjectEditor::changed()
{
    // Without a listener the fields still change, but no one is told.
    if (on_change_)
        on_change_();
}

void ObjectEditor::load_models()
{
    fields_.models.clear();
    // Clearing first means that a missing device leaves an empty list with nothing chosen, and the
    // listener still fires.
    fields_.chosen_model = -1;
    fields_.texture_path.clear();
    if (The_Device) {
        const Manazer_Objektov_3D& library = Model_Library();
        for (int i = 0; i < library.Pocet_objektov(); ++i)
            fields_.models.push_back(library.ID_Meno_objektu(float(i)));
    }
    changed();
}

void ObjectEditor::Me_Refresh_Nastavenia()
{
    // -1 is the no-selection mark set by clear_selection; the fields then show fixed defaults.
    if (Selected_Object == -1.0f) {
        fields_.name = "None";
        fields_.coordinates = {"0", "0", "0"};
        fields_.scale = "45";
        fields_.event = "None";
        fields_.efficiency = "0";
        fields_.wear = "0";
        changed();
        return;
    }
    const Scena_3D& scene = Main_Scene();
    const float id = Selected_Object;
    // The shown name joins the object's name and its number with no separator.
    fields_.name = scene.info_meno(id) + Number_To_Text(scene.info_ID2(id));
    fields_.coordinates = {two_decimals(scene.Info_Pozicia_X(id)), two_decimals(scene.Info_Pozicia_Y(id)),
                           two_decimals(scene.Info_Pozicia_Z(id))};
    fields_.scale = Number_To_Text(scene.Info_Mierka(id));
    fields_.event = scene.info_udalosť(id);
    fields_.efficiency = Number_To_Text(scene.info_účinnosť(id));
    fields_.wear = Number_To_Text(scene.info_opotrebenie(id));
    changed();
}

void ObjectEditor::choose_model(int index)
{
    // Any index outside the model list becomes -1, which shows no texture.
    fields_.chosen_model = index >= 0 && index < int(fields_.models.size()) ? index : -1;
    fields_.texture_path.clear();
    // The texture is only shown; a model without one shows nothing.
    if (fields_.chosen_model >= 0 && The_Device)
        fields_.texture_path = Textures().Cesta_textury(Model_Library().ID_textury(float(fields_.chosen_model)));
    changed();
}

void ObjectEditor::add_to_scene()
{
    if (!The_Device)
        return;
    Manazer_Objektov_3D& library = Model_Library();
    Scena_3D& scene = Main_Scene();
    std::string model = fields_.chosen_model >= 0 ? library.ID_Meno_objektu(float(fields_.chosen_model)) : "";
    // With no model chosen, an empty model name is passed, along with the scene's current object
    // count; neither call refreshes the fields.
    scene.Pridaj_objekt(model, "Predmet ", scene.Pocet_objektov(), {0, 0, 0}, 0, 0, 0, 1, library);
    scene.Pridaj_vlastnosti("None", 0, 0);
}

void ObjectEditor::clear_selection()
{
    Selected_Object = -1;
    Me_Refresh_Nastavenia();
}

void ObjectEditor::delete_object()
{
    if (nothing_shown())
        return;
    // The object is marked as not existing rather than removed, and then the selection is cleared.
    Main_Scene().Nastav_existenciu(Selected_Object, kFalse);
    clear_selection();
}

void ObjectEditor::reset_scene()
{
    Main_Scene().Resetuj_Scenu();
    fields_.status.clear();
    clear_selection();
}

void ObjectEditor::save()
{
    const FileOutcome outcome = Main_Scene().Uloz_databazu_sceny(Path_To_Write(Editor_Level().scene_file));
    // Success empties the status line; either way the selection is cleared and the fields are
    // refreshed.
    fields_.status = outcome.ok ? std::string() : outcome.message;
    clear_selection();
}

void ObjectEditor::load_original()
{
    const EditorLevel& level = Editor_Level();
    // Without a device nothing is loaded and the old status stays, but the selection is still
    // cleared.
    if (The_Device) {
        const FileOutcome outcome =
            Main_Scene().Nacitaj_databazu_sceny(Path_To_Read(level.scene_file), level.scene_name, Model_Library());
        fields_.status = outcome.ok ? std::string() : outcome.message;
    }
    clear_selection();
}

void ObjectEditor::move(Axis axis, int direction)
{
    if (nothing_shown())
        return;
    // A box that does not parse is reset to "1", and changed lets the listener show the reset
    // text; nothing moves.
    const std::optional<float> step = Read_Step_Box(fields_.move_step, "1");
    if (!step) {
        changed();
        return;
    }
    Scena_3D& scene = Main_Scene();
    const float id = Selected_Object;
    Vector3 position{scene.Info_Pozicia_X(id), scene.Info_Pozicia_Y(id), scene.Info_Pozicia_Z(id)};
    float& coordinate = axis == kX ? position.x : axis == kY ? position.y : position.z;
    coordinate += direction < 0 ? -*step : *step;
    // The axis value indexes "xyz" for the message's letter. For example, x at 9999.5 with step 1
    // gives 10000.5, which is refused: the object stays put and the status line says why.
    const std::string refused = Refuse_Editor_Value(std::string("move ") + "xyz"[axis], coordinate);
    if (!refused.empty()) {
        fields_.status = refused;
        changed();
        return;
    }
    // Only an accepted position is written, followed by a full refresh of the fields.
    scene.Zmena_Pozicie(id, position);
    Me_Refresh_Nastavenia();
}

void ObjectEditor::rotate(Axis axis, int direction)
{
    if (nothing_shown())
        return;
    const std::optional<float> step = Read_Step_Box(fields_.rotation_step, "1");
    if (!step) {
        changed();
        return;
    }
    Scena_3D& scene = Main_Scene();
    const float id = Selected_Object;
    // Rotations get no limit check and no field refresh; each press adds the step to the current
    // angle or subtracts it.
    const float delta = direction < 0 ? -*step : *step;
    switch (axis) {
    case kX:
        scene.Zmena_Natocenia_X(id, scene.Info_Rotacia_X(id) + delta);
        break;
    case kY:
        scene.Zmena_Natocenia_Y(id, scene.Info_Rotacia_Y(id) + delta);
        break;
    case kZ:
        scene.Zmena_Natocenia_Z(id, scene.Info_Rotacia_Z(id) + delta);
        break;
    }
}

void ObjectEditor::scale_changed(const std::string& text)
{
    // The typed text is kept in the field even when no object is shown.
    fields_.scale = text;
    if (nothing_shown())
        return;
    const std::optional<float> scale = Read_Step_Box(fields_.scale, "1");
    if (!scale) {
        changed();
        return;
    }
    const std::string refused = Refuse_Editor_Value("scale", *scale);
    if (!refused.empty()) {
        fields_.status = refused;
        // On refusal the box goes back to the scene's current scale, so it never shows a refused
        // value.
        fields_.scale = Number_To_Text(Main_Scene().Info_Mierka(Selected_Object));
        changed();
        return;
    }
    Main_Scene().Zmena_Scale(Selected_Object, *scale);
}

void ObjectEditor::event_changed(const std::string& text)
{
    fields_.event = text;
    if (!nothing_shown())
        Main_Scene().Nastav_udalosť(Selected_Object, text);
}

void ObjectEditor::efficiency_changed(const std::string& text)
{
    fields_.efficiency = text;
    if (nothing_shown())
        return;
    // Text that does not parse is ignored and left in the box, unlike in the scale box; wear
    // behaves the same.
    if (const std::optional<float> value = Read_Number(text))
        Main_Scene().Nastav_účinnosť(Selected_Object, *value);
}

void ObjectEditor::wear_changed(const std::string& text)
{
    fields_.wear = text;
    if (nothing_shown())
        return;
    if (const std::optional<float> value = Read_Number(text))
        Main_Scene().Nastav_opotrebenie(Selected_Object, *value);
}

void ObjectEditor::render_changed(bool on)
{
    fields_.render = on;
    // Mirrors the choice into the global Object_Render through to_truth.
    Object_Render = to_truth(on);
}

ObjectEditor& Object_Editor()
{
    static ObjectEditor editor;
    return editor;
}

} // namespace blix
