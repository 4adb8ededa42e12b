// Gamepads through SDL2's game-controller interface: SDL's own mapping
// database, plus any mappings given in SDL_GAMECONTROLLERCONFIG for pads it
// does not know. Pads plugged in or pulled out while the program runs are
// picked up or dropped at the next reading; a pulled pad frees its slot for
// the next one plugged in.
#pragma once

#include "Gamepads.h"

#include <memory>
#include <string>

namespace blix {

// Null (with the reason in `error`) when SDL cannot open its game-controller
// subsystem; the game then plays with the keyboard alone.
std::unique_ptr<Gamepads> create_sdl_gamepads(std::string& error);

} // namespace blix
