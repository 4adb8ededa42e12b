/*
 * Draws the bonus icons procedurally. Shapes are functions of a point, which bevel reads as signed
 * distances that are negative inside; fill, glow and shadow calls paint them onto an Image in
 * order, so later calls cover earlier ones. bonusIcon lays out each icon on a 64-unit grid at four
 * times its size, paints a plate in the bonusColor, adds the letter's symbol from drawBomb,
 * drawFlame, drawCrate or a star, then reduces the image.
 */
#include "Art.h"

#include <cmath>

namespace blixmedia {

// Shading of a rim band `width` deep inside the edge, in -1..1: 0 outside the band, else how much
// the outward gradient, from central differences one unit apart, faces up-left, fading from full
// at the edge to 0 at depth `width`. At a box's left edge, half a width in: 0.71 × 0.5 = 0.35.
float bevel(const Shape& s, float x, float y, float width) {
  float d = s(x, y);
  if (d > 0 || d < -width) return 0;
  float gx = s(x + 0.5f, y) - s(x - 0.5f, y), gy = s(x, y + 0.5f) - s(x, y - 0.5f);
  float len = std::sqrt(gx * gx + gy * gy);
  if (len <= 0) return 0;
  // Outward normal pointing to the light (up-left) means a lit rim.
  float lit = (-gx - gy) / (len * 1.41421356f);
  return lit * (1.0f - (-d / width));
}

Color bonusColor(char letter) {
  switch (letter) {
    case 'A': return rgb(255, 160, 30);   // more bombs: amber
    case 'B': return rgb(240, 60, 40);    // longer blast: red
    case 'C': return rgb(70, 220, 90);    // speed: green
    case 'D': return rgb(190, 90, 255);   // blasts pass crates: violet
    default: return rgb(60, 210, 230);    // unused: teal
  }
}

void drawBomb(Image& img, float cx, float cy, float r) {
  shadowShape(img, circle(cx, cy, r), r * 0.12f, r * 0.18f, r * 0.25f, 0.45f);
  // Fuse collar and cord.
  float nx = cx + r * 0.55f, ny = cy - r * 0.72f;
  fillShape(img, capsule(nx, ny, nx + r * 0.35f, ny - r * 0.45f, r * 0.07f), rgb(150, 120, 80));
  fillShape(img, circle(cx, cy, r), [&](float x, float y) {
    float dx = (x - cx) / r, dy = (y - cy) / r;
    // A bright spot up-left of the middle, over a tint that darkens toward the lower right.
    float shine = std::exp(-((dx + 0.35f) * (dx + 0.35f) + (dy + 0.4f) * (dy + 0.4f)) * 9.0f);
    float shade = 0.55f - 0.45f * (dx * 0.5f + dy * 0.7f);
    Color base = scale(rgb(40, 46, 64), clamp01(shade));
    return mix(base, rgb(230, 235, 255), shine * 0.9f);
  });
  Shape collar = roundedBox(nx - r * 0.2f, ny - r * 0.12f, nx + r * 0.2f, ny + r * 0.14f, r * 0.06f);
  fillShape(img, collar, [&](float x, float y) {
    return mix(rgb(210, 170, 70), rgb(120, 90, 30), clamp01((y - (ny - r * 0.12f)) / (r * 0.26f)));
  });
  // Spark.
  float sx = nx + r * 0.38f, sy = ny - r * 0.5f;
  glowShape(img, circle(sx, sy, r * 0.08f), rgb(255, 200, 60), r * 0.4f, 0.9f);
  for (int i = 0; i < 8; ++i) {
    // Eight rays 45 degrees apart, alternately 0.34 r and 0.22 r long.
    float a = i * 0.785398f, len = (i % 2 ? 0.22f : 0.34f) * r;
    fillShape(img, capsule(sx, sy, sx + std::cos(a) * len, sy + std::sin(a) * len, r * 0.025f), rgb(255, 240, 180));
  }
  fillShape(img, circle(sx, sy, r * 0.07f), rgb(255, 255, 230));
}

void drawCrate(Image& img, float x, float y, float s) {
  Shape outer = roundedBox(x, y, x + s, y + s, s * 0.04f);
  shadowShape(img, outer, s * 0.04f, s * 0.06f, s * 0.08f, 0.5f);
  fillShape(img, outer, [&](float px, float py) {
    // The grain is stretched much more along x than y, so it runs horizontally; the fmod below
    // splits the face into four planks whose first 5 % is darkened as a seam.
    float grain = fbm((px - x) / s * 0.5f, (py - y) / s * 4.0f, 4, 3, 77);
    Color wood = mix(rgb(158, 100, 48), rgb(198, 136, 74), grain);
    float plank = std::fmod((py - y) / s * 4.0f, 1.0f);
    if (plank < 0.05f) wood = scale(wood, 0.55f);
    return wood;
  });
  float b = s * 0.13f;
  Shape inner = roundedBox(x + b, y + b, x + s - b, y + s - b, s * 0.02f);
  Shape frame = subtract(outer, inner);
  Shape brace = capsule(x + b, y + s - b, x + s - b, y + b, s * 0.065f);
  auto beam = [&](float px, float py) {
    float g = fbm((px - x) / s * 3.0f, (py - y) / s * 3.0f, 4, 3, 91);
    return mix(rgb(122, 76, 36), rgb(166, 108, 58), g);
  };
  // The brace, bottom-left to top-right, is filled before the frame so the frame covers its ends;
  // the nails sit at the four frame corners, b/2 in.
  fillShape(img, brace, beam);
  fillShape(img, frame, beam);
  for (int i = 0; i < 4; ++i) {
    float nx = i % 2 ? x + s - b / 2 : x + b / 2, ny = i / 2 ? y + s - b / 2 : y + b / 2;
    fillShape(img, circle(nx, ny, s * 0.025f), rgb(70, 60, 55));
  }
}

void drawFlame(Image& img, float cx, float cy, float h, Color outer, Color hot) {
  // An eight-point teardrop with its tip up at cy - h·k; nested copies at 1, 0.62 and 0.34 run
  // from the outer colour to `hot`.
  auto tongue = [&](float k) {
    float w = h * 0.32f * k, t = h * k;
    return polygon({cx, cy - t, cx + w * 0.55f, cy - t * 0.55f, cx + w, cy - t * 0.2f, cx + w * 0.7f, cy + w * 0.35f,
                    cx, cy + w * 0.55f, cx - w * 0.7f, cy + w * 0.35f, cx - w, cy - t * 0.2f, cx - w * 0.5f, cy - t * 0.62f});
  };
  glowShape(img, tongue(1.0f), outer, h * 0.25f, 0.6f);
  fillShape(img, tongue(1.0f), outer);
  fillShape(img, tongue(0.62f), mix(outer, hot, 0.6f));
  fillShape(img, tongue(0.34f), hot);
}

Image bonusIcon(char letter, int size, bool opaqueBack) {
  // Drawn at 4x and reduced, so small icons stay crisp.
  const int S = size * 4;
  const float k = S / 64.0f;
  Color col = bonusColor(letter);
  Image img(S, S, opaqueBack ? rgb(14, 16, 26) : Color{0, 0, 0, 0});
  Shape plate = roundedBox(4 * k, 4 * k, 60 * k, 60 * k, 12 * k);
  glowShape(img, plate, col, 5 * k, 0.8f);
  fillShape(img, plate, [&](float x, float y) {
    float dx = x / S - 0.45f, dy = y / S - 0.4f;
    float r = std::sqrt(dx * dx + dy * dy);
    Color inner = mix(col, rgb(255, 255, 255), 0.35f);
    // Radial gradient from a lightened colour near (0.45, 0.4) of the icon to 35 % of the colour
    // from distance 0.59 on; the bevel then lightens lit rim parts and darkens the others.
    Color c = mix(inner, scale(col, 0.35f), clamp01(r * 1.7f));
    float b = bevel(plate, x, y, 5 * k);
    return b >= 0 ? mix(c, rgb(255, 255, 255), b * 0.7f) : mix(c, rgb(0, 0, 0), -b * 0.6f);
  });
  fillShape(img, ring(32 * k, 32 * k, 22 * k, 1.5f * k), Color{1, 1, 1, 0.25f});
  Color white = rgb(255, 255, 255);
  switch (letter) {
    case 'A': {
      drawBomb(img, 28 * k, 36 * k, 15 * k);
      Shape plus = unite(roundedBox(43 * k, 12 * k, 47 * k, 28 * k, 1.5f * k), roundedBox(37 * k, 18 * k, 53 * k, 22 * k, 1.5f * k));
      // The plus sign is filled translucent black, then shadowed, then filled white.
      fillShape(img, plus, [&](float, float) { return Color{0, 0, 0, 0.6f}; });
      shadowShape(img, plus, 1 * k, 1 * k, 2 * k, 0.5f);
      fillShape(img, plus, white);
      break;
    }
    case 'B': {
      drawFlame(img, 32 * k, 44 * k, 30 * k, rgb(255, 90, 20), rgb(255, 250, 190));
      Shape arrows = unite(polygon({6 * k, 48 * k, 16 * k, 41 * k, 16 * k, 55 * k}), polygon({58 * k, 48 * k, 48 * k, 41 * k, 48 * k, 55 * k}));
      fillShape(img, arrows, white);
      break;
    }
    case 'C': {
      Shape bolt = polygon({36 * k, 8 * k, 18 * k, 36 * k, 30 * k, 36 * k, 24 * k, 57 * k, 47 * k, 26 * k, 35 * k, 26 * k, 42 * k, 8 * k});
      glowShape(img, bolt, rgb(255, 255, 160), 6 * k, 0.7f);
      shadowShape(img, bolt, 1.5f * k, 2 * k, 2 * k, 0.5f);
      fillShape(img, bolt, [&](float, float y) { return mix(rgb(255, 255, 230), rgb(255, 210, 40), y / S); });
      for (int i = 0; i < 3; ++i)
        fillShape(img, capsule(8 * k, (30 + i * 7) * k, (16 - i * 2) * k, (30 + i * 7) * k, 1.4f * k), Color{1, 1, 1, 0.85f});
      break;
    }
    case 'D': {
      drawCrate(img, 18 * k, 20 * k, 28 * k);
      Shape arrow = unite(roundedBox(6 * k, 31 * k, 48 * k, 37 * k, 2 * k), polygon({46 * k, 25 * k, 59 * k, 34 * k, 46 * k, 43 * k}));
      glowShape(img, arrow, rgb(255, 150, 40), 5 * k, 0.8f);
      fillShape(img, arrow, [&](float x, float) { return mix(rgb(255, 120, 20), rgb(255, 250, 200), x / S); });
      break;
    }
    default: {
      std::vector<float> pts;
      for (int i = 0; i < 10; ++i) {
        // Ten points from the top (-90 degrees) in 36-degree steps, alternately radius 22 and 10,
        // give a five-pointed star.
        float a = -1.5707963f + i * 0.6283185f, r = (i % 2 ? 10.0f : 22.0f) * k;
        pts.push_back(32 * k + std::cos(a) * r);
        pts.push_back(33 * k + std::sin(a) * r);
      }
      Shape star = polygon(pts);
      glowShape(img, star, white, 6 * k, 0.6f);
      fillShape(img, star, [&](float x, float y) {
        float b = bevel(star, x, y, 4 * k);
        // 0.5 - b turns lit rim parts pale and shaded ones gold; inner points, where bevel gives
        // 0, mix halfway.
        return mix(rgb(255, 250, 210), rgb(255, 200, 60), clamp01(0.5f - b));
      });
      break;
    }
  }
  return img.resized(size, size);
}

}  // namespace blixmedia
