/*
 * Keeps a scene's instances in a vector addressed by float IDs; to_index and at turn each ID into
 * an index, and an ID out of range gives a neutral answer. Calls that move, turn or scale an
 * instance rebuild its cached world matrix, which bumps look_version_; calls that change what the
 * box query sees bump version_. Detekcia_B_Boxu rebuilds SceneBoxes when they are stale.
 * draw_batch remakes its MeshBatch when the look, the library, the library's generation or the
 * device has changed. Box queries find nothing until render has run with Render_objekt true,
 * because render sets rendered_.
 */
#include "Scena_3D.h"

#include "Help.h"
#include "Inicializacia.h"
#include "Manazer_Objektov_3D.h"
#include "view_frustum.h"

#include <cmath>

namespace blix {

namespace {

// Whole-number index from a float: nearest, ties to even; -1 for NaN and
// values out of any range.
long to_index(float ID)
{
    // nearbyint uses the current rounding mode, by default nearest with ties to even, so 2.5 gives
    // 2 and 3.5 gives 4.
    const float r = std::nearbyint(ID);
    // The range test is negated so that NaN, which fails every comparison, also gives -1.
    // 2147483648 is 2^31, which keeps the result inside a 32-bit long. -0.4 rounds to -0, passes
    // the test and gives index 0.
    if (!(r >= 0.0f && r < 2147483648.0f))
        return -1;
    return long(r);
}

} // namespace

Scene_Instance* Scena_3D::at(float ID)
{
    const long i = to_index(ID);
    // i >= 0 is tested first, so the cast to size_t never sees -1.
    return i >= 0 && std::size_t(i) < objects_.size() ? &objects_[std::size_t(i)] : nullptr;
}

const Scene_Instance* Scena_3D::at(float ID) const
{
    const long i = to_index(ID);
    return i >= 0 && std::size_t(i) < objects_.size() ? &objects_[std::size_t(i)] : nullptr;
}

void Scena_3D::rebuild_world(Scene_Instance& o)
{
    // Any change to the world matrix changes the look, so the cached batch is remade on the next
    // draw.
    ++look_version_;
    // Built through the device when there is one, so the device keeps it as
    // its world transform, as a fresh draw would.
    Set_World_Transform(o.position, o.rotation_x, o.rotation_y, o.rotation_z, o.scale);
    // Without a device, the same placement is built directly, with the stored degrees converted to
    // radians.
    if (The_Device)
        o.world = The_Device->transform(TransformKind::World);
    else
        o.world = Build_World_Matrix(o.position.x, o.position.y, o.position.z, o.rotation_x * kDegreesToRadians,
                                     o.rotation_y * kDegreesToRadians, o.rotation_z * kDegreesToRadians, o.scale);
}

void Scena_3D::Pridaj_objekt(std::string& Meno_modelu, const std::string& Meno_objektu, float ID2,
                             const Vector3& pozicia, float otocenie_X, float otocenie_Y, float otocenie_Z,
                             float l_Scale, Manazer_Objektov_3D& Zoznam)
{
    // The caller's string is replaced with its fitted form, so the caller sees exactly the name
    // stored in model_name.
    Meno_modelu = Fit_Name(Meno_modelu);
    Scene_Instance o;
    o.name = Fit_Name(Meno_objektu);
    o.model_name = Meno_modelu;
    o.model_id = Zoznam.Hladaj_model(Meno_modelu);
    o.id2 = ID2;
    // Both flags start true, so a new instance takes part in drawing and in box queries, which
    // require render_flag to be exactly kTrue.
    o.spare_flag = kTrue;
    o.render_flag = kTrue;
    o.position = pozicia;
    o.rotation_x = otocenie_X;
    o.rotation_y = otocenie_Y;
    o.rotation_z = otocenie_Z;
    o.scale = l_Scale;
    o.library = &Zoznam;
    o.exists = kTrue;
    // The world matrix is built before the record is moved into the vector, so the stored record
    // already carries it.
    rebuild_world(o);
    objects_.push_back(std::move(o));
    ++version_;
}

void Scena_3D::Pridaj_vlastnosti(const std::string& udaj1, float udaj2, float udaj3)
{
    // This applies to the last record, so it must follow the Pridaj_objekt it belongs to, as the
    // loader does.
    if (objects_.empty())
        return;
    Scene_Instance& o = objects_.back();
    o.event = Fit_Name(udaj1);
    o.efficiency = udaj2;
    o.wear = udaj3;
}

void Scena_3D::Nastav_udalosť(float ID, const std::string& udaj)
{
    // Event, efficiency and wear affect neither drawing nor boxes, so these setters bump no
    // version.
    if (Scene_Instance* o = at(ID))
        o->event = Fit_Name(udaj);
}

void Scena_3D::Nastav_účinnosť(float ID, float udaj)
{
    if (Scene_Instance* o = at(ID))
        o->efficiency = udaj;
}

void Scena_3D::Nastav_opotrebenie(float ID, float udaj)
{
    if (Scene_Instance* o = at(ID))
        o->wear = udaj;
}

void Scena_3D::Nastav_existenciu(float ID, Truth existencia)
{
    if (Scene_Instance* o = at(ID)) {
        // Existence changes both the drawn set and the box set, so both counters move.
        o->exists = existencia;
        ++version_;
        ++look_version_;
    }
}

void Scena_3D::Zmena_Pozicie(float ID_Objektu, const Vector3& NEW_pozicia)
{
    if (Scene_Instance* o = at(ID_Objektu)) {
        o->position = NEW_pozicia;
        rebuild_world(*o);
        // Position and scale move the instance's box, so version_ is bumped as well.
        ++version_;
    }
}

void Scena_3D::Zmena_Natocenia_X(float ID_Objektu, float Novy_uhol)
{
    if (Scene_Instance* o = at(ID_Objektu)) {
        // Rotation leaves version_ alone because the box query uses unrotated model boxes; only
        // the look changes, through rebuild_world.
        o->rotation_x = Novy_uhol;
        rebuild_world(*o);
    }
}

void Scena_3D::Zmena_Natocenia_Y(float ID_Objektu, float Novy_uhol)
{
    if (Scene_Instance* o = at(ID_Objektu)) {
        o->rotation_y = Novy_uhol;
        rebuild_world(*o);
    }
}

void Scena_3D::Zmena_Natocenia_Z(float ID_Objektu, float Novy_uhol)
{
    if (Scene_Instance* o = at(ID_Objektu)) {
        o->rotation_z = Novy_uhol;
        rebuild_world(*o);
    }
}

void Scena_3D::Zmena_Scale(float ID_Objektu, float Nova_mierka)
{
    if (Scene_Instance* o = at(ID_Objektu)) {
        o->scale = Nova_mierka;
        rebuild_world(*o);
        ++version_;
    }
}

std::string Scena_3D::info_meno(float ID) const
{
    const Scene_Instance* o = at(ID);
    return o ? o->name : std::string();
}

std::string Scena_3D::info_meno_objektu(float ID) const
{
    const Scene_Instance* o = at(ID);
    return o ? o->model_name : std::string();
}

float Scena_3D::info_ID_Objekt(float ID) const
{
    const Scene_Instance* o = at(ID);
    return o ? o->model_id : 0.0f;
}

float Scena_3D::info_ID2(float ID) const
{
    const Scene_Instance* o = at(ID);
    return o ? o->id2 : 0.0f;
}

std::string Scena_3D::info_udalosť(float ID) const
{
    const Scene_Instance* o = at(ID);
    return o ? o->event : std::string();
}

float Scena_3D::info_účinnosť(float ID) const
{
    const Scene_Instance* o = at(ID);
    return o ? o->efficiency : 0.0f;
}

float Scena_3D::info_opotrebenie(float ID) const
{
    const Scene_Instance* o = at(ID);
    return o ? o->wear : 0.0f;
}

float Scena_3D::Info_Pozicia_X(float ID) const
{
    const Scene_Instance* o = at(ID);
    return o ? o->position.x : 0.0f;
}

float Scena_3D::Info_Pozicia_Y(float ID) const
{
    const Scene_Instance* o = at(ID);
    return o ? o->position.y : 0.0f;
}

float Scena_3D::Info_Pozicia_Z(float ID) const
{
    const Scene_Instance* o = at(ID);
    return o ? o->position.z : 0.0f;
}

float Scena_3D::Info_Rotacia_X(float ID) const
{
    const Scene_Instance* o = at(ID);
    return o ? o->rotation_x : 0.0f;
}

float Scena_3D::Info_Rotacia_Y(float ID) const
{
    const Scene_Instance* o = at(ID);
    return o ? o->rotation_y : 0.0f;
}

float Scena_3D::Info_Rotacia_Z(float ID) const
{
    const Scene_Instance* o = at(ID);
    return o ? o->rotation_z : 0.0f;
}

float Scena_3D::Info_Mierka(float ID) const
{
    const Scene_Instance* o = at(ID);
    return o ? o->scale : 0.0f;
}

float Scena_3D::Hladaj_Objekt(const std::string& Meno_objektu) const
{
    for (std::size_t i = 0; i < objects_.size(); ++i)
        if (objects_[i].name == Meno_objektu)
            return float(i);
    return 0;
}

float Scena_3D::Zisti_prítomný_objekt(const Vector3& m_pozicia) const
{
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        const Scene_Instance& o = objects_[i];
        if (o.exists != kTrue)
            continue;
        const float d = vec3_length(o.position - m_pozicia);
        // Rounding the distance means 1.49 counts (it rounds to 1), while 1.5 rounds to 2 and does
        // not. Ties go to even, so 2.5 also gives 2.
        if (std::nearbyint(d) < 2.0f)
            return float(i);
    }
    return -1;
}

