// Level: the shared assets, the set-up of a level with its lights, meshes,
// models and crates, and what the players' lights do afterwards.
#include "GameFixture.h"

#include "LightSet.h"
#include "Plocha3D.h"

using namespace blix;
using namespace game_tests;

namespace {

using Level = Game;

TEST_F(Level, NamesOfALevelsFiles)
{
    EXPECT_EQ(Level_Name(2), "level02.x");
    EXPECT_EQ(Light_File_Name("level01.x"), "level01.light");
    EXPECT_EQ(Scene_File_Name("level03.x"), "level03.scena");
}

TEST_F(Level, TheSharedAssetsAreTheTenTexturesAndBothSkinnedCharacters)
{
    Load_Game_Assets();
    // By the file each name leads to: a name not found gives 0, which is a
    // texture too.
    const std::pair<const char*, const char*> textures[] = {
        {"Ziadna_textura", "nic.bmp"}, {"Hrac01", "zorvan4.bmp"}, {"Hrac02", "zorvan.bmp"}, {"A", "bonusA.bmp"},
        {"B", "bonusB.bmp"},           {"C", "bonusC.bmp"},       {"D", "bonusD.bmp"},     {"E", "bonusE.bmp"},
        {"hrac1", "blix\xC4\x8C.bmp"}, {"hrac2", "blixM.bmp"}};
    for (const auto& [name, file] : textures)
        EXPECT_EQ(fs::path(Textures().Cesta_textury(Textures().Hladaj_texturu(name))).filename(), file) << name;
    for (int q = 0; q < 2; ++q) {
        const Player& p = Players[std::size_t(q)];
        ASSERT_TRUE(p.main_model);
        EXPECT_TRUE(p.main_model->Loaded) << p.main_model->last_error();
        EXPECT_EQ(p.main_model->FramePrefix, "run");
        EXPECT_EQ(p.main_model->MD2AnimSpeed, 16000);
        EXPECT_EQ(p.main_model->Texture_ID(), Textures().Hladaj_texturu(q == 0 ? "Hrac01" : "Hrac02"));
        EXPECT_FALSE(p.weapon_loaded || p.armour_loaded);
    }
}

TEST_F(Level, SettingUpTwiceLeavesOneLevelWithItsCratesModelsAndBuiltInLights)
{
    std::vector<std::string> rows(11, std::string(15, '.'));
    rows[3] = "..#..c...c..#..";
    arena(rows);
    Load_Game_Assets();
    Setup_Level(1);
    Players[0].position = {1, 0, 1};
    Setup_Level(1);
    EXPECT_EQ(Level_Mesh().model_count(), 2);
    EXPECT_EQ(Floor_Mesh().model_count(), 1);
    EXPECT_EQ(Main_Scene().Pocet_objektov(), 2);
    EXPECT_EQ(Main_Scene().info_meno_objektu(1), Fit_Name("bedna"));
    EXPECT_EQ(Main_Scene().info_ID_Objekt(1), 0) << "the crate is model 0";
    EXPECT_EQ(Model_Library().Pocet_objektov(), 7) << "the seven models are added once";
    EXPECT_EQ(Model_Library().Meno_objektu(6), Fit_Name("BonusE"));
    EXPECT_EQ(Plocha_3D().vertex_count(), 6);
    EXPECT_EQ(Players[0].position, (Vector3{7, 0, 5}));
    EXPECT_EQ(Players[1].position, (Vector3{-7, 0, -5}));
    ASSERT_EQ(Light_Count(), 3);
    EXPECT_EQ(Light_Table()[0].name, Fit_Name("slnko"));
    EXPECT_EQ(Light_Table()[1].name, Fit_Name("Postava(0)"));
    EXPECT_EQ(Light_Table()[2].name, Fit_Name("POSTAVA02"));
    EXPECT_EQ(Light_Table()[2].diffuse.b, 1);
    // The walls went into the box database with the meshes.
    const QuarvikVector wall{-5, 0, 2}, free{-4, 0, 2};
    EXPECT_TRUE(quarvik().DatabazaBBoxuDetekcia(&wall, &Collision_Radius));
    EXPECT_FALSE(quarvik().DatabazaBBoxuDetekcia(&free, &Collision_Radius));

    // A level without a scene file starts without crates.
    fs::remove(folder / "media/Scena/level01.scena");
    Setup_Level(1);
    EXPECT_EQ(Main_Scene().Pocet_objektov(), 0);
}

TEST_F(Level, ThePlayersLightsFollowThemAndTheCameraLooksDownFromSixteen)
{
    Load_Game_Assets();
    Setup_Level(1);
    Players[0].position = {3, 0, -2};
    Players[1].position = {-4, 0, 1};
    Update_Round();
    Light red, blue;
    ASSERT_TRUE(device->get_light(1, red));
    ASSERT_TRUE(device->get_light(2, blue));
    EXPECT_EQ(red.position, (Vector3{3, 2.2f, -2}));
    EXPECT_EQ(blue.position, (Vector3{-4, 2.2f, 1}));
    EXPECT_EQ(red.diffuse.r, 1);
    EXPECT_FLOAT_EQ(Camera_Position.y, 16);
    EXPECT_NEAR(Camera_Position.x, 0, 0.51f);
    EXPECT_EQ(Camera_Pitch, 90);
    // Straight down: the arena's centre is in the middle of the screen.
    const Vector3 centre = vec3_project({0, 0, 0}, device->viewport(), device->transform(TransformKind::Projection),
                                        device->transform(TransformKind::View), matrix_identity());
    EXPECT_NEAR(centre.x, 320, 20);
    EXPECT_NEAR(centre.y, 240, 20);
}

TEST_F(Level, WithALightFileItsLightsStandAndTheAccessorsKeepTheirLights)
{
    Load_Game_Assets();
    Setup_Level(1);
    std::string name = "pochoden";
    Add_Light(name, 3, kTrue, 1, 5, 3, 5, 0, 0, 0, 0.2f, 0.2f, 0.2f, 1, 1, 0, 0, 0, 0, 6, 0, 0, 1, 0, 0, 0);
    ASSERT_TRUE(Save_Light_File((folder / "media/Light/level01.light").string()));
    Setup_Level(1);
    ASSERT_EQ(Light_Count(), 4);
    Update_Round();
    // The file numbers its lights by index, so the accessors find no
    // ("Postava(0)", 0) and keep the lights they addressed before.
    EXPECT_EQ(Light_Table()[1].number, 1);
    EXPECT_EQ(Light_Table()[1].position, (Vector3{7, 2.2f, 5}));
    EXPECT_EQ(Light_Table()[2].position, (Vector3{-7, 2.2f, -5}));
    EXPECT_EQ(Light_Table()[3].position, (Vector3{5, 3, 5}));
    EXPECT_EQ(Light_Table()[0].position, (Vector3{0, 100000, 0}));
}

// A set-up at every round: the gizmos are made again with the lights, so the
// gizmo of each light keeps the light's index.
TEST_F(Level, InEditorModeTheBuiltInLightsGetGizmosFarAboveTheArena)
{
    std::vector<std::pair<float, Vector3>> gizmos;
    light_gizmo_hooks().Resetuj_Svela = [&] { gizmos.clear(); };
    light_gizmo_hooks().pridaj_svetlo = [&](float index, const Vector3& at) { gizmos.push_back({index, at}); };
    Editor_Mode = kTrue;
    Load_Game_Assets();
    Setup_Level(1);
    Setup_Level(1);
    // A light added as the light editor adds one: its gizmo comes next.
    std::string name = "nove";
    const float added = Add_Light(name, Light_Count(), kTrue, 1, 2, 3, 2, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 5, 0,
                                  0, 1, 0, 0, 0);
    light_gizmo_hooks().pridaj_svetlo(added, {2, 3, 2});
    light_gizmo_hooks() = {};
    Editor_Mode = kFalse;
    ASSERT_EQ(float(gizmos.size()), Light_Count());
    for (std::size_t i = 0; i < gizmos.size(); ++i) {
        EXPECT_EQ(gizmos[i].first, float(i)) << "gizmo " << i;
        EXPECT_EQ(gizmos[i].second, (i < 3 ? Vector3{0, 100000, 0} : Vector3{2, 3, 2}));
    }
}

} // namespace
