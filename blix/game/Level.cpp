/*
 * Builds and tears down the arenas. The shared textures and characters are loaded once per run.
 * Before each round, the level is cleared, then the camera, three built-in lights and the level's
 * light file, the floor and wall meshes, the models and the scene's crates are set up. Setup_Level
 * and Load_Game_Assets both begin by sizing the collision stores and calling Release_Level, so
 * earlier meshes, lights and flames do not mix into the new level. The light and scene file names
 * are derived from the level file's name.
 */
#include "Level.h"

#include "BlastFlames.h"
#include "DataFolder.h"
#include "EngineAssets.h"
#include "FrontEndScreens.h"
#include "GameRules.h"
#include "GameWorld.h"
#include "Help.h"
#include "Inicializacia.h"
#include "LightAccessors.h"
#include "LightSet.h"
#include "Plocha3D.h"
#include "QuarvikLibrary.h"
#include "Scena_3D.h"

namespace blix {

namespace {

struct TextureEntry {
    const char* file;
    const char* name;
};

// Each file is loaded from the maps folder under the name beside it; the character skins are
// picked by these names.
constexpr TextureEntry kTextures[] = {
    {"nic.bmp", "Ziadna_textura"}, {"zorvan4.bmp", "Hrac01"}, {"zorvan.bmp", "Hrac02"},
    {"bonusA.bmp", "A"},           {"bonusB.bmp", "B"},       {"bonusC.bmp", "C"},
    {"bonusD.bmp", "D"},           {"bonusE.bmp", "E"},       {"blix\xC4\x8C.bmp", "hrac1"},
    {"blixM.bmp", "hrac2"},
};

struct ModelEntry {
    const char* file;
    const char* name;
};

constexpr ModelEntry kModels[] = {
    {"00krabica.X", "bedna"},   {"00bomba.X", "bomba"},     {"00bonusA.X", "BonusA"}, {"00bonusB.X", "BonusB"},
    {"00bonusC.X", "BonusC"},   {"00bonusD.X", "BonusD"},   {"00bonusE.X", "BonusE"},
};

// Sets the vertex and box database sizes through the library's setters, skipping any setter the
// library does not export; this runs before the wall mesh adds its boxes.
void size_collision_stores()
{
    const QuarvikLibrary& q = quarvik();
    const float triangles = 2, boxes = 1500;
    if (q.DatabazaVertexovSET)
        q.DatabazaVertexovSET(&triangles);
    if (q.DatabazaBBoxuSET)
        q.DatabazaBBoxuSET(&boxes);
}

void load_character(Player& player, const char* skin, const std::string& prefix)
{
    // Replaces any earlier model; both characters load one MD2 file and differ only by their skin
    // texture.
    player.main_model = std::make_unique<MD2_Load>(device(), Textures());
    player.main_model->LoadMD2(Media_Paths.MD2 + "Bomber01.md2");
    player.main_model->NastavMD2Texturu(skin);
    player.main_model->FramePrefix = prefix;
    player.main_model->MD2AnimSpeed = 16000;
    player.main_loaded = true;
    player.weapon_loaded = player.armour_loaded = false;
}

// The single dir value fills all three direction components, and r, g, b are passed as each of the
// light's three colour sets.
void add_built_in_light(const char* name, std::int32_t type, float dir, float r, float g, float b, float range,
                        float a0, float a1, float a2)
{
    std::string fitted = name;
    const float index = Add_Light(fitted, 0, kTrue, type, 0, 100000, 0, dir, dir, dir, r, g, b, r, g, b, r, g, b,
                                  range, 0, 0, a0, a1, a2, 0);
    // In editor mode, each light also gets a gizmo through the hook when it is set, keeping the
    // gizmo and light indices in step.
    if (Editor_Mode != kFalse && light_gizmo_hooks().pridaj_svetlo)
        light_gizmo_hooks().pridaj_svetlo(index, {0, 100000, 0});
}

// The models are added once: the library is never emptied and lookups find
// the first copies, so adding them again at every round would only load the
// same files again and grow the library towards its 255-model limit.
void add_models()
{
    Manazer_Objektov_3D& library = Model_Library();
    // Adds a model only when looking up its name does not give that name back, so a later round
    // loads nothing twice.
    for (const ModelEntry& m : kModels)
        if (library.Meno_objektu(library.Hladaj_model(Fit_Name(m.name))) != Fit_Name(m.name))
            library.PridajModel(Media_Paths.Models + m.file, m.name);
}

} // namespace

std::string Level_Name(int level)
{
    // Example: 0 or 5 becomes 1, giving "level01.x".
    if (level < 1 || level > 3)
        level = 1;
    return "level0" + std::to_string(level) + ".x";
}

std::string Light_File_Name(const std::string& level_name)
{
    // Drops the last character and appends: "level01.x" gives "level01.light", and an empty name
    // gives just "light".
    return level_name.substr(0, level_name.empty() ? 0 : level_name.size() - 1) + "light";
}

std::string Scene_File_Name(const std::string& level_name)
{
    return level_name.substr(0, level_name.empty() ? 0 : level_name.size() - 1) + "scena";
}

void Load_Game_Assets()
{
    size_collision_stores();
    Release_Level();
    Manazer_Objektov_2D& overlays = Overlays();
    overlays.Reset_2D();
    // The loading picture gets a frame of its own before the texture and character loads, so it is
    // on screen while they run.
    overlays.Pridaj_plochu2D(0, 0, Screen_Width, Screen_Height, true, Media_Paths.Plocha + "Nahravam.bmp", "");
    Begin_Frame();
    overlays.Render2D();
    End_Frame();
    Manazer_Textur& textures = Textures();
    for (const TextureEntry& t : kTextures)
        textures.Nacitaj_texturu(Media_Paths.Maps + t.file, t.name);
    load_character(Players[0], "Hrac01", Anim_Prefix[0]);
    load_character(Players[1], "Hrac02", Anim_Prefix[1]);
}

void Show_Intro() { Show_Intro_Screen(); }

void Show_Authors() { Show_Authors_Screen(); }

void Release_Level()
{
    // The editor's gizmos go with the lights, or their indices drift apart.
    Clear_Lights();
    if (light_gizmo_hooks().Resetuj_Svela)
        light_gizmo_hooks().Resetuj_Svela();
    Level_Mesh().Uvolni_pamet_FileX();
    Bomb_Scene().Resetuj_Scenu();
    Floor_Mesh().Uvolni_pamet_FileX();
    Overlays().Reset_2D();
    Plocha_3D().Reset_3D();
    Clear_Blast_Flames();
}

void Release_Game_Assets()
{
    if (!The_Device)
        return;
    Level_Mesh().Uvolni_pamet_FileX();
    for (Player& p : Players) {
        p.main_model.reset();
        p.main_loaded = false;
    }
}

void Setup_Level(int level)
{
    const std::string level_name = Level_Name(level);
    size_collision_stores();
    Release_Level();
    // Bombs of an earlier round go with its bomb scene.
    Bombs = {};

    // The camera is reset here; Place_Camera_And_Lights sets its own view once the round runs.
    Camera_Position = {0, 0, 0};
    Camera_Yaw = 0;
    Camera_Pitch = 57;
    Update_Camera(kFalse, kFalse, kFalse);

    add_built_in_light("slnko", 3, -1, 0.01f, 0.01f, 0.01f, 0, 0, 0, 0);
    add_built_in_light("Postava(0)", 1, 0, 1, 0, 0, 5, 0.000005f, 0.00005f, 0.0005f);
    add_built_in_light("POSTAVA02", 1, 0, 0, 0, 1, 5, 0.000005f, 0.00005f, 0.0005f);

    Plocha_3D().NewPridajTrojuholnik2(50, 50, "light.dds", 0.4f);

    const std::string light_name = Light_File_Name(level_name);
    Load_Light_File(Path_To_Read(Media_Paths.Light + light_name), light_name);
    const char* player_lights[2] = {"Postava(0)", "POSTAVA02"};
    for (int q = 0; q < 2; ++q) {
        std::string name = player_lights[q];
        // The player lights are looked up by name only after the light file has loaded, which
        // binds each player's light setters to its entry.
        Player_Light(q).nastav.Nastav_Nastav_Svetlo(name, 0);
        Player_Light(q).info.Info_Nastav_Svetlo(name, 0);
    }

    Begin_Frame();
    End_Frame();

    Floor_Mesh().Load(Media_Paths.FileX + "Plane.x", false);
    // Only the wall mesh is loaded with boxes; the floor gets none.
    Level_Mesh().Load(Media_Paths.FileX + level_name, true);

    // Player 0 starts at 7, 5 and player 1 at the mirrored cell -7, -5, both at heading 0.
    const Vector3 starts[2] = {{7, 0, 5}, {-7, 0, -5}};
    for (int q = 0; q < 2; ++q) {
        Player& p = Players[static_cast<std::size_t>(q)];
        p.pitch = p.heading = 0;
        p.position = starts[q];
    }

    add_models();

    // A level without a scene file starts without crates, not with the last
    // level's leftovers.
    Main_Scene().Resetuj_Scenu();
    const std::string scene_name = Scene_File_Name(level_name);
    Main_Scene().Nacitaj_databazu_sceny(Path_To_Read(Media_Paths.Scena + scene_name), scene_name, Model_Library());
}

} // namespace blix
