/*
 * Colour helpers, a float RGBA image, signed-distance shapes and seeded noise used by the drawing
 * code. Colours are straight (not premultiplied) 0..1 floats. A Shape returns a signed distance in
 * pixels, negative inside. fillShape, glowShape and shadowShape turn that distance into a
 * per-pixel weight and pass it to Image::blend, so every drawn pixel is composited over what is
 * already there. fbm stacks valueNoise octaves whose lattice wraps, so the noise tiles across u, v
 * in 0..1.
 */
#include "Image.h"

#include <algorithm>
#include <cmath>

namespace blixmedia {

Color rgb(int r, int g, int b, float a) { return {r / 255.0f, g / 255.0f, b / 255.0f, a}; }

// t is not clamped, so values outside 0..1 extrapolate. Alpha is mixed like the colour channels.
Color mix(const Color& x, const Color& y, float t) {
  return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

// Alpha is kept, and nothing is clamped, so k > 1 can push channels above 1.
Color scale(const Color& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// Example: with e0 = 0, e1 = 2 and x = 1, t is 0.5 and the result is 0.5.
float smoothstep(float e0, float e1, float x) {
  float t = clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

Image::Image(int width, int height, Color fill) : w_(width), h_(height), px_(static_cast<size_t>(width) * height, fill) {}

// In C++ the remainder keeps the sign of x, so negatives need one more period. Example: x = -1
// with w_ = 8 gives -1, then 7.
Color Image::wrapped(int x, int y) const {
  x %= w_;
  y %= h_;
  if (x < 0) x += w_;
  if (y < 0) y += h_;
  return at(x, y);
}

Color Image::clamped(int x, int y) const {
  return at(std::clamp(x, 0, w_ - 1), std::clamp(y, 0, h_ - 1));
}

// Texel i has its centre at (i + 0.5) / width, so 0.5 is subtracted. Example: width 4 and u = 0
// give fx = -0.5, x0 = -1 and tx = 0.5. The result is half pixel 0 and half pixel -1, which wraps
// to 3 or clamps to 0.
static Color bilinear(const Image& img, float u, float v, bool wrap) {
  float fx = u * img.width() - 0.5f, fy = v * img.height() - 0.5f;
  int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
  float tx = fx - x0, ty = fy - y0;
  auto get = [&](int x, int y) { return wrap ? img.wrapped(x, y) : img.clamped(x, y); };
  Color top = mix(get(x0, y0), get(x0 + 1, y0), tx);
  Color bottom = mix(get(x0, y0 + 1), get(x0 + 1, y0 + 1), tx);
  return mix(top, bottom, ty);
}

Color Image::sample(float u, float v) const { return bilinear(*this, u, v, true); }
Color Image::sampleClamped(float u, float v) const { return bilinear(*this, u, v, false); }

// Source-over compositing, with k scaling the source alpha. The result is divided by outA because
// colours are stored straight. Example: a = 0.5 over a transparent pixel gives the source colour
// with alpha 0.5.
void Image::blend(int x, int y, const Color& c, float k) {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
  float a = clamp01(c.a * k);
  if (a <= 0) return;
  Color& d = at(x, y);
  float outA = a + d.a * (1 - a);
  if (outA <= 0) {
    d = {0, 0, 0, 0};
    return;
  }
  d.r = (c.r * a + d.r * d.a * (1 - a)) / outA;
  d.g = (c.g * a + d.g * d.a * (1 - a)) / outA;
  d.b = (c.b * a + d.b * d.a * (1 - a)) / outA;
  d.a = outA;
}

void Image::fill(const Color& c) { std::fill(px_.begin(), px_.end(), c); }

void Image::draw(const Image& src, int x, int y, float opacity) {
  for (int j = 0; j < src.height(); ++j)
    for (int i = 0; i < src.width(); ++i) blend(x + i, y + j, src.at(i, j), opacity);
}

// If neither axis shrinks, each output pixel is a clamped bilinear sample. Otherwise it averages
// its source block. Example: 256 to 16 gives sx = 16, so pixel 1 averages columns 16..31. max(x0 +
// 1, ...) keeps every block at least one texel wide.
Image Image::resized(int width, int height) const {
  Image out(width, height);
  float sx = static_cast<float>(w_) / width, sy = static_cast<float>(h_) / height;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      if (sx <= 1 && sy <= 1) {
        out.at(x, y) = sampleClamped((x + 0.5f) / width, (y + 0.5f) / height);
        continue;
      }
      int x0 = static_cast<int>(x * sx), x1 = std::max(x0 + 1, static_cast<int>((x + 1) * sx));
      int y0 = static_cast<int>(y * sy), y1 = std::max(y0 + 1, static_cast<int>((y + 1) * sy));
      Color acc{0, 0, 0, 0};
      float n = 0;
      for (int j = y0; j < y1 && j < h_; ++j)
        for (int i = x0; i < x1 && i < w_; ++i) {
          const Color& c = at(i, j);
          // Weight colour by alpha so transparent texels do not darken edges.
          acc.r += c.r * c.a;
          acc.g += c.g * c.a;
          acc.b += c.b * c.a;
          acc.a += c.a;
          n += 1;
        }
      // Colour is the alpha-weighted mean, and alpha is the plain mean over the block. A fully
      // transparent block stays transparent black.
      if (acc.a > 0) out.at(x, y) = {acc.r / acc.a, acc.g / acc.a, acc.b / acc.a, acc.a / n};
      else out.at(x, y) = {0, 0, 0, 0};
    }
  return out;
}

Shape circle(float cx, float cy, float r) {
  return [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; };
}

// The box is shrunk by the radius, and the radius is then taken off the distance, which rounds the
// corners. Inside, the value is minus the distance to the nearest side.
Shape roundedBox(float x0, float y0, float x1, float y1, float radius) {
  float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, hx = (x1 - x0) / 2 - radius, hy = (y1 - y0) / 2 - radius;
  return [=](float x, float y) {
    float dx = std::fabs(x - cx) - hx, dy = std::fabs(y - cy) - hy;
    float outside = std::hypot(std::max(dx, 0.0f), std::max(dy, 0.0f));
    return outside + std::min(std::max(dx, dy), 0.0f) - radius;
  };
}

// The point is projected onto the segment, with t clamped to its ends. A zero-length segment gives
// a circle around a.
Shape capsule(float ax, float ay, float bx, float by, float r) {
  return [=](float x, float y) {
    float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    float len2 = dx * dx + dy * dy;
    float t = len2 > 0 ? std::clamp((px * dx + py * dy) / len2, 0.0f, 1.0f) : 0.0f;
    return std::hypot(px - dx * t, py - dy * t) - r;
  };
}

// xy holds flat x, y pairs. The distance is to the nearest edge, and an even-odd ray-crossing test
// chooses its sign.
Shape polygon(std::vector<float> xy) {
  return [pts = std::move(xy)](float x, float y) {
    size_t n = pts.size() / 2;
    float best = 1e30f;
    bool inside = false;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
      float xi = pts[2 * i], yi = pts[2 * i + 1], xj = pts[2 * j], yj = pts[2 * j + 1];
      float ex = xi - xj, ey = yi - yj, wx = x - xj, wy = y - yj;
      float len2 = ex * ex + ey * ey;
      float t = len2 > 0 ? std::clamp((wx * ex + wy * ey) / len2, 0.0f, 1.0f) : 0.0f;
      best = std::min(best, std::hypot(wx - ex * t, wy - ey * t));
      // The division only runs when the edge straddles y, so yj - yi is never zero there.
      if (((yi > y) != (yj > y)) && (x < (xj - xi) * (y - yi) / (yj - yi) + xi)) inside = !inside;
    }
    return inside ? -best : best;
  };
}

// A band of width thickness centred on the circle of radius r.
Shape ring(float cx, float cy, float r, float thickness) {
  return [=](float x, float y) { return std::fabs(std::hypot(x - cx, y - cy) - r) - thickness / 2; };
}

Shape unite(Shape a, Shape b) {
  return [=](float x, float y) { return std::min(a(x, y), b(x, y)); };
}

// max(a, -b) keeps the points inside a and outside b. Like min in unite, it gives a bound, not an
// exact distance.
Shape subtract(Shape a, Shape b) {
  return [=](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}

void fillShape(Image& img, const Shape& s, const std::function<Color(float, float)>& paint) {
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      float px = x + 0.5f, py = y + 0.5f;
      // Coverage ramps over one pixel: d = -0.5 gives 1, d = 0 gives 0.5 and d = 0.5 gives 0,
      // which antialiases the edge.
      float cover = clamp01(0.5f - s(px, py));
      if (cover > 0) img.blend(x, y, paint(px, py), cover);
    }
}

void fillShape(Image& img, const Shape& s, const Color& c) {
  fillShape(img, s, [&](float, float) { return c; });
}

void glowShape(Image& img, const Shape& s, const Color& c, float spread, float strength) {
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      float d = s(x + 0.5f, y + 0.5f);
      // The weight is full inside and falls off outside. At d = spread, k = e^-3, about 0.05.
      // Pixels below 0.003 are skipped, which happens beyond about 1.94 * spread.
      float k = d <= 0 ? 1.0f : std::exp(-3.0f * d / spread);
      if (k > 0.003f) img.blend(x, y, c, k * strength);
    }
}

void shadowShape(Image& img, const Shape& s, float dx, float dy, float soft, float opacity) {
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      // The shape is sampled shifted by (dx, dy). The smoothstep makes it fully dark from soft / 2
      // inside and clear from soft outside.
      float d = s(x + 0.5f - dx, y + 0.5f - dy);
      float k = 1.0f - smoothstep(-soft / 2, soft, d);
      if (k > 0) img.blend(x, y, {0, 0, 0, 1}, k * opacity);
    }
}

