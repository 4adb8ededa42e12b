// The editors' program-wide selection state beside the shell's
// Selected_Light and Selected_Object.
#pragma once

namespace blix {

// The selection each window last displayed (-1 for none).
extern float shown_light;
extern float shown_object;
// The scene instance under the pointer in the current frame, -1 for none.
extern float hovered_object;

} // namespace blix
