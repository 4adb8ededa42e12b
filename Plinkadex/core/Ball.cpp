/*
 * Moves one ball by one game step. A stuck ball follows the paddle. Otherwise the ball's next
 * position is tested against the walls, bricks, paddle and floaters, and that picks at most one
 * surface. The heading is then reflected and clamped, and the ball advances by its speed along the
 * new heading. All shared state lives in the Context, and a false return tells the caller to drop
 * the ball.
 */
#include "Ball.h"

#include <cmath>
#include <cstdint>

#include "Angles.h"
#include "Context.h"

namespace plinkadex {

namespace {
// Degrees to radians. Headings grow clockwise with 90 pointing down, so a positive sin moves the
// ball down the field.
constexpr float kDegree = 3.14159265358979f / 180.0f;
}

CBall::CBall(Context& c, float x_, float y_, TBallType type_)
    : x(x_), y(y_), previousX(x_), previousY(y_), speed(c.ballSpeedBase), heading(240 + c.random->Next(60)), type(type_) {}

bool CBall::Update(Context& c) {
  // A pending firePressed releases the ball even when the button was already let go in the same
  // pass.
  if (stuck && (c.host.KeyDown(c.controls.launch) || c.fireHeld || c.firePressed)) {
    stuck = false;
    c.PlaySound(Sound::Ping);
  }
  if (stuck) {
    x = static_cast<float>(c.paddle.x);
    return true;
  }

  float h = static_cast<float>(heading) * kDegree;
  const float dx = static_cast<float>(speed) * std::cos(h);
  const float dy = static_cast<float>(speed) * std::sin(h);
  // Truncation toward zero: a centre at 99.7 moving 2.5 gives nextX 102.
  const int nextX = static_cast<int>(std::trunc(x + dx));
  const int nextY = static_cast<int>(std::trunc(y + dy));

  // Later tests win, so in a corner the top wall decides.
  int surface = kNoSurface;
  // The walls are at x 20 and 460 and y 20, tested against the ball's edge 8 pixels from its
  // centre.
  if (nextX + 8 > 460) {
    surface = 270;
    c.PlaySound(Sound::Ping);
  }
  if (nextX - 8 < 20) {
    surface = 90;
    c.PlaySound(Sound::Ping);
  }
  if (nextY - 8 < 20) {
    surface = 180;
    c.PlaySound(Sound::Ping);
  }

  for (auto& brick : c.bricks) {
    // A fire ball damages every breakable brick it meets without taking a surface from it; a solid
    // brick still stops and bounces it.
    if (type == btFire && brick->special != bsSolid) {
      brick->HitBall(c, nextX, nextY, 8, dx, dy);  // burns through
      continue;
    }
    int answer = brick->HitBall(c, nextX, nextY, 8, dx, dy);
    if (answer != kNoSurface) {
      surface = answer;
      break;
    }
  }

  if (dy >= 0) {
    const CPaddle& p = c.paddle;
    const int hw = p.HalfWidth(c);
    if (y + 8 >= static_cast<float>(p.y - 8) && y + 8 < static_cast<float>(p.y + 8) &&
        x >= static_cast<float>(p.x - hw) && x <= static_cast<float>(p.x + hw)) {
      surface = 0;
      // The distance from the paddle centre steers the bounce: with hw 32, a ball 16 pixels left
      // of centre adds 45*16/32 = 22 degrees before the reflection.
      const int64_t offset = 45 * static_cast<int64_t>(p.x - static_cast<int>(std::trunc(x)));
      heading += static_cast<int>(offset / hw);
      c.PlaySound(Sound::Ping);
      if (type == btMagnet) {
        stuck = true;
        y = static_cast<float>(p.y);
      }
    }
  }

  bool floaterHit = false;
  for (size_t i = 0; i < c.floaters.size(); ++i) {
    if (c.floaters[i]->HitBall(c, nextX, nextY, 8)) {
      // Only the first floater hit is removed. The ball then turns straight back and ignores any
      // surface found this step.
      c.floaters.erase(c.floaters.begin() + static_cast<long>(i));
      floaterHit = true;
      break;
    }
  }

  if (floaterHit) {
    heading += 180;
  } else if (surface != kNoSurface) {
    heading = ReflectAngle(heading, surface, *c.random);
  }
  // The clamp runs on every step, whether or not anything was hit.
  heading = ClampAngle(heading);

  h = static_cast<float>(heading) * kDegree;
  x += static_cast<float>(speed) * std::cos(h);
  y += static_cast<float>(speed) * std::sin(h);

  // Lost even when the paddle bounced it in this same step.
  if (nextY + 8 > 425) {
    SpawnBallZapp(c, static_cast<int>(std::trunc(x)), static_cast<int>(std::trunc(y)));
    return false;
  }
  return true;
}

}  // namespace plinkadex
