#pragma once

#include "Types.h"

namespace plinkadex {

struct Context;

// A ball of radius 8; x and y are its centre in playfield pixels.
class CBall {
 public:
  // Speed from the level's base speed, a random upward heading (240..299).
  CBall(Context& context, float x, float y, TBallType type);
  // One game step. Returns false when the ball has dropped out of the field; the caller
  // then removes it.
  bool Update(Context& context);

  float x, y;
  float previousX, previousY;  // where the last step found it, for drawing between steps
  int speed;
  int heading;
  TBallType type;
  bool stuck = false;
};

}  // namespace plinkadex
