// A small anti-aliased RGBA drawing surface for making sprites. Shapes are
// tested at 4 x 4 points per pixel and painted source-over.
#pragma once
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace plinkmedia {

struct Rgba {
  float r = 0, g = 0, b = 0, a = 0;
};

Rgba rgb(int r, int g, int b, float a = 1.0f);
Rgba mix(const Rgba& x, const Rgba& y, float t);

using Shape = std::function<bool(float x, float y)>;
using Paint = std::function<Rgba(float x, float y)>;

class Canvas {
 public:
  Canvas(int width, int height, Rgba fill = {});
  int width() const { return width_; }
  int height() const { return height_; }
  Rgba& at(int x, int y) { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
  const Rgba& at(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }

  // Paints every pixel the shape covers, weighted by its coverage.
  void fill(const Shape& shape, const Paint& paint);
  void fill(const Shape& shape, Rgba colour);
  // Blends one pixel; coverage scales the source alpha. Off-canvas is ignored.
  void blend(int x, int y, Rgba colour, float coverage = 1.0f);
  // Copies another canvas over this one at (x, y), source-over.
  void draw(const Canvas& src, int x, int y);

 private:
  int width_, height_;
  std::vector<Rgba> pixels_;
};

// Shapes, in pixel coordinates (pixel centres at +0.5).
Shape circle(float cx, float cy, float r);
Shape ellipse(float cx, float cy, float rx, float ry);
Shape rect(float x0, float y0, float x1, float y1);
Shape rounded_rect(float x0, float y0, float x1, float y1, float radius);
Shape segment(float x0, float y0, float x1, float y1, float half_width);
Shape polygon(std::vector<std::pair<float, float>> points);
Shape ring(float cx, float cy, float r_outer, float r_inner);
Shape minus(Shape a, Shape b);
Shape unite(Shape a, Shape b);

// Paints.
Paint solid(Rgba c);
Paint vertical(float y0, Rgba top, float y1, Rgba bottom);
Paint radial(float cx, float cy, float r, Rgba centre, Rgba edge);

}  // namespace plinkmedia