bool Scena_3D::Detekcia_B_Boxu(const Vector3& l_pozicia, float box)
{
    // The previous hit is cleared first, so Info_kolizie reads -1 after any miss, including the
    // not-rendered case.
    info_kolizie_ = -1;
    if (!rendered_)
        return false;
    // stale also reports a change in a library's model box, not only a change to version_.
    if (boxes_.stale(version_))
        boxes_.rebuild(objects_, version_);
    const long hit = boxes_.first_hit(l_pozicia, box);
    if (hit < 0)
        return false;
    info_kolizie_ = float(hit);
    return true;
}

bool Scena_3D::draw_batch(std::uint32_t Fillmode)
{
    if (!The_Device)
        return false;
    const Scene_Instance* last = nullptr;
    const Manazer_Objektov_3D* library = nullptr;
    for (const Scene_Instance& o : objects_) {
        if (o.exists == 0)
            continue;
        // Batching needs one library for all existing instances; an existing instance without a
        // library, or with a second library, sends render to one-by-one drawing.
        if (!o.library || (library && o.library != library))
            return false;
        library = o.library;
        last = &o;
    }
    // With no existing instance there is nothing to batch, and render's loop then draws nothing.
    if (!last)
        return false;
    if (!batch_tried_ || batch_look_ != look_version_ || batch_library_ != library ||
        batch_library_generation_ != library->generation() || batch_device_ != The_Device.get()) {
        // The key is stored even when the build fails, so a failed build is not retried until
        // something in the key changes.
        batch_tried_ = true;
        batch_look_ = look_version_;
        batch_library_ = library;
        batch_library_generation_ = library->generation();
        batch_device_ = The_Device.get();
        batch_.clear();
        bool whole = true;
        // Instances with render_flag 0 stay out of the batch. Once Add_To_Batch fails, whole stays
        // false, the remaining instances are skipped and the partial batch is cleared.
        for (const Scene_Instance& o : objects_)
            if (o.exists != 0 && o.render_flag != 0 && whole)
                whole = library->Add_To_Batch(o.model_id, o.world, batch_);
        if (!whole || !batch_.build(*The_Device))
            batch_.clear();
    }
    if (!batch_.built())
        return false;
    The_Device->set_render_state(RenderState::FillMode, Fillmode);
    batch_.draw(*The_Device);
    // As after drawing the instances one by one.
    The_Device->set_transform(TransformKind::World, last->world);
    return true;
}

