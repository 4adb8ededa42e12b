#pragma once

namespace plinkadex {

struct Context;

// A bubble that sinks in through the gate, drifts about and bounces the ball back.
class CFloater {
 public:
  explicit CFloater(int spriteWidth);
  void Update(Context& context);
  // True when a ball at (bx, by) with radius r touches it; scores and spawns the zap.
  // The caller removes the floater.
  bool HitBall(Context& context, int bx, int by, int r);

  int x, y;
  int dx = 0, dy = 0;
  int radius;
  bool entering = true;
  int age = 0;
};

}  // namespace plinkadex
