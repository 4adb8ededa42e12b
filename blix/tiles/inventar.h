// inventar: an 11-slot item inventory shown as a column of 2D overlays at the
// right edge of the screen. Each slot has a bag frame ("ram.dds"); an occupied
// slot shows an item icon ("zvitoklogo.bmp") over it. An item keeps the
// properties of the scene instance it was taken from, and dropping it puts an
// instance back into the main scene at the first player's feet.
//
// Slot 0 is never filled; slots 1..11 are. An index outside 0..11, or a drop
// from a free slot, is refused without effect.
#pragma once

#include "Globals.h"
#include "Manazer_Objektov_2D.h"
#include "Manazer_Objektov_3D.h"
#include "Scena_3D.h"

#include <array>
#include <functional>
#include <string>

namespace blix {

class inventar {
public:
    struct Slot {
        std::string name;        // 25 characters
        std::string model_name;  // 25 characters
        float model_id = 0;
        float id2 = 0;
        Truth occupied = kFalse;
        std::string event;       // 25 characters
        float efficiency = 0;    // percent
        float wear = 0;          // percent
        float left = 0, top = 0, right = 0, bottom = 0;  // icon rectangle, screen pixels
    };

    static constexpr int kLastSlot = 11;
    static constexpr float kIconWidth = 28, kIconHeight = 28;

    // Shows the eleven bag frames. Dropped items go into `main_scene` with
    // models of `library`, at the position `player_position` gives (the first
    // player's).
    inventar(Manazer_Objektov_2D& overlays, Scena_3D& main_scene, Manazer_Objektov_3D& library,
             std::function<Vector3()> player_position);

    // Stores an item in the first free slot; false, changing nothing, when
    // all are taken.
    bool l_Pridaj_objekt(const std::string& name, const std::string& model_name, float model_id, float id2,
                         const std::string& event, float efficiency, float wear);
    // The slot whose icon strictly contains the screen point, else -1. A freed
    // slot keeps its last item's rectangle.
    float Oznaceny_slot(float Poz_X, float Poz_Y) const;
    // Drops the item of slot `index` into the main scene and shows the column
    // again.
    void Zmaz_slot(float index);
    // "None" for a free slot, else the 25-character name, a space and id2;
    // empty for an index outside 0..11.
    std::string info_meno(float index) const;
    void Vypis_inventara() const {}

    // Adds the frames and the occupied slots' icons to the overlays (after
    // the overlay list was emptied for a new screen).
    void Pridaj_prekrytia();

    const std::array<Slot, kLastSlot + 1>& slots() const { return slots_; }

private:
    void add_frame(int i);
    void add_icon(int i);

    Manazer_Objektov_2D& overlays_;
    Scena_3D& main_scene_;
    Manazer_Objektov_3D& library_;
    std::function<Vector3()> player_position_;
    std::array<Slot, kLastSlot + 1> slots_{};
};

} // namespace blix
