/*
 * Collision and damage for one brick. HitBall finds which face a ball's next position touches. It
 * then cracks a breakable brick, clears a cracked one (scoring and spawning its bonus), or only
 * flashes a solid one. Update counts the flash down and reports when the brick is gone.
 */
#include "Brick.h"

#include "Bonus.h"
#include "Context.h"

namespace plinkadex {

namespace {
bool Within(float v, int low, int high) {
  return v >= static_cast<float>(low) && v <= static_cast<float>(high);
}
}  // namespace

int CBrick::HitBall(Context& c, int bx, int by, int r, float dx, float dy) {
  if (colour == bcNone) return kNoSurface;
  const bool sparks = special != bsSolid && colour == bcCracked;
  const float fx = static_cast<float>(bx) + dx;
  // The faces are tested one more motion step ahead: a ball at next x 100 moving 4 is tested at
  // 104.
  const float fy = static_cast<float>(by) + dy;

  int answer = kNoSurface;
  if (Within(fx, x - 16, x + 16)) {
    if (dy >= 0 && Within(fy + static_cast<float>(r), y - 8, y + 8)) {
      answer = 0;
      if (sparks) SpawnSpark(c, bx, y - 8, firstColour);
    } else if (dy < 0 && Within(fy - static_cast<float>(r), y - 8, y + 8)) {
      answer = 180;
      if (sparks) SpawnSpark(c, bx, y + 8, firstColour);
    }
  }
  // The side test runs after the top/bottom test and overrides it when both match, so a corner
  // counts as a side hit.
  if (Within(fy, y - 8, y + 8)) {
    if (dx >= 0 && Within(fx + static_cast<float>(r), x - 16, x + 16)) {
      answer = 90;
      if (sparks) SpawnSpark(c, x - 16, by, firstColour);
    } else if (dx < 0 && Within(fx - static_cast<float>(r), x - 16, x + 16)) {
      answer = 270;
      if (sparks) SpawnSpark(c, x + 16, by, firstColour);
    }
  }
  if (answer == kNoSurface) return answer;

  flash = 4;
  if (special == bsSolid) {
    c.PlaySound(Sound::Solid);
    return answer;
  }
  // A breakable brick takes two hits: the first cracks it for 25, the second clears it for 50 and
  // releases its bonus.
  if (colour == bcCracked) {
    c.score += 50;
    SpawnBonus(c, x, y, bonus);
    colour = bcNone;
  } else {
    c.score += 25;
    colour = bcCracked;
  }
  c.PlaySound(Sound::Pong);
  return answer;
}

bool CBrick::Update() {
  if (flash > 0) --flash;
  return colour != bcNone;
}

}  // namespace plinkadex
