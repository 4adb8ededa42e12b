/*
 * Wires the editor mode into the shell's hook table; each time the editors are shown, the caller's
 * describe_level fills the level record, left-out load notices are posted, then both windows open.
 */
#include "EditorHooks.h"

#include "EditorOverlays.h"
#include "EditorWindows.h"
#include "GameHooks.h"

#include <utility>

namespace blix {

void Install_Editor_Hooks(std::function<void(EditorLevel&)> describe_level)
{
    GameHooks& hooks = game_hooks();
    hooks.Show_Editors = [describe = std::move(describe_level)] {
        if (describe)
            describe(Editor_Level());
        Show_Left_Out_Notices();
        Show_Editor_Windows();
    };
    hooks.Hide_Editors = Hide_Editor_Windows;
    hooks.Pump_Editor_Windows = Pump_Editor_Windows;
    hooks.Editor_Overlays = [] { Editor_Overlays(); };
    hooks.Close_Editors = Close_Editor_Windows;
    Install_Light_Gizmo_Hooks();
}

} // namespace blix
