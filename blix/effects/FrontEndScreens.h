// The game's one overlay manager and the front-end screens built from it,
// plugged into the shell's hooks.
#pragma once

#include "Manazer_Objektov_2D.h"

namespace blix {

// The one overlay manager of the game, made on first use on the shell's device
// and texture manager (made again when the device was replaced).
Manazer_Objektov_2D& Overlays();

// Sets the shell's overlay hooks and the intro, authors and settings screens.
void Install_Overlay_Hooks();
// The front-end screens: one frame drawn after building each.
void Show_Intro_Screen();
void Show_Authors_Screen();

} // namespace blix
