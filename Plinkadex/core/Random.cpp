/*
 * Uniform draws from a seeded Mersenne Twister. RandomNonZero redraws in -n..n until the value is
 * not zero.
 */
#include "Random.h"

namespace plinkadex {

int Random::Next(int n) {
  if (n < 1) return 0;
  return std::uniform_int_distribution<int>(0, n - 1)(engine_);
}

int RandomNonZero(Random& random, int n) {
  int r = 0;
  do {
    r = random.Next(2 * n + 1) - n;
  } while (r == 0);
  return r;
}

}  // namespace plinkadex
