// Floating-point RGBA pictures and the drawing helpers the generator paints with.
// Everything here is deterministic: no clocks, no global random state.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace blixmedia {

struct Color {
  float r = 0, g = 0, b = 0, a = 1;
};

Color rgb(int r, int g, int b, float a = 1.0f);
Color mix(const Color& x, const Color& y, float t);
Color scale(const Color& c, float k);  // scales r, g, b, keeps alpha
float clamp01(float v);
float smoothstep(float e0, float e1, float x);

class Image {
 public:
  Image() = default;
  Image(int width, int height, Color fill = {0, 0, 0, 1});

  int width() const { return w_; }
  int height() const { return h_; }
  Color& at(int x, int y) { return px_[static_cast<size_t>(y) * w_ + x]; }
  const Color& at(int x, int y) const { return px_[static_cast<size_t>(y) * w_ + x]; }
  // Texel lookup with wrap-around (for tiling) or clamping.
  Color wrapped(int x, int y) const;
  Color clamped(int x, int y) const;
  // Bilinear lookup, u and v in 0..1 over the whole picture, wrapping.
  Color sample(float u, float v) const;
  Color sampleClamped(float u, float v) const;

  // "Over" blend of c with coverage k (0..1) at one pixel; ignores pixels outside.
  void blend(int x, int y, const Color& c, float k = 1.0f);
  void fill(const Color& c);
  // Copies src (alpha-blended) with its top-left corner at (x, y).
  void draw(const Image& src, int x, int y, float opacity = 1.0f);
  // Resamples the whole picture to a new size (area average when shrinking).
  Image resized(int width, int height) const;

 private:
  int w_ = 0, h_ = 0;
  std::vector<Color> px_;
};

// Signed distance of a point to a shape, in pixels: negative inside.
using Shape = std::function<float(float x, float y)>;

Shape circle(float cx, float cy, float r);
Shape roundedBox(float x0, float y0, float x1, float y1, float radius);
Shape capsule(float ax, float ay, float bx, float by, float r);
Shape polygon(std::vector<float> xy);  // x0, y0, x1, y1, ... (any winding)
Shape ring(float cx, float cy, float r, float thickness);
Shape unite(Shape a, Shape b);
Shape subtract(Shape a, Shape b);

// Fills a shape with anti-aliased edges. The paint callback chooses the colour
// per pixel (gradients, textures); the simple form paints one colour.
void fillShape(Image& img, const Shape& s, const std::function<Color(float x, float y)>& paint);
void fillShape(Image& img, const Shape& s, const Color& c);
// A soft glow: colour c whose strength falls off over `spread` pixels outside the shape.
void glowShape(Image& img, const Shape& s, const Color& c, float spread, float strength = 1.0f);
// A drop shadow beneath a shape (offset dx, dy, blurred over `soft` pixels).
void shadowShape(Image& img, const Shape& s, float dx, float dy, float soft, float opacity);

// Deterministic pseudo random numbers and value noise.
class Rng {
 public:
  explicit Rng(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
  uint64_t next();
  float uniform();                      // 0..1
  float range(float lo, float hi) { return lo + (hi - lo) * uniform(); }
  int below(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }

 private:
  uint64_t s_;
};

float hash01(int x, int y, uint32_t seed);
// Value noise tiling with the given period (in lattice cells), 0..1.
float valueNoise(float x, float y, int period, uint32_t seed);
// Fractal sum of tiling value noise; x, y in 0..1 over the tile, base lattice `cells`.
float fbm(float u, float v, int cells, int octaves, uint32_t seed);

}  // namespace blixmedia
