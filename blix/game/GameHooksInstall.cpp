// Built into the blix program itself: plugs the game into the shell's hooks
// before main runs.
#include "GameHookTable.h"

namespace {
const bool installed = (blix::Install_Game_Hooks(), true);
} // namespace
