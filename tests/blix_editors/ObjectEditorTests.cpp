// The object editor's controls on the headless device: the model list, add,
// delete, reset, save and reload, the move and rotation steps, scale and the
// game properties, and the "None" rule.
#include "EditorFixture.h"

#include "EditorLevel.h"
#include "EditorOverlays.h"
#include "EditorState.h"
#include "EngineAssets.h"
#include "Manazer_Objektov_3D.h"
#include "ObjectEditor.h"
#include "Scena_3D.h"
#include "SceneFile.h"

#include <cmath>
#include <memory>

namespace {

using namespace editor_tests;
using blix::Vector3;

// A flat textured square from (-0.5, 0, -0.5) to (0.5, 0, 0.5).
std::string x_square(const std::string& texture)
{
    // Returns the text of a DirectX .x mesh: four vertices, two triangles (0,1,2 and 0,2,3) and
    // one white material that names the given texture file.
    return "xof 0303txt 0032\nMesh square {\n4;\n-0.5;0;-0.5;,\n0.5;0;-0.5;,\n0.5;0;0.5;,\n-0.5;0;0.5;;\n"
           "2;\n3;0,1,2;,\n3;0,2,3;;\n"
           "MeshMaterialList { 1; 2; 0, 0;; Material { 1.0;1.0;1.0;1.0;; 0.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;;"
           " TextureFilename { \"" + texture + "\"; } } }\n}\n";
}

// Fixture for the object editor tests: it writes the textures and two square models into the media
// folders and registers them in the program's model library. It then empties the scene and the
// selection, so each test starts with two models, no instances and "None" shown.
class ObjectEditorTest : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        write_bytes(folder / "media/Maps/nic.bmp", bmp(2, 2, [](int, int) { return 0x808080u; }));
        write_bytes(folder / "media/Maps/drevo.bmp", bmp(4, 4, [](int, int) { return 0x996633u; }));
        write_bytes(folder / "media/Maps/kov.bmp", bmp(4, 4, [](int, int) { return 0x3366ffu; }));
        std::ofstream(folder / "media/models/bedna.x") << x_square("drevo.bmp");
        std::ofstream(folder / "media/models/bomba.x") << x_square("kov.bmp");
        // The program's library, new for this device.
        blix::Manazer_Objektov_3D& library = blix::Model_Library();
        library.PridajModel(blix::Media_Paths.Models + "bedna.x", "bedna");
        library.PridajModel(blix::Media_Paths.Models + "bomba.x", "bomba");
        // If a model fails to load, the library's last error is printed with the failure.
        ASSERT_EQ(library.Pocet_objektov(), 2) << library.last_error();
        blix::Editor_Level() = {};
        blix::Editor_Level().scene_file = blix::Media_Paths.Scena + "level01.scena";
        blix::Editor_Level().scene_name = "level01.scena";
        blix::Main_Scene().Resetuj_Scenu();
        blix::Selected_Object = -1;
        editor.load_models();
        editor.Me_Refresh_Nastavenia();
    }
    void TearDown() override
    {
        blix::Main_Scene().Resetuj_Scenu();
        blix::Editor_Level() = {};
        EditorFixture::TearDown();
    }
    void select(float object)
    {
        blix::Selected_Object = object;
        editor.Me_Refresh_Nastavenia();
    }
    blix::Scena_3D& scene() { return blix::Main_Scene(); }

    blix::ObjectEditor editor;
};

// Choosing a model shows the path of its texture. Index 5 is outside the two-model list and gives
// an empty path.
TEST_F(ObjectEditorTest, ModelListShowsEachModelsTexture)
{
    EXPECT_EQ(editor.fields().models,
              (std::vector<std::string>{blix::fit_text25("bedna"), blix::fit_text25("bomba")}));
    editor.choose_model(1);
    EXPECT_EQ(fs::path(editor.fields().texture_path).filename(), "kov.bmp");
    editor.choose_model(0);
    EXPECT_EQ(fs::path(editor.fields().texture_path).filename(), "drevo.bmp");
    editor.choose_model(5);
    EXPECT_EQ(editor.fields().texture_path, "");
}

