// The program's accessor pairs for the light set.
#pragma once

#include "Info_Svetlo.h"
#include "Nastav_Svetlo.h"

namespace blix {

// An accessor pair addressing one light.
struct Light_Accessors {
    Info_Svetlo info;
    Nastav_Svetlo nastav;
};

// The program's three pairs, made on first use: one for each player's light
// (player 1 gives the second player's, any other value the first player's)
// and one for the light editor.
Light_Accessors& Player_Light(int player);
Light_Accessors& Editor_Light();

} // namespace blix
