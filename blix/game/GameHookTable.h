// Plugs the game into the shell's hooks.
#pragma once

namespace blix {

// Sets the front-end, level, rules, drawing, particle and head-up hooks of the
// shell's table. The editor hooks are left to the editors; the overlay
// hooks must be installed too (Install_Overlay_Hooks) for anything to show.
void Install_Game_Hooks();

} // namespace blix