TEST_F(ObjectEditorTest, AddTwiceGivesNumberedInstancesAtTheOriginUnselected)
{
    // Nothing has been chosen yet, so this add uses the library's first model, bedna.
    editor.add_to_scene();  // no model chosen: the library's first
    editor.choose_model(1);
    editor.add_to_scene();
    ASSERT_EQ(scene().Pocet_objektov(), 2.0f);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(scene().info_meno(float(i)), blix::fit_text25("Predmet "));
        EXPECT_EQ(scene().info_ID2(float(i)), float(i));
        EXPECT_EQ(scene().Info_Pozicia_X(float(i)), 0.0f);
        EXPECT_EQ(scene().Info_Mierka(float(i)), 1.0f);
        EXPECT_EQ(scene().info_udalosť(float(i)), blix::fit_text25("None"));
    }
    // The first instance, added without a choice, keeps a blank model name although its model id
    // is 0. The second instance has model id 1.
    EXPECT_EQ(scene().info_meno_objektu(0), blix::fit_text25(""));
    EXPECT_EQ(scene().info_ID_Objekt(0), 0.0f);
    EXPECT_EQ(scene().info_ID_Objekt(1), 1.0f);
    EXPECT_EQ(blix::Selected_Object, -1.0f);
    EXPECT_EQ(editor.fields().name, "None");

    select(1);
    EXPECT_EQ(editor.fields().name, "Predmet                  1");
    // Unlike the light editor, the object editor shows coordinates with two decimals.
    EXPECT_EQ(editor.fields().coordinates, (std::array<std::string, 3>{"0.00", "0.00", "0.00"}));
    EXPECT_EQ(editor.fields().scale, "1");
}

TEST_F(ObjectEditorTest, MoveRotateScaleAndProperties)
{
    editor.add_to_scene();
    select(0);
    // Traced with step 1.5: +x gives 1.5 and -z gives -1.5. "abc" resets the step box to "1" and
    // the y move does not happen, so y stays 0.
    editor.move_step_changed("1,5");
    editor.move(blix::ObjectEditor::kX, +1);
    editor.move(blix::ObjectEditor::kZ, -1);
    editor.move_step_changed("abc");
    editor.move(blix::ObjectEditor::kY, +1);
    EXPECT_EQ(editor.fields().move_step, "1");
    EXPECT_EQ(editor.fields().coordinates, (std::array<std::string, 3>{"1.50", "0.00", "-1.50"}));
    EXPECT_EQ(scene().Info_Pozicia_Y(0), 0.0f);

    // Eight steps of 45 degrees add up to 360.
    for (int i = 0; i < 8; ++i)
        editor.rotate(blix::ObjectEditor::kY, +1);
    EXPECT_EQ(scene().Info_Rotacia_Y(0), 360.0f);  // angles are not wrapped
    // A rotation step that is not a number resets the box to "1" and skips the press. Only the
    // second press turns x by -1.
    editor.rotation_step_changed("x");
    editor.rotate(blix::ObjectEditor::kX, -1);
    EXPECT_EQ(editor.fields().rotation_step, "1");
    EXPECT_EQ(scene().Info_Rotacia_X(0), 0.0f);
    editor.rotate(blix::ObjectEditor::kX, -1);
    EXPECT_EQ(scene().Info_Rotacia_X(0), -1.0f);

    // "big" resets the scale box to "1", but the instance keeps its scale of 2.5 and the status
    // stays empty.
    editor.scale_changed("2.5");
    EXPECT_EQ(scene().Info_Mierka(0), 2.5f);
    editor.scale_changed("big");
    EXPECT_EQ(editor.fields().scale, "1");
    EXPECT_EQ(scene().Info_Mierka(0), 2.5f);
    EXPECT_EQ(editor.fields().status, "");

    // A scale or move beyond +-10,000 is refused and the status line says so.
    editor.scale_changed("20000");
    EXPECT_EQ(scene().Info_Mierka(0), 2.5f);
    EXPECT_EQ(editor.fields().scale, "2.5");
    EXPECT_NE(editor.fields().status.find("scale refused"), std::string::npos) << editor.fields().status;
    for (const char* step : {"1e4", "3e38"}) {
        editor.move_step_changed(step);
        editor.move(blix::ObjectEditor::kX, +1);
        EXPECT_EQ(scene().Info_Pozicia_X(0), 1.5f) << step;
        EXPECT_NE(editor.fields().status.find("move x refused"), std::string::npos) << editor.fields().status;
    }

    editor.event_changed("BonusC");
    editor.efficiency_changed("35");
    // "7,5" reads as 7.5. "lots" is not a number, so wear keeps that 7.5.
    editor.wear_changed("7,5");
    editor.wear_changed("lots");  // not a number: nothing changes
    EXPECT_EQ(scene().info_udalosť(0), blix::fit_text25("BonusC"));
    EXPECT_EQ(scene().info_účinnosť(0), 35.0f);
    EXPECT_EQ(scene().info_opotrebenie(0), 7.5f);

    // The cached world matrix follows, so picking does too.
    const blix::Matrix& w = scene().objects()[0].world;
    EXPECT_FLOAT_EQ(w.m[3][0], 1.5f);
    EXPECT_FLOAT_EQ(w.m[3][2], -1.5f);
}

