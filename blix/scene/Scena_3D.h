// Scena_3D: the objects placed in a level. Each record is one instance of a
// model of a model library, with its name, placement and three game
// properties (event label, efficiency, wear). The scene draws its instances,
// picks the one under the pointer, answers box queries and saves and loads
// itself (SceneFile.h has the bytes).
//
// Records are never removed or reordered: deleting clears `exists`, so an
// index stays valid until Resetuj_Scenu. Indices cross the interface as
// floats holding whole numbers and are rounded to nearest, ties to even. An
// index outside 0 .. Pocet_objektov - 1 gives a neutral answer (0, -1 or an
// empty text) and changes nothing. Texts are held fitted to 25 characters.
//
// The scene uses the shell's device (Set_World_Transform, Draw_Line, the
// viewport and transforms for picking) when it exists; without one it still
// keeps its records and world matrices.
#pragma once

#include "FileOutcome.h"
#include "Globals.h"
#include "Math.h"
#include "MeshBatch.h"
#include "SceneBoxes.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace blix {

class Manazer_Objektov_3D;

struct Scene_Instance {
    std::string name;                // 25 characters
    std::string model_name;          // 25 characters
    float model_id = 0;              // index in `library`, looked up by model_name when added
    float id2 = 0;                   // the caller's number (the place in the file for loaded ones)
    Truth spare_flag = kFalse;
    Truth render_flag = kFalse;      // handed to the library as its draw switch
    Vector3 position{};
    float rotation_x = 0, rotation_y = 0, rotation_z = 0; // degrees
    float scale = 0;
    Manazer_Objektov_3D* library = nullptr; // shared, not owned
    Truth exists = kFalse;           // false marks a deleted instance
    Matrix world = matrix_identity(); // cached world matrix (row vectors)
    std::string event;               // 25 characters, "None" for none
    float efficiency = 0;            // percent
    float wear = 0;                  // percent
};

class Scena_3D {
public:
    Scena_3D() = default;

    // Appends an instance of the model named `Meno_modelu` (which receives
    // its 25-character form) from `Zoznam`. The world matrix is built with
    // Set_World_Transform, which leaves it as the device's world transform.
    void Pridaj_objekt(std::string& Meno_modelu, const std::string& Meno_objektu, float ID2, const Vector3& pozicia,
                       float otocenie_X, float otocenie_Y, float otocenie_Z, float l_Scale,
                       Manazer_Objektov_3D& Zoznam);
    // Event, efficiency and wear of the last record; nothing on an empty scene.
    void Pridaj_vlastnosti(const std::string& udaj1, float udaj2, float udaj3);

    void Nastav_udalosť(float ID, const std::string& udaj);
    void Nastav_účinnosť(float ID, float udaj);
    void Nastav_opotrebenie(float ID, float udaj);
    void Nastav_existenciu(float ID, Truth existencia);
    // These rebuild the cached world matrix (and leave it on the device).
    void Zmena_Pozicie(float ID_Objektu, const Vector3& NEW_pozicia);
    void Zmena_Natocenia_X(float ID_Objektu, float Novy_uhol);
    void Zmena_Natocenia_Y(float ID_Objektu, float Novy_uhol);
    void Zmena_Natocenia_Z(float ID_Objektu, float Novy_uhol);
    void Zmena_Scale(float ID_Objektu, float Nova_mierka);

    std::string info_meno(float ID) const;
    std::string Zisti_meno_objektu(float ID) const { return info_meno(ID); }
    std::string info_meno_objektu(float ID) const;
    float info_ID_Objekt(float ID) const;
    float info_ID2(float ID) const;
    float Zisti_ID_objektu(float ID) const { return info_ID2(ID); }
    std::string info_udalosť(float ID) const;
    float info_účinnosť(float ID) const;
    float info_opotrebenie(float ID) const;
    float Info_Pozicia_X(float ID) const;
    float Info_Pozicia_Y(float ID) const;
    float Info_Pozicia_Z(float ID) const;
    float Info_Rotacia_X(float ID) const;
    float Info_Rotacia_Y(float ID) const;
    float Info_Rotacia_Z(float ID) const;
    float Info_Mierka(float ID) const;

