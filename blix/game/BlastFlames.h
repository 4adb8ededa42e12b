// Flames on the floor: every cell a blast reaches burns for about half a
// second in the colour of the player whose bomb it was, fading out, so the
// whole reach of a blast shows at once and where it stopped. The explosion
// particles still rise above them.
#pragma once

#include <vector>

#include "Math.h"

namespace blix {

// Lifetime of a floor flame in Frame_Factor units (20 ms each).
constexpr float kFlameLife = 25.0f;

struct BlastFlame {
    Vector3 cell{};
    int owner = 0;    // player 0 (red) or 1 (blue)
    float age = 0;    // Frame_Factor units since the blast last reached the cell
};

// A blast of `owner`'s bomb reached `cell`: it burns (again) from now on.
void Add_Blast_Flame(const Vector3& cell, float owner);
// Ages the flames by Frame_Factor, forgets the burnt-out ones and draws the
// rest flat on the floor. Called once per game pass.
void Update_Blast_Flames();
void Clear_Blast_Flames();
const std::vector<BlastFlame>& Blast_Flames();
// How strongly a flame of this age shows, 1 (full) .. 0 (gone): full for the
// first half of its life, then fading.
float Flame_Strength(float age);

} // namespace blix
