// The light editor's controls on the headless device: each button's action on
// the light set, the gizmos and the window's fields, and the colour pick
// through the palette.
#include "EditorFixture.h"

#include "DataFolder.h"

#include "EditorLevel.h"
#include "EditorOverlays.h"
#include "EditorState.h"
#include "Help.h"
#include "LightAccessors.h"
#include "LightEditor.h"
#include "LightFile.h"
#include "LightSet.h"
#include "SceneFile.h"
#include "PalettePicker.h"
#include "editor_SVETLO.h"

#include <array>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

using namespace editor_tests;
using blix::Vector3;

// Fixture for the light editor tests: it points the level at level01.light inside the media light
// folder and puts the first player at (2, 0, -3). Each test therefore starts with lights 0 to 2
// from reset_lights, and the first light a test adds is number 3.
class LightEditorTest : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // The hooks are installed before reset_lights runs, because the tests expect the gizmo
        // list to follow every change to the light set.
        blix::Install_Light_Gizmo_Hooks();
        blix::Editor_Level() = {};
        blix::Editor_Level().light_file = blix::Media_Paths.Light + "level01.light";
        blix::Editor_Level().light_name = "level01.light";
        // first_player_position is a callable. Added lights appear one unit above it, at (2, 1,
        // -3).
        blix::Editor_Level().first_player_position = [] { return Vector3{2, 0, -3}; };
        // The level's three default lights with their gizmos, as "Reset" makes them.
        editor.reset_lights();
    }
    void TearDown() override
    {
        // The light table, the gizmos and the level are globals, so they are emptied here to keep
        // them from leaking into the next test.
        blix::Clear_Lights();
        blix::Light_Gizmos().Resetuj_Svela();
        blix::Editor_Level() = {};
        EditorFixture::TearDown();
    }
    // The window's fields change only on Me_Refresh_Nastavenia. Setting Selected_Light alone would
    // leave the window showing what it showed before.
    void select(float light)
    {
        blix::Selected_Light = light;
        editor.Me_Refresh_Nastavenia();
    }
    // at() throws on an index outside the table, which stops the test instead of reading past the
    // end.
    const blix::Light_Record& light(std::size_t i) { return blix::Light_Table().at(i); }
    const blix::Light_Gizmo& gizmo(std::size_t i) { return blix::Light_Gizmos().gizmos().at(i); }

    blix::LightEditor editor;
};

// No light is selected, so the two adds create lights 3 and 4 and leave the window on "None".
TEST_F(LightEditorTest, AddTwicePutsNumberedLightsAtTheFirstPlayersFeet)
{
    blix::Selected_Light = -1;
    editor.add_light();
    editor.add_light();
    ASSERT_EQ(blix::Light_Count(), 5.0f);
    ASSERT_EQ(blix::Light_Gizmos().count(), 5.0f);
    for (std::size_t i : {3u, 4u}) {
        // The stored name is "Osvetlenie" padded with spaces to 25 characters. The window appends
        // the light's number when it shows the name, as the next test checks.
        EXPECT_EQ(light(i).name, "Osvetlenie               ");
        EXPECT_EQ(light(i).number, float(i));
        EXPECT_EQ(light(i).position, (Vector3{2, 1, -3}));
        EXPECT_EQ(light(i).range, 5.0f);
        EXPECT_EQ(light(i).type, 1);
        EXPECT_EQ(light(i).enabled, 255);
        // The device light index equals the light's number, and the gizmo records that same
        // number.
        EXPECT_TRUE(device->light_enabled(std::uint32_t(i)));
        EXPECT_EQ(gizmo(i).light, float(i));
        EXPECT_EQ(gizmo(i).position, (Vector3{2, 1, -3}));
    }
    EXPECT_EQ(blix::Selected_Light, -1.0f);
    EXPECT_EQ(editor.fields().name, "None");
}

