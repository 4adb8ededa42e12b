// Heading arithmetic in whole degrees: 0 right, 90 down, 180 left, 270 up.
#pragma once

namespace plinkadex {

class Random;

// Brings any heading into 0..359.
int WrapAngle(int heading);
// Mirrors a heading on a surface (0/180 horizontal, 90/270 vertical), adds a jitter of -1 or 0
// and wraps. Other surfaces leave the heading as it is before the jitter.
int ReflectAngle(int heading, int surface, Random& random);
// Keeps headings away from the horizontal and the vertical.
int ClampAngle(int heading);

}  // namespace plinkadex