// These tests check the "None" rule: while the window shows "None", every control leaves the
// instance exactly as it was.
TEST_F(ObjectEditorTest, NothingSelectedDoesNothing)
{
    editor.add_to_scene();
    const blix::Scene_Instance before = scene().objects()[0];
    EXPECT_EQ(editor.fields().scale, "45");
    // Selected_Object names the instance, but the window shows "None" (the
    // stale selection after a save): the controls still do nothing.
    for (float selection : {-1.0f, 0.0f}) {
        blix::Selected_Object = selection;
        EXPECT_EQ(editor.fields().name, "None");
        editor.move(blix::ObjectEditor::kX, +1);
        editor.rotate(blix::ObjectEditor::kZ, +1);
        editor.scale_changed("3");
        editor.event_changed("BonusA");
        editor.efficiency_changed("50");
        editor.wear_changed("50");
        editor.delete_object();
        const blix::Scene_Instance& now = scene().objects()[0];
        EXPECT_EQ(now.position, before.position);
        EXPECT_EQ(now.rotation_z, before.rotation_z);
        EXPECT_EQ(now.scale, before.scale);
        EXPECT_EQ(now.event, before.event);
        EXPECT_EQ(now.efficiency, before.efficiency);
        EXPECT_EQ(now.wear, before.wear);
        EXPECT_EQ(now.exists, blix::kTrue);
    }
}

// Three instances are added: 0 uses bedna, and 1 and 2 use bomba. Instance 2 is moved one default
// step along +x, then instance 1 is deleted, which clears the selection.
TEST_F(ObjectEditorTest, DeleteSaveAndReloadRenumbers)
{
    editor.add_to_scene();
    editor.choose_model(1);
    editor.add_to_scene();
    editor.add_to_scene();
    select(2);
    editor.move(blix::ObjectEditor::kX, +1);
    select(1);
    editor.delete_object();
    EXPECT_EQ(blix::Selected_Object, -1.0f);
    EXPECT_EQ(editor.fields().name, "None");
    EXPECT_EQ(scene().objects()[1].exists, blix::kFalse);

    select(0);
    // Saving clears the selection and returns the window to "None". The deleted instance is left
    // out, so the file is a 4-byte header plus 2 records of 125 bytes.
    editor.save();
    EXPECT_EQ(editor.fields().status, "");
    EXPECT_EQ(blix::Selected_Object, -1.0f);
    EXPECT_EQ(editor.fields().name, "None");
    EXPECT_EQ(read_bytes(blix::Editor_Level().scene_file).size(), 4u + 2u * 125u);

    editor.reset_scene();
    EXPECT_EQ(scene().Pocet_objektov(), 0.0f);
    // After the reload, the survivors are renumbered. The former instance 2 is now instance 1,
    // with its move to x = 1 and its bomba model kept.
    editor.load_original();
    ASSERT_EQ(scene().Pocet_objektov(), 2.0f);
    EXPECT_EQ(scene().info_ID2(1), 1.0f);
    EXPECT_EQ(scene().Info_Pozicia_X(1), 1.0f);           // the former instance 2
    EXPECT_EQ(scene().info_meno_objektu(1), blix::fit_text25("bomba"));
    EXPECT_EQ(blix::Selected_Object, -1.0f);
}

TEST_F(ObjectEditorTest, SaveThatCannotBeWrittenSaysSoAndKeepsTheScene)
{
    editor.add_to_scene();
    write_bytes(folder / "blocked", {7});
    // The scene file's folder is a regular file, so the save fails. The status names the file and
    // the one instance in memory remains.
    blix::Editor_Level().scene_file = (folder / "blocked" / "level01.scena").string();
    editor.save();
    EXPECT_NE(editor.fields().status.find("level01.scena"), std::string::npos) << editor.fields().status;
    EXPECT_EQ(scene().Pocet_objektov(), 1.0f);
    // A missing file leaves the scene as it was.
    blix::Editor_Level().scene_file = (folder / "media/Scena/none.scena").string();
    blix::Editor_Level().scene_name = "none.scena";
    editor.load_original();
    EXPECT_EQ(scene().Pocet_objektov(), 1.0f);
}

} // namespace

