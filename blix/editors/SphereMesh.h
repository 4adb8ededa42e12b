// The sphere the light gizmos are drawn with, built as the device's
// sphere-mesh maker builds it: a pole on +y and -y and `stacks - 1` rings of
// `slices` vertices between them, normals pointing outwards, one subset.
#pragma once

#include "MeshData.h"

namespace blix {

// slices >= 3 and stacks >= 2 (smaller values are raised to these); the
// triangles face outwards in the device's clockwise front-face order.
assets::MeshData Make_Sphere(float radius, int slices, int stacks);

} // namespace blix
