// Geometry shared by the exports. All arithmetic is in 32-bit floats, as the
// results must match the game's own float computations.
#pragma once

#include "Quarvik_C_dll.h"

namespace quarvik {

// Segment start-end against triangle abc: true only when the ends lie strictly
// on opposite sides of the plane and the angles seen from the crossing point
// sum to within (6.22, 6.35). NaN anywhere (degenerate triangle) answers false.
bool segment_crosses_triangle(const QuarvikVector& a, const QuarvikVector& b, const QuarvikVector& c,
                              const QuarvikVector& start, const QuarvikVector& end);

// Capacity argument of the SET calls: truncated toward zero. A value that does
// not fit a 32-bit integer (or NaN) is treated as storage that cannot be had: 0.
int capacity_from_float(float capacity);

} // namespace quarvik