TEST_F(LightEditorTest, RefreshShowsTheSelectedLightAndNoneForTheSunOrNothing)
{
    editor.add_light();
    select(3);
    EXPECT_EQ(editor.fields().name, "Osvetlenie               3");
    // Number_To_Text shows whole numbers without decimals, so the light at (2, 1, -3) reads "2",
    // "1", "-3".
    EXPECT_EQ(editor.fields().coordinates, (std::array<std::string, 3>{"2", "1", "-3"}));
    // Colour 1 is far beyond the boxes' 0..0.03 scale.
    for (const auto& box : editor.fields().colours)
        EXPECT_EQ(box, (std::array<std::uint8_t, 3>{255, 255, 255}));
    // Light 3 is selected before each case, so the switch to the sun (0) or to nothing (-1) is an
    // actual change that the refresh must show as "None".
    for (float none : {0.0f, -1.0f}) {
        select(3);
        select(none);
        EXPECT_EQ(editor.fields().name, "None");
        EXPECT_EQ(editor.fields().coordinates, (std::array<std::string, 3>{"0", "0", "0"}));
    }
}

// Deleting a light does not remove its record. The record is disabled, its device light is
// switched off and its gizmo is killed.
TEST_F(LightEditorTest, DeleteThenSaveLeavesTheLightOutAndReloadRenumbers)
{
    editor.add_light();
    editor.add_light();
    editor.add_light();
    select(4);
    editor.delete_light();
    EXPECT_EQ(light(4).enabled, 0);
    EXPECT_EQ(light(4).active, blix::kFalse);
    EXPECT_FALSE(device->light_enabled(4));
    EXPECT_FALSE(gizmo(4).alive);
    // The window keeps showing the deleted light until the selection changes.
    EXPECT_EQ(editor.fields().name, "Osvetlenie               4");

    editor.save();
    EXPECT_EQ(editor.fields().status, "");
    const auto bytes = read_bytes(blix::Editor_Level().light_file);
    // Six lights exist and one is deleted, so 5 records of 118 bytes follow the 4-byte header. The
    // header reads 4.
    ASSERT_EQ(bytes.size(), 4u + 118u * 5u);
    const blix::LightFileData file = blix::parse_light_file(bytes, "level01.light");
    EXPECT_EQ(file.header, 4.0f);

    // After the reload, the five saved lights are numbered 0 to 4. The record that was light 5 is
    // now light 4, and its stored name still carries no number.
    editor.load_original();
    ASSERT_EQ(blix::Light_Count(), 5.0f);
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(light(i).number, float(i));
    EXPECT_EQ(light(4).name, "Osvetlenie               ");
    // The loader rebuilt the gizmos: the players' lights far away, the rest at their lights.
    ASSERT_EQ(blix::Light_Gizmos().count(), 5.0f);
    EXPECT_EQ(gizmo(1).position, (Vector3{0, 100000, 0}));
    EXPECT_EQ(gizmo(4).position, (Vector3{2, 1, -3}));
}

// Reset rebuilds the three defaults and removes the added light. It also re-points the players'
// light handles: Player_Light(0)'s info at light 1 and Player_Light(1)'s nastav at light 2.
TEST_F(LightEditorTest, ResetGivesTheThreeDefaultLightsAndPointsThePlayersAtThem)
{
    editor.add_light();
    // The range is changed on light 0 through the player's handle, before reset moves that handle
    // to light 1.
    blix::Player_Light(0).nastav.Nastav_Svetlo_Range(9);  // addresses light 0 until reset
    editor.reset_lights();
    ASSERT_EQ(blix::Light_Count(), 3.0f);
    ASSERT_EQ(blix::Light_Gizmos().count(), 3.0f);
    EXPECT_EQ(light(0).name, blix::fit_text25("slnko"));
    EXPECT_EQ(light(0).type, 3);
    EXPECT_EQ(light(1).name, blix::fit_text25("Postava(0)"));
    EXPECT_EQ(light(2).name, blix::fit_text25("POSTAVA02"));
    EXPECT_EQ(light(2).diffuse.r, 0.001f);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(gizmo(i).position, (Vector3{0, 100000, 0}));
    EXPECT_EQ(blix::Player_Light(0).info.selected(), 1.0f);
    EXPECT_EQ(blix::Player_Light(1).nastav.selected(), 2.0f);
}

