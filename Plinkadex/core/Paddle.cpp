#include "Paddle.h"

#include <algorithm>

#include "Context.h"

namespace plinkadex {

int CPaddle::HalfWidth(const Context& c) const { return c.metrics.paddleWidth[size] / 2 + 2; }

void CPaddle::Clamp(const Context& c) {
  // The classic margin of five quarters of the half width, and never farther out than the
  // picture (drawn from x - half width) fits between the side walls at 20 and 460.
  const int hw = HalfWidth(c), w = c.metrics.paddleWidth[size];
  const int m = (5 * hw) / 4;
  const int low = std::max(m, 20 + hw), high = std::min(480 - m, 460 + hw - w);
  if (x < low) x = low;
  if (x > high) x = high;
}

void CPaddle::Update(Context& c) {
  int step = direction * c.controls.keySpeed;
  if (slow) step /= 2;
  if (c.host.KeyDown(c.controls.right)) x += step;
  if (c.host.KeyDown(c.controls.left)) x -= step;
  Clamp(c);
  for (size_t i = c.bonuses.size(); i-- > 0;) {
    if (i < c.bonuses.size() && c.bonuses[i]->CheckPickup(c, x, y)) {
      c.bonuses.erase(c.bonuses.begin() + static_cast<long>(i));
    }
  }
}

void CPaddle::MouseMove(Context& c, int pointerX) {
  // Speed 2 is the classic rule: half the pointer's travel, a fifth when slow.
  const int before = x;
  x += ((pointerX - 240) * direction * c.mouseSpeed) / (slow ? 10 : 4);
  Clamp(c);
  previousX += x - before;  // the pointer moves the paddle at once, not over a step
}

}  // namespace plinkadex