    // Records held, deleted ones included.
    float Pocet_objektov() const { return float(objects_.size()); }
    // Index found by the last Detekcia_B_Boxu, or -1 (0 before the first).
    float Info_kolizie() const { return info_kolizie_; }
    // True when the last render call drew objects.
    bool rendered() const { return rendered_; }

    // Index of the first record (deleted ones included) whose name equals
    // `Meno_objektu` exactly, unpadded; 0 when none does.
    float Hladaj_Objekt(const std::string& Meno_objektu) const;
    // Index of the first existing record whose position lies less than 1.5
    // units from `m_pozicia` (the distance rounds below 2); -1 when none.
    float Zisti_prítomný_objekt(const Vector3& m_pozicia) const;
    // True when the cube of half edge `box` around `l_pozicia` overlaps the
    // unrotated, scaled and moved model box of an instance whose render flag
    // is exactly true and which exists; strict, so touching faces do not
    // count. Always false while the scene is not being drawn (`rendered`).
    // The lowest such index goes to Info_kolizie (-1 for none).
    bool Detekcia_B_Boxu(const Vector3& l_pozicia, float box);
    // Draws every existing instance (or, with Render_objekt false, nothing);
    // in editor mode the selected one gets its three axis lines. Outside the
    // editor, without boxes, the instances of one library go as one batch
    // (MeshBatch.h), made anew after any change to the scene or the library.
    void render(std::uint32_t Fillmode, bool Render_objekt, bool Render_boudingbox);
    // The first existing instance, in index order, whose model the ray under
    // the pointer (window pixels) meets; -1 when none.
    float Zisti_oznaceny_objekt(float l_new_x, float l_new_y) const;
    // The same, testing only instances at most max_over_vzdialenost from over_poziciu.
    float Zisti_oznaceny_objekt_RPG(float l_new_x, float l_new_y, const Vector3& over_poziciu,
                                    float max_over_vzdialenost) const;
    void Resetuj_Scenu();

    // Writes the existing instances to `FileName` through a temporary file
    // beside it, renamed over the old one; a failure leaves the old file.
    FileOutcome Uloz_databazu_sceny(const std::string& FileName) const;
    // Replaces the scene with the records of the file `FileName`, adding each
    // with models from `Zoznam`, when the file exists and the folder lists it
    // under exactly the name `hladaj`; otherwise the scene keeps its content.
    // A damaged file keeps the whole records read before the damage.
    FileOutcome Nacitaj_databazu_sceny(const std::string& FileName, const std::string& hladaj,
                                       Manazer_Objektov_3D& Zoznam);

    // True when the scene holds records and none of them exists.
    bool scena_prazdna() const;

    const std::vector<Scene_Instance>& objects() const { return objects_; }

private:
    Scene_Instance* at(float ID);
    const Scene_Instance* at(float ID) const;
    void rebuild_world(Scene_Instance& o);
    bool draw_batch(std::uint32_t Fillmode);
    bool test_pick_ray(float x, float y, const Scene_Instance& o) const;

    std::vector<Scene_Instance> objects_;
    bool rendered_ = false;
    float info_kolizie_ = 0;
    std::size_t version_ = 0;  // bumped by every change the box query sees
    // Bumped by every change to what the scene looks like.
    std::uint64_t look_version_ = 0;
    MeshBatch batch_;
    const Manazer_Objektov_3D* batch_library_ = nullptr;
    const Device* batch_device_ = nullptr;
    std::uint64_t batch_look_ = 0, batch_library_generation_ = 0;
    bool batch_tried_ = false;
    SceneBoxes boxes_;
};

// The program's two scenes, each made empty on first use and kept for the run.
Scena_3D& Main_Scene();
Scena_3D& Bomb_Scene();

} // namespace blix