// Each case types a step, then presses one move button. The light record, its gizmo, the device
// light and the three position boxes must all agree afterwards.
TEST_F(LightEditorTest, MoveSteps)
{
    editor.add_light();
    select(3);
    struct Case {
        const char* step;
        blix::LightEditor::Axis axis;
        int direction;
        Vector3 expected;
        const char* box_after;
        const char* status = "";
    };
    // Traced from (2, 1, -3): "1.5" on +x gives 3.5, "1,5" on -y gives -0.5, and "2" on +z gives
    // -1. "1e4" on -z would reach -10001 and "3e38" is far beyond the limit, so both leave the
    // position where it was.
    const Case cases[] = {
        {"abc", blix::LightEditor::kX, +1, {2, 1, -3}, "1"},   // not a number: reset, no move
        {"1.5", blix::LightEditor::kX, +1, {3.5f, 1, -3}, "1.5"},
        {"1,5", blix::LightEditor::kY, -1, {3.5f, -0.5f, -3}, "1,5"},
        {"2", blix::LightEditor::kZ, +1, {3.5f, -0.5f, -1}, "2"},
        // Beyond +-10,000: refused, said on the status line.
        {"1e4", blix::LightEditor::kZ, -1, {3.5f, -0.5f, -1}, "1e4", "move z refused"},
        {"3e38", blix::LightEditor::kY, +1, {3.5f, -0.5f, -1}, "3e38", "move y refused"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        editor.move_step_changed(c.step);
        editor.move(c.axis, c.direction);
        // A valid step stays in the box as it was typed. Text that is not a number is replaced by
        // "1".
        EXPECT_EQ(editor.fields().move_step, c.box_after);
        if (*c.status)
            EXPECT_NE(editor.fields().status.find(c.status), std::string::npos) << editor.fields().status;
        else
            EXPECT_EQ(editor.fields().status, "");
        EXPECT_EQ(light(3).position, c.expected);
        EXPECT_EQ(gizmo(3).position, c.expected);
        blix::Light lit;
        ASSERT_TRUE(device->get_light(3, lit));
        EXPECT_EQ(lit.position, c.expected);
        // The position boxes follow the light.
        const std::array<std::string, 3> boxes{blix::Number_To_Text(c.expected.x), blix::Number_To_Text(c.expected.y),
                                               blix::Number_To_Text(c.expected.z)};
        EXPECT_EQ(editor.fields().coordinates, boxes);
    }

    // Nothing shown: the buttons do nothing.
    select(-1);
    editor.move(blix::LightEditor::kX, +1);
    editor.delete_light();
    EXPECT_EQ(light(3).position, (Vector3{3.5f, -0.5f, -1}));
    EXPECT_EQ(light(3).active, blix::kTrue);
}

// "2,5" reads as 2.5. "abc" resets the box to "0.1" and leaves the range unchanged.
TEST_F(LightEditorTest, RangeBoxSetsTheAddressedLightOrResetsItself)
{
    editor.add_light();
    select(3);
    editor.range_changed("2,5");
    EXPECT_EQ(light(3).range, 2.5f);
    editor.range_changed("abc");
    EXPECT_EQ(editor.fields().range, "0.1");
    EXPECT_EQ(light(3).range, 2.5f);
    // It acts even while "None" is shown, on the light the editor addressed last.
    select(-1);
    editor.range_changed("7");
    EXPECT_EQ(light(3).range, 7.0f);
}

// The picture is a 4 × 3 RGBA image of zeros with one pixel changed. Its byte offset is (y × width
// + x) × 4 = (2 × 4 + 3) × 4 = 44.
TEST_F(LightEditorTest, ColourPickThroughThePalette)
{
    editor.add_light();
    select(3);
    blix::PalettePicker palette;
    blix::assets::RgbaImage picture{4, 3, std::vector<std::uint8_t>(4 * 3 * 4, 0)};
    const std::size_t at = (2 * 4 + 3) * 4;  // pixel (3, 2)
    picture.pixels[at] = 255;
    picture.pixels[at + 1] = 128;
    palette.set_picture(picture);

    // Hovering picks the swatch colour, and take() publishes it as red + green × 256: 255 + 128 ×
    // 256 = 33023.
    palette.hover(3, 2);
    palette.hover(9, 9);  // off the picture: the swatch keeps its colour
    palette.take();
    EXPECT_EQ(blix::palette_colour, 255 + 128 * 256);
    // The picked colour fills all three colour boxes with its bytes. Each light channel becomes
    // byte / 255 × 0.025, so red is 0.025, green is about 0.01255 and blue is 0.
    editor.colour_picked(blix::palette_colour);
    for (const auto& box : editor.fields().colours)
        EXPECT_EQ(box, (std::array<std::uint8_t, 3>{255, 128, 0}));
    for (const blix::ColorValue& c : {light(3).ambient, light(3).diffuse, light(3).specular}) {
        EXPECT_FLOAT_EQ(c.r, 0.025f);
        EXPECT_FLOAT_EQ(c.g, 0.025f * 128 / 255);
        EXPECT_EQ(c.b, 0.0f);
    }
    blix::Light lit;
    ASSERT_TRUE(device->get_light(3, lit));
    EXPECT_FLOAT_EQ(lit.diffuse.r, 0.025f);
    // The boxes show the light again on the 0.03 scale (0.025 as a 32-bit
    // float lies a hair above 0.025, so 212.5 rounds up).
    editor.Me_Refresh_Nastavenia();
    EXPECT_EQ(editor.fields().colours[1][0], 213);

    // Cancel: neither the boxes nor the light change.
    palette.hover(0, 0);
    // Cancel publishes -1. colour_picked ignores -1, so neither the boxes nor the light change.
    palette.cancel();
    EXPECT_EQ(blix::palette_colour, -1);
    const auto boxes = editor.fields().colours;
    editor.colour_picked(blix::palette_colour);
    EXPECT_EQ(editor.fields().colours, boxes);
    EXPECT_FLOAT_EQ(light(3).ambient.r, 0.025f);
}

TEST_F(LightEditorTest, ReloadLeavesOutALightWithANaNColourAndSaysSoInTheStatusLine)
{
    editor.add_light();
    editor.save();
    std::vector<std::uint8_t> bytes = read_bytes(blix::Editor_Level().light_file);
    // Three default lights plus the one added gives 4 records.
    ASSERT_EQ(bytes.size(), 4u + 118u * 4u);
    const float nan = std::nanf("");
    std::memcpy(bytes.data() + 4 + 118 * 3 + 66, &nan, 4);  // the added light's diffuse red
    write_bytes(blix::Editor_Level().light_file, bytes);
    // The loader drops the record with a NaN colour, so only the three defaults remain. The status
    // line says how many of the file's records were left out.
    editor.load_original();
    EXPECT_EQ(blix::Light_Count(), 3.0f);
    const std::string status = editor.fields().status;
    EXPECT_NE(status.find("level01.light: 1 of 4 records left out"), std::string::npos) << status;
    // The notice fits on one status line.
    EXPECT_EQ(status.find('\n'), std::string::npos) << status;
}

// An infinite colour is left out the same way. Here the file is loaded by Load_Light_File outside
// any editor, and the notice waits until Show_Left_Out_Notices hands it to the program's
// Light_Editor().
TEST_F(LightEditorTest, ALevelWhoseLightFileLeavesALightOutSaysSoWhenTheEditorsOpen)
{
    editor.add_light();
    editor.save();
    std::vector<std::uint8_t> bytes = read_bytes(blix::Editor_Level().light_file);
    const float inf = std::numeric_limits<float>::infinity();
    std::memcpy(bytes.data() + 4 + 118 * 3 + 66, &inf, 4);
    write_bytes(blix::Editor_Level().light_file, bytes);
    // As the level set-up loads it, before the editors are shown.
    blix::Load_Light_File(blix::Editor_Level().light_file, "level01.light");
    // The program's own editor, the one its window shows.
    blix::LightEditor& shown = blix::Light_Editor();
    blix::Show_Left_Out_Notices();
    const std::string status = shown.fields().status;
    EXPECT_NE(status.find("level01.light: 1 of 4 records left out"), std::string::npos) << status;
    // The status is cleared first, so the second call would visibly set it again if the notice
    // were repeated.
    shown.show_status("");
    blix::Show_Left_Out_Notices();
    EXPECT_EQ(shown.fields().status, "") << "each notice is told once";
}

// "blocked" is a regular file, so a path that runs through it cannot be written.
TEST_F(LightEditorTest, SaveThatCannotBeWrittenSaysSoInOneLineAndLosesNothing)
{
    // A light folder that is a plain file: nothing can be created in it.
    const std::string good = blix::Editor_Level().light_file;
    write_bytes(folder / "blocked", {1, 2, 3});
    blix::Editor_Level().light_file = (folder / "blocked" / "level01.light").string();
    editor.add_light();
    editor.save();
    const std::string status = editor.fields().status;
    // The failure is reported in one line that names the light file, the blocking file keeps its
    // three bytes, and the four lights in memory remain.
    EXPECT_NE(status.find("level01.light"), std::string::npos) << status;
    EXPECT_EQ(status.find('\n'), std::string::npos) << status;
    EXPECT_EQ(read_bytes(folder / "blocked"), (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(blix::Light_Count(), 4.0f);

    blix::Editor_Level().light_file = good;
    // The same editor then saves to the good path with an empty status, and all four records are
    // written.
    editor.save();
    EXPECT_EQ(editor.fields().status, "");
    EXPECT_EQ(read_bytes(good).size(), 4u + 4u * 118u);
}

TEST_F(LightEditorTest, ReadOnlyInstallSavesIntoTheDataFolderAndReadsItBack)
{
    // The program folder cannot be written: saves go below the user's data
    // folder, the installed file is left as it was, and reloading finds the copy.
    const std::string data = (folder / "user").string() + "/";
    // Set_Data_Folders takes the program folder and the user's data folder. Saves then go to the
    // data folder plus "media/Light/level01.light", and the level's own light_file is never
    // created.
    blix::Set_Data_Folders(folder.string(), data);
    editor.add_light();
    editor.save();
    EXPECT_EQ(editor.fields().status, "");
    EXPECT_FALSE(fs::exists(blix::Editor_Level().light_file));
    EXPECT_EQ(read_bytes(data + "media/Light/level01.light").size(), 4u + 4u * 118u);

    // reset_lights brings the count back to 3 first, so the 4 lights after load_original must come
    // from the copy in the data folder.
    editor.reset_lights();
    editor.load_original();
    EXPECT_EQ(editor.fields().status, "");
    EXPECT_EQ(blix::Light_Count(), 4.0f);
    // The folders are cleared at the end, so later tests use the default paths.
    blix::Set_Data_Folders("", "");
}

} // namespace

namespace {

// Fixture for the overlay tests: each call to frame() is one frame of the editor overlays. It
// clears the device records, sets the mouse globals and maps a right click to Mouse_Down true with
// button 2.
class LightOverlayTest : public LightEditorTest {
protected:
    void frame(const Vector3& pointer, bool right_click)
    {
        device->clear_records();
        blix::Mouse_X = pointer.x;
        blix::Mouse_Y = pointer.y;
        blix::Mouse_Down = blix::to_truth(right_click);
        blix::Mouse_Button = right_click ? 2 : 0;
        blix::Editor_Overlays();
    }
};

// Two editors share the one light set: the test's own editor adds light 3, and the program's
// Light_Editor() adds light 4. Light 4 is then moved 40 units along x, to (40, 1, 0).
TEST_F(LightOverlayTest, RightClickOnAGizmoSelectsItsLightAndCullsFarLights)
{
    blix::shown_light = -1;
    blix::Light_Editor() = blix::LightEditor();
    blix::Editor_Level().first_player_position = [] { return Vector3{0, 0, 0}; };
    look_from({0, 0, -10});
    editor.add_light();                              // light 3 at (0, 1, 0)
    blix::Light_Editor().add_light();                // light 4, moved far away below
    select(4);
    editor.move_step_changed("40");
    editor.move(blix::LightEditor::kX, +1);
    select(-1);
    const Vector3 over = on_screen({0, 1, 0});

    // Hovering without a click labels light 3 and leaves the selection alone. Light 4, 40 units
    // from the player at the origin, has its device light switched off, while light 3 stays on.
    frame(over, false);
    EXPECT_EQ(blix::Selected_Light, -1.0f);
    ASSERT_EQ(device->texts().size(), 1u);
    EXPECT_EQ(device->texts()[0].text, " Svetlo ID : 3");
    EXPECT_FALSE(device->light_enabled(4));          // 40 units from the player
    EXPECT_TRUE(device->light_enabled(3));

    // The right click selects light 3, and the program's editor shows it straight away.
    frame(over, true);
    EXPECT_EQ(blix::Selected_Light, 3.0f);
    EXPECT_EQ(blix::Light_Editor().fields().name, "Osvetlenie               3");
    // A right click on empty space clears the selection, and the window returns to "None".
    frame({5, 5, 0}, true);
    EXPECT_EQ(blix::Selected_Light, -1.0f);
    EXPECT_EQ(blix::Light_Editor().fields().name, "None");

    // "Render" off: no gizmos, no picking.
    blix::Light_Editor().render_changed(false);
    frame(over, true);
    EXPECT_EQ(blix::Selected_Light, -1.0f);
    EXPECT_TRUE(device->draws().empty());
    // Rendering is switched back on because Light_Editor() is program-wide state.
    blix::Light_Editor().render_changed(true);
}

} // namespace