uint64_t Rng::next() {
  // splitmix64
  uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// The top 24 bits fit a float mantissa exactly, which gives a value in [0, 1).
float Rng::uniform() { return static_cast<float>(next() >> 40) / static_cast<float>(1ull << 24); }

// The same lattice point and seed always give the same value in [0, 1).
float hash01(int x, int y, uint32_t seed) {
  uint32_t h = static_cast<uint32_t>(x) * 0x8DA6B343u ^ static_cast<uint32_t>(y) * 0xD8163841u ^ seed * 0xCB1AB31Fu;
  h ^= h >> 13;
  h *= 0x85EBCA6Bu;
  h ^= h >> 16;
  h *= 0xC2B2AE35u;
  h ^= h >> 15;
  return static_cast<float>(h >> 8) / static_cast<float>(1u << 24);
}

float valueNoise(float x, float y, int period, uint32_t seed) {
  int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  float tx = x - x0, ty = y - y0;
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  // Lattice indices wrap modulo period, including negative ones, so the noise repeats every period
  // units.
  auto wrap = [period](int v) { return ((v % period) + period) % period; };
  float a = hash01(wrap(x0), wrap(y0), seed), b = hash01(wrap(x0 + 1), wrap(y0), seed);
  float c = hash01(wrap(x0), wrap(y0 + 1), seed), d = hash01(wrap(x0 + 1), wrap(y0 + 1), seed);
  return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

// Each octave doubles the period and halves the amplitude. Example: cells 3 with 4 octaves uses
// periods 3, 6, 12 and 24, and amplitudes summing to 0.9375. Dividing by that sum keeps the result
// in [0, 1), and it tiles when u and v wrap at 1.
float fbm(float u, float v, int cells, int octaves, uint32_t seed) {
  float sum = 0, amp = 0.5f, norm = 0;
  int period = cells;
  for (int o = 0; o < octaves; ++o) {
    sum += amp * valueNoise(u * period, v * period, period, seed + o * 101u);
    norm += amp;
    amp *= 0.5f;
    period *= 2;
  }
  return sum / norm;
}

}  // namespace blixmedia
