// Uniform random integers, reseeded at every map load.
#pragma once

#include <cstdint>
#include <random>

namespace plinkadex {

class Random {
 public:
  virtual ~Random() = default;
  virtual void Seed(uint32_t seed) { engine_.seed(seed); }
  // A whole number in 0..n-1; 0 when n < 1.
  virtual int Next(int n);

 private:
  std::mt19937 engine_{5489u};
};

// Repeats until the value in -n..n is not 0 (n must be at least 1).
int RandomNonZero(Random& random, int n);

}  // namespace plinkadex
