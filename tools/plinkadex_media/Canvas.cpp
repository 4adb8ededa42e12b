/*
 * Holds the colour helpers, an RGBA float surface that blends source-over, and factories for
 * shapes and paints. A shape is a yes/no test at a point in pixel coordinates, and a paint gives a
 * colour at a point; both are lambdas holding copies of their arguments, so minus, unite and ring
 * build new tests out of old ones. Canvas::fill asks the shape at 16 points inside each pixel and
 * asks the paint once at the pixel centre. It then passes the share of hits as coverage to blend,
 * which scales the colour's alpha by it.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>

namespace plinkmedia {

// Each channel is divided by 255, so 255 gives 1.0 and 128 gives about 0.502; alpha is passed
// through unchanged.
Rgba rgb(int r, int g, int b, float a) {
  return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f, a};
}

// Because t is clamped, vertical and radial paints hold their end colours past y1 or past the
// radius instead of extrapolating.
Rgba mix(const Rgba& x, const Rgba& y, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

Canvas::Canvas(int width, int height, Rgba fill)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, fill) {}

void Canvas::blend(int x, int y, Rgba c, float coverage) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  // Colours are straight (not premultiplied) alpha, so the result is divided by out_a; for
  // example, red at a = 0.5 over opaque blue gives out_a = 1 and r = b = 0.5.
  const float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
  if (a <= 0.0f) return;
  Rgba& d = at(x, y);
  const float out_a = a + d.a * (1.0f - a);
  if (out_a <= 0.0f) return;
  d.r = (c.r * a + d.r * d.a * (1.0f - a)) / out_a;
  d.g = (c.g * a + d.g * d.a * (1.0f - a)) / out_a;
  d.b = (c.b * a + d.b * d.a * (1.0f - a)) / out_a;
  d.a = out_a;
}

// Every pixel of the canvas is tested, whatever the shape's extent; a pixel half inside gives 8
// hits and so coverage 0.5.
void Canvas::fill(const Shape& shape, const Paint& paint) {
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      int hits = 0;
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx)
          if (shape(x + (sx + 0.5f) / 4.0f, y + (sy + 0.5f) / 4.0f)) ++hits;
      if (hits == 0) continue;
      blend(x, y, paint(x + 0.5f, y + 0.5f), hits / 16.0f);
    }
  }
}

void Canvas::fill(const Shape& shape, Rgba colour) { fill(shape, solid(colour)); }

// Source pixels that land off this canvas are dropped by blend.
void Canvas::draw(const Canvas& src, int x, int y) {
  for (int sy = 0; sy < src.height(); ++sy)
    for (int sx = 0; sx < src.width(); ++sx) blend(x + sx, y + sy, src.at(sx, sy));
}

Shape circle(float cx, float cy, float r) {
  return [=](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; };
}

Shape ellipse(float cx, float cy, float rx, float ry) {
  return [=](float x, float y) {
    const float u = (x - cx) / rx, v = (y - cy) / ry;
    return u * u + v * v <= 1.0f;
  };
}

Shape rect(float x0, float y0, float x1, float y1) {
  return [=](float x, float y) { return x >= x0 && x < x1 && y >= y0 && y < y1; };
}

Shape rounded_rect(float x0, float y0, float x1, float y1, float radius) {
  return [=](float x, float y) {
    if (x < x0 || x >= x1 || y < y0 || y >= y1) return false;
    // The point is clamped into the rectangle shrunk by the radius; inside that core the distance
    // is 0, and near a corner it is the distance to the corner's arc centre.
    const float cx = std::clamp(x, x0 + radius, x1 - radius);
    const float cy = std::clamp(y, y0 + radius, y1 - radius);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
  };
}

Shape segment(float x0, float y0, float x1, float y1, float half_width) {
  return [=](float x, float y) {
    const float vx = x1 - x0, vy = y1 - y0;
    const float len2 = vx * vx + vy * vy;
    // The point is projected onto the segment and t is clamped to it, which gives round caps; a
    // zero-length segment becomes a disc of half_width.
    float t = len2 > 0 ? ((x - x0) * vx + (y - y0) * vy) / len2 : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    const float dx = x - (x0 + vx * t), dy = y - (y0 + vy * t);
    return dx * dx + dy * dy <= half_width * half_width;
  };
}

Shape polygon(std::vector<std::pair<float, float>> pts) {
  return [pts = std::move(pts)](float x, float y) {
    bool inside = false;
    for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
      const auto [xi, yi] = pts[i];
      const auto [xj, yj] = pts[j];
      // Even-odd crossing test: an edge counts when it straddles the horizontal line through y and
      // crosses it right of x. Horizontal edges fail the straddle test, so they never reach the
      // division.
      if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
    }
    return inside;
  };
}

Shape ring(float cx, float cy, float r_outer, float r_inner) {
  return minus(circle(cx, cy, r_outer), circle(cx, cy, r_inner));
}

Shape minus(Shape a, Shape b) {
  return [a = std::move(a), b = std::move(b)](float x, float y) { return a(x, y) && !b(x, y); };
}

Shape unite(Shape a, Shape b) {
  return [a = std::move(a), b = std::move(b)](float x, float y) { return a(x, y) || b(x, y); };
}

Paint solid(Rgba c) {
  return [=](float, float) { return c; };
}

Paint vertical(float y0, Rgba top, float y1, Rgba bottom) {
  return [=](float, float y) { return mix(top, bottom, (y - y0) / (y1 - y0)); };
}

Paint radial(float cx, float cy, float r, Rgba centre, Rgba edge) {
  return [=](float x, float y) {
    return mix(centre, edge, std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) / r);
  };
}

}  // namespace plinkmedia
