// Built into the blix program itself: plugs the game into the shell's hooks
// before main runs.
#include "GameHookTable.h"
#include "PlayerInput.h"

namespace {
const bool installed = (blix::Install_Game_Hooks(), blix::Install_Player_Hooks(), true);
} // namespace
