// The blast sound: a short synthesized explosion, 16-bit mono PCM WAV.
#include <cmath>
#include <cstdint>
#include <vector>

#include "Media.h"

namespace blixmedia {

namespace {

constexpr int kRate = 22050;

Bytes wav16(const std::vector<float>& samples) {
  Bytes b;
  auto put32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back((v >> (8 * i)) & 0xFF);
  };
  auto put16 = [&](uint16_t v) {
    b.push_back(v & 0xFF);
    b.push_back(v >> 8);
  };
  uint32_t data = static_cast<uint32_t>(samples.size() * 2);
  b.insert(b.end(), {'R', 'I', 'F', 'F'});
  put32(36 + data);
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  put32(16);
  put16(1);  // PCM
  put16(1);  // mono
  put32(kRate);
  put32(kRate * 2);
  put16(2);
  put16(16);
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  put32(data);
  for (float s : samples) {
    long v = std::lround(std::fmax(-1.0f, std::fmin(1.0f, s)) * 32767.0f);
    put16(static_cast<uint16_t>(static_cast<int16_t>(v)));
  }
  return b;
}

std::vector<float> explosion() {
  const float seconds = 1.3f;
  const int n = static_cast<int>(seconds * kRate);
  std::vector<float> out(n);
  Rng rng(4242);
  float low = 0, low2 = 0, phase = 0;
  for (int i = 0; i < n; ++i) {
    float t = static_cast<float>(i) / kRate;
    float noise = rng.uniform() * 2 - 1;
    // Noise through a low-pass filter whose cut-off falls as the blast dies.
    float cutoff = 0.05f + 0.5f * std::exp(-t * 9.0f);
    low += cutoff * (noise - low);
    low2 += cutoff * (low - low2);
    // The thump: a sine sweeping down from 90 Hz to 35 Hz.
    float freq = 35.0f + 55.0f * std::exp(-t * 6.0f);
    phase += 6.2831853f * freq / kRate;
    float thump = std::sin(phase) * std::exp(-t * 5.0f);
    float attack = std::fmin(1.0f, t / 0.004f);
    float body = low2 * 3.2f * std::exp(-t * 3.2f);
    float crackle = (rng.uniform() > 0.9985f ? (rng.uniform() * 2 - 1) * 0.6f : 0.0f) * std::exp(-t * 2.5f);
    out[i] = attack * (0.75f * thump + body + crackle);
  }
  // Normalise to leave some headroom, and fade the last 50 ms to silence.
  float peak = 0;
  for (float s : out) peak = std::fmax(peak, std::fabs(s));
  for (int i = 0; i < n; ++i) {
    float fade = std::fmin(1.0f, (n - 1 - i) / (0.05f * kRate));
    out[i] = out[i] / peak * 0.9f * fade;
  }
  return out;
}

}  // namespace

void addSound(MediaSet& media) { media.add("Sound/explode.wav", wav16(explosion())); }

}  // namespace blixmedia
