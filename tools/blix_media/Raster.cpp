/*
 * Rasterises triangle lists into an image with a depth buffer and a per-pixel tag buffer, through
 * a perspective or an orthographic camera. setCamera must run first, since it builds the view
 * basis that toScreen projects with. draw culls back faces, tests and writes depth, stores the
 * current tag and replaces the pixel. blend keeps both sides and mixes texels in by alpha times
 * opacity, testing depth but writing neither depth nor tags, so only opaque triangles drawn before
 * it can hide it.
 */
#include "Raster.h"

#include <algorithm>
#include <cmath>

namespace blixmedia {

Raster::Raster(int width, int height, Color background)
    : img_(width, height, background),
      depth_(static_cast<size_t>(width) * height, 1e30f),
      tags_(static_cast<size_t>(width) * height, 0) {}

void Raster::setCamera(const Camera& camera) {
  cam_ = camera;
  fwd_ = normalize(camera.target - camera.eye);
  // up_ is rebuilt from forward and right, so the basis stays orthogonal even when camera.up is
  // not perpendicular to the view direction.
  right_ = normalize(cross(camera.up, fwd_));  // left-handed: right = up x forward
  up_ = cross(fwd_, right_);
}

bool Raster::toScreen(Vec3 p, float& sx, float& sy, float& depth) const {
  Vec3 d = p - cam_.eye;
  float x = dot(d, right_), y = dot(d, up_), z = dot(d, fwd_);
  float half = img_.height() / 2.0f;
  if (cam_.fovY > 0) {
    // A vertex less than 0.01 in front of the eye makes the caller drop the whole triangle;
    // nothing is clipped.
    if (z < 0.01f) return false;
    float k = half / (z * std::tan(cam_.fovY / 2));
    sx = img_.width() / 2.0f + x * k;
    sy = half - y * k;
  } else {
    // Orthographic: orthoHeight world units span the image height, e.g. 12 units on 480 rows give
    // 240 / 6 = 40 pixels per unit.
    float k = half / (cam_.orthoHeight / 2);
    sx = img_.width() / 2.0f + x * k;
    sy = half - y * k;
  }
  depth = z;
  return true;
}

bool Raster::project(Vec3 p, float& sx, float& sy) const {
  float d;
  return toScreen(p, sx, sy, d);
}

void Raster::draw(const std::vector<Vertex>& tris, const Image* tex, Color tint, Color emissive) {
  raster(tris, tex, tint, emissive, false, 1);
}

void Raster::blend(const std::vector<Vertex>& tris, const Image* tex, float opacity) {
  raster(tris, tex, {1, 1, 1, 1}, {0, 0, 0, 1}, true, opacity);
}

void Raster::raster(const std::vector<Vertex>& tris, const Image* tex, Color tint, Color emissive, bool blended, float opacity) {
  const Vec3 light = normalize({-0.4f, 1.0f, 0.55f});
  for (size_t t = 0; t + 2 < tris.size(); t += 3) {
    float sx[3], sy[3], sz[3];
    bool ok = true;
    for (int k = 0; k < 3; ++k) ok = ok && toScreen(tris[t + k].p, sx[k], sy[k], sz[k]);
    if (!ok) continue;
    // A positive signed screen area counts as front facing; blended triangles are kept whatever
    // their winding.
    float area = (sx[1] - sx[0]) * (sy[2] - sy[0]) - (sy[1] - sy[0]) * (sx[2] - sx[0]);
    if (area == 0 || (area < 0 && !blended)) continue;  // edge-on, or a back face
    Vec3 n = normalize(cross(tris[t + 1].p - tris[t].p, tris[t + 2].p - tris[t].p));
    // Flat shade from the face's winding normal, not the vertex normals: 0.45 when facing away
    // from the light, up to 1.0 when facing it.
    float shade = 0.45f + 0.55f * std::max(0.0f, dot(n, light));
    int x0 = std::max(0, static_cast<int>(std::floor(std::min({sx[0], sx[1], sx[2]}))));
    int x1 = std::min(img_.width() - 1, static_cast<int>(std::ceil(std::max({sx[0], sx[1], sx[2]}))));
    int y0 = std::max(0, static_cast<int>(std::floor(std::min({sy[0], sy[1], sy[2]}))));
    int y1 = std::min(img_.height() - 1, static_cast<int>(std::ceil(std::max({sy[0], sy[1], sy[2]}))));
    bool persp = cam_.fovY > 0;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        float px = x + 0.5f, py = y + 0.5f;
        // Barycentric weights of the pixel centre; a pixel is covered when all three are at least
        // 0.
        float w0 = ((sx[1] - px) * (sy[2] - py) - (sy[1] - py) * (sx[2] - px)) / area;
        float w1 = ((sx[2] - px) * (sy[0] - py) - (sy[2] - py) * (sx[0] - px)) / area;
        float w2 = 1 - w0 - w1;
        if (w0 < 0 || w1 < 0 || w2 < 0) continue;
        // With perspective, 1/z is what varies linearly on screen, so depth is the reciprocal of
        // its interpolation and u and v are weighted by w / z.
        float iz = persp ? w0 / sz[0] + w1 / sz[1] + w2 / sz[2] : 1.0f;
        float depth = persp ? 1.0f / iz : w0 * sz[0] + w1 * sz[1] + w2 * sz[2];
        size_t at = static_cast<size_t>(y) * img_.width() + x;
        float& dst = depth_[at];
        // Strict test: a fragment at equal depth loses to the one already there.
        if (depth >= dst) continue;
        float a0 = w0, a1 = w1, a2 = w2;
        if (persp) {
          a0 = w0 / sz[0] / iz;
          a1 = w1 / sz[1] / iz;
          a2 = w2 / sz[2] / iz;
        }
        float u = a0 * tris[t].u + a1 * tris[t + 1].u + a2 * tris[t + 2].u;
        float v = a0 * tris[t].v + a1 * tris[t + 1].v + a2 * tris[t + 2].v;
        Color c = tex ? tex->sample(u, v) : Color{1, 1, 1, 1};
        // A blended texel below alpha 1/255 is dropped before any lighting is worked out.
        const float k = blended ? clamp01(c.a * opacity) : 1.0f;
        if (k < 1.0f / 255) continue;
        Color lit{shade, shade, shade, 1};
        if (lighting) {
          Vec3 p = tris[t].p * a0 + tris[t + 1].p * a1 + tris[t + 2].p * a2;
          lit = lighting(p, n);
        }
        c = {clamp01(c.r * tint.r * lit.r + emissive.r), clamp01(c.g * tint.g * lit.g + emissive.g),
             clamp01(c.b * tint.b * lit.b + emissive.b), 1};
        if (blended) {
          img_.at(x, y) = mix(img_.at(x, y), c, k);
          continue;
        }
        dst = depth;
        tags_[at] = tag;
        img_.at(x, y) = c;
      }
  }
}

}  // namespace blixmedia
