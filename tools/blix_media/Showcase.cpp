// Media of the engine showcase (blix_showcase): a rolling floor made of slopes
// for the detection plane, and the hex field's tile.
#include <cmath>
#include <string>
#include <vector>

#include "Media.h"
#include "Mesh.h"

namespace blixmedia {

namespace {

const float kPi = 3.14159265f;

// Gentle hills and hollows, all above y = 0.
float hillHeight(float x, float z) {
  return 0.9f + 0.7f * std::sin(0.45f * x) * std::cos(0.35f * z) + 0.3f * std::sin(0.9f * z + 0.5f * x);
}

// A grid of 24 x 18 squares over x -12..12, z -9..9, two triangles each,
// sharing corners, with smooth normals.
Mesh slopeFloor() {
  Mesh m;
  m.name = "svah";
  Material ground;
  ground.diffuse = {1, 1, 1, 1};
  ground.texture = "teren.bmp";
  m.materials.push_back(ground);
  const int nx = 24, nz = 18;
  const float x0 = -12, z0 = -9, step = 1;
  auto at = [&](int i, int j) { return static_cast<uint32_t>(j * (nx + 1) + i); };
  for (int j = 0; j <= nz; ++j)
    for (int i = 0; i <= nx; ++i) {
      const float x = x0 + step * i, z = z0 + step * j, e = 0.01f;
      const Vec3 n = normalize({hillHeight(x - e, z) - hillHeight(x + e, z), 2 * e,
                                hillHeight(x, z - e) - hillHeight(x, z + e)});
      m.vertices.push_back({{x, hillHeight(x, z), z}, n, x / 4, -z / 4});
    }
  for (int j = 0; j < nz; ++j)
    for (int i = 0; i < nx; ++i) {
      // Seen from above: (i, j+1), (i+1, j+1), (i+1, j), (i, j), as the floor plane's quads.
      const uint32_t a = at(i, j + 1), b = at(i + 1, j + 1), c = at(i + 1, j), d = at(i, j);
      m.faces.push_back({a, b, c});
      m.faces.push_back({a, c, d});
      m.faceMaterial.push_back(0);
      m.faceMaterial.push_back(0);
    }
  return m;
}

// A flat-topped hexagon of radius 0.5 lying just above y = 0, see-through green.
Mesh hexTile() {
  Mesh m;
  m.name = "policko";
  Material tile;
  tile.diffuse = {0.35f, 0.85f, 0.45f, 0.6f};
  tile.emissive = {0.2f, 0.35f, 0.2f, 1};
  m.materials.push_back(tile);
  const Vertex centre{{0, 0.02f, 0}, {0, 1, 0}, 0.5f, 0.5f};
  for (int i = 0; i < 6; ++i) {
    const float a0 = kPi / 3 * i, a1 = kPi / 3 * (i + 1);
    const Vertex p0{{0.5f * std::cos(a0), 0.02f, 0.5f * std::sin(a0)}, {0, 1, 0}, 0, 0};
    const Vertex p1{{0.5f * std::cos(a1), 0.02f, 0.5f * std::sin(a1)}, {0, 1, 0}, 1, 0};
    m.addTriangle(centre, p1, p0, 0);  // facing up
  }
  return m;
}

}  // namespace

void addShowcase(MediaSet& media) {
  media.addText("FileX/svah.x", writeXFile({XFrame{"Svah", {0, 0, 0}, slopeFloor()}}));
  media.addText("models/00policko.X", writeXFile({XFrame{"Policko", {0, 0, 0}, hexTile()}}));
}

}  // namespace blixmedia
