#include "Palette.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace plinkmedia {
namespace {

std::uint8_t to_byte(float v) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

Palette build_palette() {
  Palette p{};
  int n = 0;
  p[n++] = {0, 0, 0};
  p[n++] = {255, 0, 255};
  // 32 greys, none of them pure black so black stays unique.
  for (int i = 0; i < 32; ++i) {
    const float v = 0.035f + 0.965f * static_cast<float>(i) / 31.0f;
    p[n++] = {to_byte(v), to_byte(v), to_byte(v)};
  }
  // Thirteen hue ramps of 16 steps: deep shade, full colour, pale tint.
  const float hues[13][3] = {
      {0.90f, 0.16f, 0.16f},  // red
      {0.96f, 0.51f, 0.12f},  // orange
      {0.98f, 0.84f, 0.16f},  // yellow
      {0.59f, 0.86f, 0.16f},  // lime
      {0.16f, 0.75f, 0.27f},  // green
      {0.12f, 0.75f, 0.67f},  // teal
      {0.16f, 0.78f, 0.94f},  // sky
      {0.16f, 0.39f, 0.94f},  // blue
      {0.35f, 0.24f, 0.86f},  // indigo
      {0.67f, 0.24f, 0.86f},  // purple
      {0.94f, 0.31f, 0.67f},  // pink
      {0.59f, 0.37f, 0.22f},  // brown
      {0.45f, 0.52f, 0.64f},  // steel
  };
  for (const auto& h : hues) {
    for (int j = 0; j < 16; ++j) {
      const float t = static_cast<float>(j) / 15.0f;
      float c[3];
      for (int k = 0; k < 3; ++k) {
        if (t < 0.62f) {
          c[k] = h[k] * (0.10f + 0.90f * t / 0.62f);
        } else {
          const float w = (t - 0.62f) / 0.38f * 0.82f;
          c[k] = h[k] + (1.0f - h[k]) * w;
        }
      }
      p[n++] = {to_byte(c[0]), to_byte(c[1]), to_byte(c[2])};
    }
  }
  // Night-sky blues for backgrounds and panels.
  for (int j = 0; n < 256; ++j) {
    const float t = static_cast<float>(j) / 13.0f;
    p[n++] = {to_byte(0.03f + 0.16f * t), to_byte(0.04f + 0.20f * t), to_byte(0.10f + 0.38f * t)};
  }
  return p;
}

}  // namespace

const Palette& game_palette() {
  static const Palette palette = build_palette();
  return palette;
}

std::uint8_t nearest_index(float r, float g, float b) {
  // A 6-bit-per-channel cache keeps quantising large pictures quick.
  static std::vector<std::int16_t> cache(64 * 64 * 64, -1);
  const int qr = std::clamp(static_cast<int>(r * 63.0f + 0.5f), 0, 63);
  const int qg = std::clamp(static_cast<int>(g * 63.0f + 0.5f), 0, 63);
  const int qb = std::clamp(static_cast<int>(b * 63.0f + 0.5f), 0, 63);
  std::int16_t& slot = cache[(qr * 64 + qg) * 64 + qb];
  if (slot >= 0) return static_cast<std::uint8_t>(slot);
  const Palette& p = game_palette();
  const float fr = qr * 255.0f / 63.0f, fg = qg * 255.0f / 63.0f, fb = qb * 255.0f / 63.0f;
  int best = 0;
  float best_d = 1e30f;
  for (int i = 0; i < 256; ++i) {
    if (i == kMagenta) continue;
    const float dr = fr - p[i].r, dg = fg - p[i].g, db = fb - p[i].b;
    const float mean_r = (fr + p[i].r) * 0.5f;
    // Red-weighted distance: cheap and close to what the eye sees.
    const float d = (2.0f + mean_r / 256.0f) * dr * dr + 4.0f * dg * dg + (3.0f - mean_r / 256.0f) * db * db;
    if (d < best_d) {
      best_d = d;
      best = i;
    }
  }
  slot = static_cast<std::int16_t>(best);
  return static_cast<std::uint8_t>(best);
}

}  // namespace plinkmedia
