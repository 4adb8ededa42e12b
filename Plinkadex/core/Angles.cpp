/*
 * Heading arithmetic for bounces: wrapping into 0..359, mirroring on a surface with a small random
 * jitter, and pushing headings out of narrow bands around the axes.
 */
#include "Angles.h"

#include "Random.h"

namespace plinkadex {

int WrapAngle(int n) {
  n %= 360;
  if (n < 0) n += 360;
  return n;
}

int ReflectAngle(int a, int s, Random& random) {
  int r = a;
  if (s == 0 || s == 180) {
    r = 360 - a;
  } else if (s == 90 || s == 270) {
    r = 180 - a;
  }
  r += random.Next(2) - 1;
  return WrapAngle(r);
}

int ClampAngle(int n) {
  n = WrapAngle(n);
  // Examples: 185 becomes 195, 10 becomes 15, 85 becomes 80, and exactly 90 ends at 80.
  if (n >= 180 && n < 195) n = 195;
  if (n > 165 && n < 180) n = 165;
  if (n >= 0 && n < 15) n = 15;
  if (n > 345 && n <= 359) n = 345;
  if (n > 80 && n <= 90) n = 80;
  if (n >= 90 && n < 100) n = 100;
  if (n > 260 && n <= 270) n = 260;
  if (n >= 270 && n < 280) n = 280;
  return n;
}

}  // namespace plinkadex