void Scena_3D::render(std::uint32_t Fillmode, bool Render_objekt, bool Render_boudingbox)
{
    if (!Render_objekt) {
        // Setting rendered_ false makes Detekcia_B_Boxu answer false.
        rendered_ = false;
        return;
    }
    rendered_ = true;
    // Box drawing and editor mode take the per-instance path, which can draw boxes and the
    // selection axes.
    if (!Render_boudingbox && Editor_Mode != kTrue && draw_batch(Fillmode))
        return;
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        const Scene_Instance& o = objects_[i];
        if (o.exists == 0)
            continue;
        Set_World_Transform(o.position, o.rotation_x, o.rotation_y, o.rotation_z, o.scale);
        if (o.library)
            o.library->Render_D3DXMesh(o.model_id, o.position, o.scale, Fillmode, o.render_flag != 0,
                                       Render_boudingbox);
        // Selected_Object is compared as a float with the index. The three axis lines are 2 units
        // long, in red, green and blue for x, y and z.
        if (Editor_Mode == kTrue && float(i) == Selected_Object) {
            const Vector3& p = o.position;
            Draw_Line(p, p + Vector3{2, 0, 0}, 1, 0, 0);
            Draw_Line(p, p + Vector3{0, 2, 0}, 0, 1, 0);
            Draw_Line(p, p + Vector3{0, 0, 2}, 0, 0, 1);
        }
    }
}

