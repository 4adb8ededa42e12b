// A small software renderer for the contact sheet: textured, lit triangles
// with a depth buffer, seen through a perspective or orthographic camera.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "Image.h"
#include "Mesh.h"

namespace blixmedia {

struct Camera {
  Vec3 eye, target, up{0, 1, 0};
  float fovY = 0.6f;       // radians; 0 for an orthographic view
  float orthoHeight = 10;  // world units seen from top to bottom (orthographic)
};

class Raster {
 public:
  Raster(int width, int height, Color background);
  void setCamera(const Camera& camera);
  // Triangles as consecutive vertex triples; back faces (by the front-face
  // rule of Mesh.h) are skipped, so a wrongly wound mesh shows holes.
  void draw(const std::vector<Vertex>& triangles, const Image* texture, Color tint, Color emissive = {0, 0, 0, 1});
  // Triangles blended over what is drawn (source alpha = texture alpha x
  // opacity), tested against the depth buffer but not written into it, both
  // sides shown; texels below alpha 1/255 are dropped as the alpha test does.
  void blend(const std::vector<Vertex>& triangles, const Image* texture, float opacity);
  // Screen position of a world point (x right, y down, in pixels).
  bool project(Vec3 p, float& sx, float& sy) const;
  Image& image() { return img_; }

  // Light per pixel from its world position and face normal, instead of the
  // fixed light from the upper left; multiplies the texture.
  std::function<Color(Vec3 position, Vec3 normal)> lighting;
  // Every opaque pixel drawn records this tag.
  uint8_t tag = 0;
  const std::vector<uint8_t>& tags() const { return tags_; }

 private:
  void raster(const std::vector<Vertex>& tris, const Image* tex, Color tint, Color emissive, bool blended, float opacity);
  bool toScreen(Vec3 p, float& sx, float& sy, float& depth) const;
  Image img_;
  std::vector<float> depth_;
  std::vector<uint8_t> tags_;
  Camera cam_;
  Vec3 right_, up_, fwd_;
};

}  // namespace blixmedia
