#include "Floater.h"

#include <cmath>
#include <cstdlib>

#include "Context.h"

namespace plinkadex {

CFloater::CFloater(int spriteWidth) : x(410), y(-(spriteWidth / 2)), radius(spriteWidth / 2) {}

void CFloater::Update(Context& c) {
  if (entering) {
    y += static_cast<int>(std::trunc(4.0f * std::sin(3.14159265358979f * static_cast<float>(age) / 32.0f)));
    if (age >= 32) entering = false;
  } else {
    if (age == 64) {
      dx = RandomNonZero(*c.random, 3);
      dy = RandomNonZero(*c.random, 3);
      age = 0;
    }
    x += dx;
    y += dy;
    // Turn back only when heading outwards: a fresh drift picked just beyond an edge would
    // otherwise flip every step and creep out of the field.
    if (x < 16 && dx < 0) dx = -dx;
    if (x > 464 && dx > 0) dx = -dx;
    if (y < 16 && dy < 0) dy = -dy;
    if (y > 380 && dy > 0) dy = -dy;
  }
  ++age;
}

bool CFloater::HitBall(Context& c, int bx, int by, int r) {
  if (std::abs(x - bx) >= radius + r || std::abs(y - by) >= radius + r) return false;
  SpawnFloaterZapp(c, x, y);
  c.score += 100;
  return true;
}

}  // namespace plinkadex
