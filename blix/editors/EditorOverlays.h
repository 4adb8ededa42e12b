// The editor mode's part of every game frame: the light gizmos with their
// picking and selection, the read-out of the scene instance under the
// pointer and its selection with the right mouse button.
#pragma once

namespace blix {

// One frame's editor overlays, inside the game's scene (between begin and end).
void Editor_Overlays();

// Lets the light loader rebuild the gizmo list (a gizmo per loaded light).
void Install_Light_Gizmo_Hooks();

} // namespace blix
