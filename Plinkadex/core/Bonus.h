// Falling bonus capsules and the powers they give.
#pragma once

#include "Types.h"

namespace plinkadex {

struct Context;
class Random;

class CBonus {
 public:
  CBonus(int x_, int y_, TBrickBonus type_) : x(x_), y(y_), previousY(y_), type(type_) {}
  // Falls 3 pixels; returns false once below the field.
  bool Update();
  // Applies the power when the paddle at (px, py) catches the capsule. Returns true when
  // caught; the caller then removes it.
  bool CheckPickup(Context& context, int px, int py);

  int x, y;
  int previousY;  // where the last step found it, for drawing between steps
  TBrickBonus type;
};

void SpawnBonus(Context& context, int x, int y, TBrickBonus bonus);
void SetBallType(Context& context, TBallType type);
void SetBallSpeed(Context& context, int speed);
// Bonus for a free brick; the mix gets harder every 30 maps.
TBrickBonus RandomBonus(Random& random, int mapIndex);
// Entry i (0..23) of the bonus table for a band (out-of-range bands use the last row).
TBrickBonus BonusTableEntry(int band, int i);

}  // namespace plinkadex
