/*
 * Moves a walker over arena 1 with the arrow keys and moves objects between the main scene and an
 * inventar bag by clicking. The bag is given a callback that returns player_ at call time, so
 * drops land where the walker stands then. click tries the bag's slots first and the scene second.
 */
#include "InventoryScene.h"

#include "FrontEndScreens.h"
#include "Globals.h"
#include "Help.h"
#include "Inicializacia.h"
#include "Scena_3D.h"

#include <cmath>

namespace blix {

namespace {
const Vector3 kEye{-1.2f, 16, -9.4f};
constexpr float kPitch = 58.0f, kSpeed = 0.08f;
} // namespace

InventoryScene::InventoryScene(ShowcaseWorld& world) : world_(world) {}

std::vector<std::string> InventoryScene::help() const
{
    return {"Click a crate to take it into the bag; click a filled", "slot to drop it at the walker's feet. Arrows: walk."};
}

void InventoryScene::enter()
{
    Set_Clear_Color(30, 30, 40);
    Showcase_Lights();
    Place_Camera(kEye, 0, kPitch);
    // The bag is made on the first enter only. Later enters put its overlays back with
    // Pridaj_prekrytia, because Showcase::select clears the overlays with Reset_2D before each
    // enter.
    if (!bag_)
        bag_ = std::make_unique<inventar>(Overlays(), Main_Scene(), world_.models(), [this] { return player_; });
    else
        bag_->Pridaj_prekrytia();
}

void InventoryScene::click(float x, float y)
{
    const float slot = bag_->Oznaceny_slot(x, y);
    // A slot number of 1 or more is a bag slot; anything lower falls through to the scene. The
    // number indexes slots() directly.
    if (slot >= 1) {
        if (bag_->slots()[std::size_t(slot)].occupied == kFalse) {
            last_ = "Slot " + Number_To_Text(slot) + " is empty.";
            return;
        }
        last_ = "Dropped " + bag_->info_meno(slot);
        bag_->Zmaz_slot(slot);
        return;
    }
    Scena_3D& scene = Main_Scene();
    const float picked = scene.Zisti_oznaceny_objekt(x, y);
    if (picked < 0)
        return;
    // The picked object's details are copied into the bag; false means no slot was free.
    if (!bag_->l_Pridaj_objekt(scene.info_meno(picked), scene.info_meno_objektu(picked), scene.info_ID_Objekt(picked),
                               scene.info_ID2(picked), scene.info_udalosť(picked), scene.info_účinnosť(picked),
                               scene.info_opotrebenie(picked))) {
        last_ = "The bag is full.";
        return;
    }
    // The object is hidden only after the bag has accepted it, so a full bag leaves the scene
    // unchanged.
    scene.Nastav_existenciu(picked, kFalse);
    last_ = "Took object " + Number_To_Text(picked) + ".";
}

void InventoryScene::frame()
{
    float dx = 0, dz = 0;
    if (Key_Down("Quarvik_LEFT"))
        dx -= 1;
    if (Key_Down("Quarvik_RIGHT"))
        dx += 1;
    if (Key_Down("Quarvik_UP"))
        dz += 1;
    if (Key_Down("Quarvik_DOWN"))
        dz -= 1;
    moving_ = dx != 0 || dz != 0;
    if (moving_) {
        // Heading in degrees from atan2(dz, dx): right is 0, up (+z) is 90, left is 180, down is
        // -90; up and right together give 45.
        heading_ = std::atan2(dz, dx) / kDegreesToRadians;
        // The walker is kept within x -7..7 and z -5..5.
        player_.x = std::clamp(player_.x + dx * kSpeed * Frame_Factor, -7.0f, 7.0f);
        player_.z = std::clamp(player_.z + dz * kSpeed * Frame_Factor, -5.0f, 5.0f);
    }
    world_.draw_arena();
    Main_Scene().render(fill_mode::kSolid, true, false);
    world_.draw_character(player_, heading_, moving_);
}

} // namespace blix
