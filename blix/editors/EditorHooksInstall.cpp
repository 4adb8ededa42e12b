// Built into the blix program itself: plugs the editor mode into the shell's
// hooks before main runs (windows, their event pump, the frame's overlays)
// and lets the light loader rebuild the gizmos.
#include "EditorOverlays.h"
#include "EditorWindows.h"
#include "GameHooks.h"

namespace {

void install()
{
    blix::GameHooks& hooks = blix::game_hooks();
    hooks.Show_Editors = blix::Show_Editor_Windows;
    hooks.Pump_Editor_Windows = blix::Pump_Editor_Windows;
    hooks.Editor_Overlays = [] { blix::Editor_Overlays(); };
    hooks.Close_Editors = blix::Close_Editor_Windows;
    blix::Install_Light_Gizmo_Hooks();
}

const bool installed = (install(), true);

} // namespace
