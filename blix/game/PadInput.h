// The gamepads in the game: pad 0 plays the red player and pad 1 the blue
// one, beside the keyboard. The d-pad or the left stick walks in the same
// four directions (and with the same step) as the arrow keys; the south
// button lays one bomb per press, as soon as the rules' cooldown lets it. On
// the menu the buttons stand for menu keys (Pad_Menu_Key).
#pragma once

#include <string>

#include "Gamepads.h"
#include "PlayerControls.h"

namespace blix {

// Stick travel (0..1) below which the stick reads as centred.
constexpr float kStickDeadZone = 0.3f;

// The walking directions of a left-stick position (y grows downwards): none
// inside the dead zone; outside it, the axes within 67.5 degrees of the
// stick's direction, so the stick gives the keys' four directions and the
// diagonals between them.
PlayerControls Stick_Directions(float x, float y);

// Player q's pad this pass; nothing when no pad is in its slot.
PlayerControls Pad_Controls(int q);

// True once for each press, on any pad, of the button that stands for the
// menu key `name`: A "Quarvik_1", X "Quarvik_2", Y "Quarvik_3" (the arenas),
// left shoulder "Quarvik_4" (the mode), right shoulder "Quarvik_6" (the
// computer opponent), Back "Quarvik_ESCAPE" (leave). Other names: false.
bool Pad_Menu_Key(const std::string& name);

// Drops every press not yet taken: a button pressed in play starts nothing
// on the menu, and one pressed on the menu lays no bomb.
void Forget_Pad_Presses();

} // namespace blix
