#pragma once

#include "Types.h"

namespace plinkadex {

struct Context;

// A 32 x 16 brick; x and y are its centre.
class CBrick {
 public:
  CBrick(int x_, int y_, TBrickColour colour_, TBrickSpecial special_, TBrickBonus bonus_)
      : x(x_), y(y_), colour(colour_), special(special_), bonus(bonus_), firstColour(colour_) {}
  // Tests a ball at its next position (bx, by) moving by (dx, dy). Returns the surface hit
  // (0 top, 180 bottom, 90 left side, 270 right side) or kNoSurface, and applies the hit.
  int HitBall(Context& context, int bx, int by, int r, float dx, float dy);
  // Returns false once the brick is empty, so the caller removes it.
  bool Update();

  int x, y;
  TBrickColour colour;
  TBrickSpecial special;
  TBrickBonus bonus;
  int flash = 0;
  TBrickColour firstColour;  // before any crack: the colour its shards fly in
};

}  // namespace plinkadex
