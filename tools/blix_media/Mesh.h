// Triangle meshes as the game's X files hold them, and the X text writer.
// Convention: for every triangle (a, b, c) the cross product (b - a) x (c - a)
// points out of the solid, which makes it clockwise seen from outside in the
// game's left-handed view (the device's front face).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Image.h"

namespace blixmedia {

struct Vec3 {
  float x = 0, y = 0, z = 0;
};
inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator*(Vec3 a, float k) { return {a.x * k, a.y * k, a.z * k}; }
Vec3 cross(Vec3 a, Vec3 b);
float dot(Vec3 a, Vec3 b);
Vec3 normalize(Vec3 a);

struct Vertex {
  Vec3 p, n;
  float u = 0, v = 0;
};

struct Material {
  Color diffuse{1, 1, 1, 1};
  float power = 0;
  Color specular{0, 0, 0, 1};
  Color emissive{0, 0, 0, 1};
  std::string texture;  // file name in the texture folder; empty for none
};

// A rectangle of a texture: u0, v0 at the corner that shows top-left.
struct UvRect {
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

struct Mesh {
  std::string name;
  std::vector<Vertex> vertices;
  std::vector<std::array<uint32_t, 3>> faces;
  std::vector<uint32_t> faceMaterial;
  std::vector<Material> materials;

  // Adds the quad a-b-c-d (clockwise seen from outside; a is top-left of the
  // texture rectangle, b top-right, c bottom-right, d bottom-left).
  void addQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, UvRect uv, uint32_t material);
  void addTriangle(Vertex a, Vertex b, Vertex c, uint32_t material);
  // Axis-aligned box; the side faces show `side` upright, the top shows `top`
  // with its top edge towards +z (up on the arena screen); the bottom face is
  // left out unless `bottom`, the top face when `withTop` is false.
  void addBox(Vec3 lo, Vec3 hi, UvRect side, UvRect top, uint32_t material, bool bottom = false, bool withTop = true);
  void boundingBox(Vec3& lo, Vec3& hi) const;
};

// One frame of an X file: a translation-only transform and one mesh whose
// vertices are relative to it.
struct XFrame {
  std::string name;
  Vec3 translation;
  Mesh mesh;
};

std::string writeXFile(const std::vector<XFrame>& frames);

}  // namespace blixmedia
