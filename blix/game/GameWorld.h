// The game's long-lived engine objects that no lower layer owns: the level's
// mesh sets and the explosion particles. Each is made on first use on the
// shell's device and texture manager and made again when either was
// replaced. The scenes, the light set, the 3D batch and the model library
// live in their own modules.
#pragma once

#include "FileX_Load.h"
#include "explozia.h"

namespace blix {

FileX_Load& Level_Mesh();  // the level's walls ("level0n.x"), with boxes
FileX_Load& Floor_Mesh();  // "Plane.x", without boxes
explozia& Particles();

} // namespace blix
