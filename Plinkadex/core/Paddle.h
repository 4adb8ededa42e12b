#pragma once

#include "Types.h"

namespace plinkadex {

struct Context;

class CPaddle {
 public:
  int HalfWidth(const Context& context) const;
  // Keyboard movement, clamping and bonus pickups; once per game step.
  void Update(Context& context);
  // Mouse rule for one motion event at pointer x.
  void MouseMove(Context& context, int pointerX);
  void Clamp(const Context& context);
  void ResetPowers() {
    size = psNormal;
    direction = 1;
    slow = false;
  }

  int x = 240, y = 420;
  int previousX = 240;  // where the last step found it, for drawing between steps
  TPaddleSize size = psNormal;
  int direction = 1;  // -1 reverses the controls
  bool slow = false;
};

}  // namespace plinkadex
