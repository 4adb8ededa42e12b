#include "Icons.h"

#include <cmath>

#include "Art.h"

namespace blixmedia {

namespace {

// A rounded tile filling the icon, lighter at the top.
void tile(Image& img, Color top, Color bottom) {
  const float s = static_cast<float>(img.width());
  fillShape(img, roundedBox(0.5f, 0.5f, s - 0.5f, s - 0.5f, s * 0.18f),
            [&](float, float y) { return mix(top, bottom, clamp01(y / s)); });
}

}  // namespace

Image blixIcon(int size) {
  Image img(size, size, {0, 0, 0, 0});
  tile(img, rgb(236, 150, 52), rgb(176, 62, 28));
  const float s = static_cast<float>(size);
  drawBomb(img, s * 0.45f, s * 0.58f, s * 0.32f);
  return img;
}

Image showcaseIcon(int size) {
  Image img(size, size, {0, 0, 0, 0});
  tile(img, rgb(40, 90, 170), rgb(16, 30, 70));
  const float s = static_cast<float>(size);
  // A flat-topped grass hex tile in the lower left, with a light rim.
  const float cx = s * 0.42f, cy = s * 0.62f, r = s * 0.3f;
  std::vector<float> hex;
  for (int i = 0; i < 6; ++i) {
    const float a = static_cast<float>(i) * 1.0471976f;
    hex.push_back(cx + r * std::cos(a));
    hex.push_back(cy + r * std::sin(a));
  }
  const Shape cell = polygon(hex);
  fillShape(img, cell, rgb(230, 240, 250));
  const Shape inner = [&](float x, float y) { return cell(x, y) + s * 0.05f; };
  fillShape(img, inner,
            [&](float x, float y) { return mix(rgb(110, 220, 120), rgb(30, 130, 60), clamp01((y - cy + r) / (2 * r))); });
  // The sun in the upper right with a glow and a short streak of flare.
  const float sx = s * 0.74f, sy = s * 0.26f;
  glowShape(img, circle(sx, sy, s * 0.1f), rgb(255, 220, 120), s * 0.16f, 0.9f);
  fillShape(img, capsule(sx - s * 0.2f, sy + s * 0.2f, sx + s * 0.2f, sy - s * 0.2f, s * 0.02f + 0.35f), rgb(255, 240, 200, 0.8f));
  fillShape(img, circle(sx, sy, s * 0.1f), rgb(255, 250, 220));
  return img;
}

}  // namespace blixmedia
