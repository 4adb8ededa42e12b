/*
 * Keeps item slots in slots_, indexed 0 to 11, with slot 0 never filled. Adding takes the first
 * free slot from 1, gives it an icon rectangle and adds its icon overlay. Oznaceny_slot hit-tests
 * those stored rectangles. Zmaz_slot frees a slot, puts an instance of its model into the main
 * scene at the player's x and z, and adds the frames and remaining icons again.
 */
#include "inventar.h"

#include "Help.h"

#include <cmath>

namespace blix {

namespace {

// Slot number from a float index; -1 outside 0..11.
int slot_index(float index)
{
    const float r = std::nearbyint(index);
    // 11.4 rounds to 11 and is kept; 11.6 rounds to 12 and gives -1, as does NaN.
    if (!(r >= 0.0f && r <= float(inventar::kLastSlot)))
        return -1;
    return int(r);
}

} // namespace

inventar::inventar(Manazer_Objektov_2D& overlays, Scena_3D& main_scene, Manazer_Objektov_3D& library,
                   std::function<Vector3()> player_position)
    : overlays_(overlays), main_scene_(main_scene), library_(library), player_position_(std::move(player_position))
{
    Pridaj_prekrytia();
}

void inventar::add_frame(int i)
{
    // Slots are 34 pixels apart; frames are 32 pixels at Screen_Width - 50. Icons sit 2 pixels
    // inside them, so slot 3 has its frame top at 102 and its icon from 104 to 132.
    overlays_.Pridaj_plochu2D(Screen_Width - 50, 34.0f * float(i), 32, 32, true, Media_Paths.Maps + "ram.dds", "vak");
}

void inventar::add_icon(int i)
{
    overlays_.Pridaj_plochu2D(Screen_Width - 48, 34.0f * float(i) + 2, kIconWidth, kIconHeight, true,
                              Media_Paths.Inventar + "zvitoklogo.bmp", "");
}

bool inventar::l_Pridaj_objekt(const std::string& name, const std::string& model_name, float model_id, float id2,
                               const std::string& event, float efficiency, float wear)
{
    // Counting from 1 leaves slot 0 unused.
    for (int i = 1; i <= kLastSlot; ++i) {
        Slot& s = slots_[std::size_t(i)];
        if (s.occupied != kFalse)
            continue;
        s.name = Fit_Name(name);
        s.model_name = Fit_Name(model_name);
        s.model_id = model_id;
        s.id2 = id2;
        s.event = Fit_Name(event);
        s.efficiency = efficiency;
        s.wear = wear;
        s.occupied = kTrue;
        s.left = Screen_Width - 48;
        s.top = 34.0f * float(i) + 2;
        s.right = s.left + kIconWidth;
        s.bottom = s.top + kIconHeight;
        add_icon(i);
        return true;
    }
    return false;
}

float inventar::Oznaceny_slot(float Poz_X, float Poz_Y) const
{
    // Slot 0 keeps a zero rectangle, and the strict comparisons can never place a point inside it.
    for (int i = 0; i <= kLastSlot; ++i) {
        const Slot& s = slots_[std::size_t(i)];
        if (s.left < Poz_X && Poz_X < s.right && s.top < Poz_Y && Poz_Y < s.bottom)
            return float(i);
    }
    return -1;
}

void inventar::Zmaz_slot(float index)
{
    const int i = slot_index(index);
    // A free slot holds only the fields of its last item (or none): nothing to drop.
    if (i < 0 || slots_[std::size_t(i)].occupied == kFalse)
        return;
    Slot& s = slots_[std::size_t(i)];
    s.occupied = kFalse;
    // Without a position callback the item drops at x 0, z 0.
    const Vector3 feet = player_position_ ? player_position_() : Vector3{};
    std::string model = s.model_name;
    // The new object is numbered by the current object count, placed at height 1 and turned 45
    // about two axes; the item's properties are added right after it.
    main_scene_.Pridaj_objekt(model, s.name, main_scene_.Pocet_objektov(), {feet.x, 1.0f, feet.z}, 45, 0, 45, 1.0f,
                              library_);
    main_scene_.Pridaj_vlastnosti(s.event, s.efficiency, s.wear);
    // The freed slot's icon is not added back because its slot is no longer occupied.
    Pridaj_prekrytia();
}

void inventar::Pridaj_prekrytia()
{
    for (int i = 1; i <= kLastSlot; ++i) {
        add_frame(i);
        if (slots_[std::size_t(i)].occupied != kFalse)
            add_icon(i);
    }
}

std::string inventar::info_meno(float index) const
{
    const int i = slot_index(index);
    if (i < 0)
        return {};
    const Slot& s = slots_[std::size_t(i)];
    if (s.occupied == kFalse)
        return "None";
    // id2 is shown through Number_To_Text after the name.
    return s.name + " " + Number_To_Text(s.id2);
}

} // namespace blix
