// Plugs the editor mode into the shell's hooks: the windows, their event
// pump, the frame's overlays and the light gizmos. The editors sit below the
// game, so whoever wires the program tells them which level runs.
#pragma once

#include "EditorLevel.h"

#include <functional>

namespace blix {

// Sets Show_Editors, Hide_Editors, Pump_Editor_Windows, Editor_Overlays, Close_Editors and
// the light gizmo hooks. describe_level fills the running level's files and
// the first player's position each time the windows are shown.
void Install_Editor_Hooks(std::function<void(EditorLevel&)> describe_level);

} // namespace blix