namespace {

// The frame's editor overlays with the pointer over an instance and off it.
class ObjectOverlayTest : public ObjectEditorTest {
protected:
    // Fixture for the object overlay tests: the camera looks down from (0, 10, -10), and the
    // program's object editor starts fresh with nothing shown. Light gizmos are switched off, so
    // the read-out beside the pointer is the only text drawn.
    void SetUp() override
    {
        ObjectEditorTest::SetUp();
        look_from({0, 10, -10});
        blix::shown_object = -1;
        blix::Object_Editor() = blix::ObjectEditor();
        blix::Object_Editor().Me_Refresh_Nastavenia();
        blix::Light_Render = blix::kFalse;
        editor.add_to_scene();
        // A non-zero efficiency makes its line in the read-out show an actual value.
        blix::Main_Scene().Nastav_účinnosť(0, 35);
        const Vector3 centre = on_screen({0, 0, 0});
        // over is the screen point of the instance's centre. off, at (5, 5), hits nothing.
        over = {centre.x, centre.y};
    }
    // One frame with the pointer at `at`, right-clicked or not.
    void frame(std::pair<float, float> at, bool right_click)
    {
        device->clear_records();
        blix::Mouse_X = at.first;
        blix::Mouse_Y = at.second;
        blix::Mouse_Down = blix::to_truth(right_click);
        blix::Mouse_Button = right_click ? 2 : 0;
        blix::Editor_Overlays();
    }
    std::string window_name() { return blix::Object_Editor().fields().name; }

    std::pair<float, float> over, off{5, 5};
};

TEST_F(ObjectOverlayTest, HoverReadOutBesideThePointer)
{
    // Hovering shows three lines: event, efficiency and wear. The first starts 15 pixels right of
    // the pointer at its height, and the next lines sit 3 + 9 and 3 + 18 pixels lower.
    frame(over, false);
    EXPECT_EQ(blix::hovered_object, 0.0f);
    ASSERT_EQ(device->texts().size(), 3u);
    EXPECT_EQ(device->texts()[0].text, "Objetk : " + blix::fit_text25("None"));
    EXPECT_EQ(device->texts()[1].text, "Účinnosť : 35");
    EXPECT_EQ(device->texts()[2].text, "Opotrebenie : 0");
    const int x = int(std::nearbyint(over.first + 15)), y = int(std::nearbyint(over.second));
    EXPECT_EQ(device->texts()[0].rect.left, x);
    EXPECT_EQ(device->texts()[0].rect.top, y);
    EXPECT_EQ(device->texts()[1].rect.top, int(std::nearbyint(over.second + 3 + 9)));
    EXPECT_EQ(device->texts()[2].rect.top, int(std::nearbyint(over.second + 3 + 18)));
    // Once the pointer is off the instance, the hover clears and no text is drawn. Hovering never
    // selects anything.
    frame(off, false);
    EXPECT_EQ(blix::hovered_object, -1.0f);
    EXPECT_TRUE(device->texts().empty());
    EXPECT_EQ(blix::Selected_Object, -1.0f);
}

TEST_F(ObjectOverlayTest, RightClickSelectsAndTheStaleSelectionAfterSaveStaysOnNone)
{
    // The right click selects instance 0 and refreshes the program's editor window.
    frame(over, true);
    EXPECT_EQ(blix::Selected_Object, 0.0f);
    EXPECT_EQ(window_name(), "Predmet                  0");

    blix::Object_Editor().save();
    EXPECT_EQ(window_name(), "None");
    // The same instance again: selected, but the window is not refreshed
    // and its controls do nothing.
    frame(over, true);
    EXPECT_EQ(blix::Selected_Object, 0.0f);
    EXPECT_EQ(window_name(), "None");
    blix::Object_Editor().move(blix::ObjectEditor::kX, +1);
    EXPECT_EQ(blix::Main_Scene().Info_Pozicia_X(0), 0.0f);

    // Empty space clears the selection; then the instance shows again.
    frame(off, true);
    EXPECT_EQ(blix::Selected_Object, -1.0f);
    frame(over, true);
    EXPECT_EQ(window_name(), "Predmet                  0");
    blix::Object_Editor().move(blix::ObjectEditor::kX, +1);
    EXPECT_EQ(blix::Main_Scene().Info_Pozicia_X(0), 1.0f);
}

} // namespace
