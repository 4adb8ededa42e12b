// Who plays each player: the keyboard always, a gamepad when one is plugged
// in for that player, and for the blue player the computer when the menu's
// key "6" chose it. Installs the rules' Player_Controls and the menu's key 6.
#pragma once

#include <cstdint>

#include "ComputerPlayer.h"

namespace blix {

// True while the computer plays the blue player (player 1); switched by "6"
// on the menu and kept for the rest of the run.
extern bool Computer_Plays_Blue;
// The overlay on the intro that tells the computer plays blue.
constexpr const char* kComputerBanner = "pocitac";

// The computer player of the game (player 1).
ComputerPlayer& Computer_Player();

// The menu's extra keys, read at every key poll of the menu: "6" (main row
// or keypad) switches the blue player between a person and the computer,
// once per press, and shows or hides the banner. True when the picture changed.
bool Poll_Player_Menu_Keys();
// Adds the intro's overlays of this module: the computer banner (visible
// while the computer plays blue) and the line on the other controls.
void Add_Player_Overlays();

// Plugs all this into the rules and the shell's hooks; call after
// Install_Game_Hooks and Install_Overlay_Hooks.
void Install_Player_Hooks();

} // namespace blix
