// Small building blocks for synthesised sound: oscillators, envelopes, a
// seeded noise source and one-pole filters.
#pragma once
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace plinkmedia::synth {

constexpr double kTau = 2.0 * std::numbers::pi;

enum class Wave { Sine, Triangle, Square, Saw, Pulse25 };

inline double wave(Wave w, double phase) {  // phase in cycles
  const double p = phase - std::floor(phase);
  switch (w) {
    case Wave::Sine: return std::sin(kTau * p);
    case Wave::Triangle: return p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p;
    case Wave::Square: return p < 0.5 ? 1.0 : -1.0;
    case Wave::Pulse25: return p < 0.25 ? 1.0 : -1.0;
    case Wave::Saw: return 2.0 * p - 1.0;
  }
  return 0.0;
}

// A fixed-seed xorshift: the same noise on every run.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1u) {}
  double next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<double>(state_) / 2147483648.0 - 1.0;
  }
  std::uint32_t below(std::uint32_t n) {
    next();
    return state_ % n;
  }

 private:
  std::uint32_t state_;
};

class LowPass {
 public:
  double run(double x, double cutoff, double rate) {
    const double a = 1.0 - std::exp(-kTau * cutoff / rate);
    y_ += a * (x - y_);
    return y_;
  }

 private:
  double y_ = 0.0;
};

class HighPass {
 public:
  double run(double x, double cutoff, double rate) { return x - lp_.run(x, cutoff, rate); }

 private:
  LowPass lp_;
};

// Attack, then exponential decay with the given time constant.
inline double env_exp(double t, double attack, double decay) {
  if (t < 0) return 0.0;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}

// Attack, hold at full level, then linear release to zero by length.
inline double env_ahr(double t, double attack, double length, double release) {
  if (t < 0 || t >= length) return 0.0;
  if (t < attack) return t / attack;
  if (t > length - release) return (length - t) / release;
  return 1.0;
}

inline double note_hz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

}  // namespace plinkmedia::synth