bool Scena_3D::test_pick_ray(float x, float y, const Scene_Instance& o) const
{
    if (!The_Device || !o.library)
        return false;
    const auto mesh = o.library->model(o.model_id);
    if (!mesh)
        return false;
    const Device& d = *The_Device;
    const Viewport vp = d.viewport();
    const Matrix& projection = d.transform(TransformKind::Projection);
    const Matrix& view = d.transform(TransformKind::View);
    // Depth 4 unprojects to a point just behind the viewer on the same line,
    // so the ray from the near plane away from it runs into the scene.
    const Vector3 a = vec3_unproject({x, y, 0.0f}, vp, projection, view, o.world);
    const Vector3 b = vec3_unproject({x, y, 4.0f}, vp, projection, view, o.world);
    std::uint32_t face = 0;
    float u = 0, v = 0, distance = 0;
    // Face, barycentric coordinates and distance are discarded; only whether the ray meets the
    // mesh is returned.
    return mesh->intersect(a, a - b, face, u, v, distance);
}

float Scena_3D::Zisti_oznaceny_objekt(float l_new_x, float l_new_y) const
{
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        const Scene_Instance& o = objects_[i];
        // The ray is tested before exists, so a deleted instance still costs a ray test but is
        // never returned.
        if (test_pick_ray(l_new_x, l_new_y, o) && o.exists == kTrue)
            return float(i);
    }
    return -1;
}

float Scena_3D::Zisti_oznaceny_objekt_RPG(float l_new_x, float l_new_y, const Vector3& over_poziciu,
                                          float max_over_vzdialenost) const
{
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        const Scene_Instance& o = objects_[i];
        // The range filter uses the instance's position, not its box.
        if (vec3_length(o.position - over_poziciu) > max_over_vzdialenost)
            continue;
        if (test_pick_ray(l_new_x, l_new_y, o) && o.exists == kTrue)
            return float(i);
    }
    return -1;
}

void Scena_3D::Resetuj_Scenu()
{
    // Indices handed out earlier stop being valid. Both counters move, so the boxes and the batch
    // are rebuilt.
    objects_.clear();
    ++version_;
    ++look_version_;
}

bool Scena_3D::scena_prazdna() const
{
    // An empty scene answers false; only a scene whose records all have exists other than kTrue
    // answers true.
    if (objects_.empty())
        return false;
    for (const Scene_Instance& o : objects_)
        if (o.exists == kTrue)
            return false;
    return true;
}

Scena_3D& Main_Scene()
{
    // A function-local static is constructed once, on the first call, and the language makes that
    // construction thread-safe.
    static Scena_3D scene;
    return scene;
}

Scena_3D& Bomb_Scene()
{
    static Scena_3D scene;
    return scene;
}

} // namespace blix
