// Small pieces the rules' files share.
#pragma once

#include "GameRules.h"

namespace blix::rules {

// Whether the cube of half edge Collision_Radius around `point` meets a wall
// of the collision library's box database.
bool Wall_At(const Vector3& point);
// Adds the bomb's object (model "bomba") to the bomb scene at its cell.
void Add_Bomb_Object(const Bomb& bomb);

} // namespace blix::rules
