/*
 * Loads the showcase's shared media once, in the constructor: three models into the model library,
 * the floor and arena meshes, and the MD2 character with its texture. A failed load is recorded as
 * one line in problems_ and the loading goes on, so scenes still get whatever did load.
 * reset_arena configures the collision library, reloads the arena mesh and rereads the main
 * scene's database. Calling it again brings arena 1 back to that state. The free functions set
 * global camera state and the device's lights for whichever scene is entering.
 */
#include "ShowcaseWorld.h"

#include "EngineAssets.h"
#include "Help.h"
#include "Inicializacia.h"
#include "QuarvikLibrary.h"
#include "Scena_3D.h"
#include "view_frustum.h"

namespace blix {

ShowcaseWorld::ShowcaseWorld()
{
    Device& d = device();
    Manazer_Textur& textures = Textures();
    models_ = std::make_unique<Manazer_Objektov_3D>(d, textures, Media_Paths.Maps);
    // Each pair is a file under Media_Paths.Models and the name it is added under; "policko" is
    // the name the hex field's tiles use.
    const char* files[3][2] = {{"00krabica.X", "bedna"}, {"00bomba.X", "bomba"}, {"00policko.X", "policko"}};
    for (const auto& f : files) {
        models_->PridajModel(Media_Paths.Models + f[0], f[1]);
        // The error is read after every add, so one bad model is noted and the remaining ones are
        // still tried.
        if (!models_->last_error().empty())
            note(models_->last_error());
    }
    arena_ = std::make_unique<FileX_Load>(d, textures, Media_Paths.Maps);
    floor_ = std::make_unique<FileX_Load>(d, textures, Media_Paths.Maps);
    if (!floor_->Load(Media_Paths.FileX + "Plane.x", false))
        note(floor_->last_error());
    character_ = std::make_unique<MD2_Load>(d, textures);
    if (!character_->LoadMD2(Media_Paths.MD2 + "Bomber01.md2"))
        note(character_->last_error());
    textures.Nacitaj_texturu(Media_Paths.Maps + "zorvan4.bmp", "Hrac01");
    character_->NastavMD2Texturu("Hrac01");
    character_->MD2AnimSpeed = 16000;
    // reset_arena uses arena_ and models_, so it can only run after both are made above.
    reset_arena();
}

void ShowcaseWorld::note(const std::string& problem)
{
    // Empty text adds nothing, so callers pass last_error without checking it; each problem ends
    // in a newline, one line per problem.
    if (!problem.empty())
        problems_ += problem + "\n";
}

void ShowcaseWorld::reset_arena()
{
    const float boxes = 1500, triangles = 2;
    // Each setter takes a pointer to a float and may be absent from the loaded library, in which
    // case it is skipped.
    if (quarvik().DatabazaBBoxuSET)
        quarvik().DatabazaBBoxuSET(&boxes);
    if (quarvik().DatabazaVertexovSET)
        quarvik().DatabazaVertexovSET(&triangles);
    arena_->Uvolni_pamet_FileX();
    if (!arena_->Load(Media_Paths.FileX + "level01.x", true))
        note(arena_->last_error());
    // The scene database is read with models_, so its objects use the models added in the
    // constructor; failure comes back as a message, not an exception.
    const FileOutcome loaded =
        Main_Scene().Nacitaj_databazu_sceny(Media_Paths.Scena + "level01.scena", "level01.scena", *models_);
    if (!loaded.ok)
        note(loaded.message);
}

void ShowcaseWorld::draw_arena()
{
    floor_->Render_D3DXMesh(fill_mode::kSolid, true, false, false);
    arena_->Render_D3DXMesh(fill_mode::kSolid, true, false, false);
}

void ShowcaseWorld::draw_character(const Vector3& position, float heading, bool running)
{
    // The figure faces +x; the origin sits 0.475 above its feet at scale 0.027.
    character_->FramePrefix = running ? "run" : "stand";
    // The feet position is lifted by 0.475 for the model's origin and the heading is passed
    // negated. For example, position (1, 0, 2) with heading 90 gives a transform at (1, 0.475, 2)
    // with -90 as the second angle.
    Set_World_Transform({position.x, position.y + 0.475f, position.z}, 0, -heading, 0, 0.027f);
    character_->render(nullptr, nullptr, 0, 0, 0, 0, 0, false);
    // Reset after rendering so later drawing is not placed by the character's transform.
    Reset_World();
}

void Place_Camera(const Vector3& position, float yaw, float pitch)
{
    Camera_Position = position;
    Camera_Yaw = yaw;
    Camera_Pitch = pitch;
    // Velocity is cleared so motion left over from the previous scene does not carry on from the
    // new pose.
    Camera_Velocity = {0, 0, 0};
    Update_Camera(kFalse, kFalse, kFalse);
}

void Showcase_Lights()
{
    Device& d = device();
    Light sun;
    sun.type = LightType::Directional;
    sun.diffuse = {0.9f, 0.9f, 0.85f, 1};
    sun.direction = vec3_normalize({-0.4f, -1.0f, 0.5f});
    d.set_light(0, sun);
    d.enable_light(0, true);
    // Light 0 is the sun, so only lights from 1 upward are switched off; lights left on by other
    // code would otherwise add to it.
    for (std::uint32_t i = 1; i < d.light_count(); ++i)
        d.enable_light(i, false);
    Set_Ambient(140, 140, 140);
}

} // namespace blix
