// The model library's meshes (crate, bomb, pick-ups) and the floor plane.
// Every model stands on y = 0 and fits inside one grid cell.
#include <cmath>
#include <string>
#include <vector>

#include "Media.h"
#include "Mesh.h"

namespace blixmedia {

namespace {

const float kPi = 3.14159265f;

Material textured(const std::string& file, float emissive = 0.0f) {
  Material m;
  m.diffuse = {1, 1, 1, 1};
  m.power = 8;
  m.specular = {0.2f, 0.2f, 0.2f, 1};
  m.emissive = {emissive, emissive, emissive, 1};
  m.texture = file;
  return m;
}

// Sphere with smooth normals; u runs around, v from the top pole down.
void addSphere(Mesh& m, Vec3 c, float r, int rings, int segments, uint32_t mat) {
  auto base = static_cast<uint32_t>(m.vertices.size());
  for (int i = 0; i <= rings; ++i)
    for (int j = 0; j <= segments; ++j) {
      float th = kPi * i / rings, ph = 2 * kPi * j / segments;
      Vec3 n{std::sin(th) * std::cos(ph), std::cos(th), std::sin(th) * std::sin(ph)};
      m.vertices.push_back({c + n * r, n, static_cast<float>(j) / segments, static_cast<float>(i) / rings});
    }
  auto at = [&](int i, int j) { return base + static_cast<uint32_t>(i * (segments + 1) + j); };
  for (int i = 0; i < rings; ++i)
    for (int j = 0; j < segments; ++j) {
      if (i > 0) {
        m.faces.push_back({at(i, j), at(i, j + 1), at(i + 1, j + 1)});
        m.faceMaterial.push_back(mat);
      }
      if (i + 1 < rings) {
        m.faces.push_back({at(i, j), at(i + 1, j + 1), at(i + 1, j)});
        m.faceMaterial.push_back(mat);
      }
    }
}

// Upright cylinder (side and top cap) with smooth side normals.
void addCylinder(Mesh& m, Vec3 bottom, float r, float h, int segments, UvRect uv, uint32_t mat) {
  auto base = static_cast<uint32_t>(m.vertices.size());
  for (int j = 0; j <= segments; ++j) {
    float ph = 2 * kPi * j / segments;
    Vec3 n{std::cos(ph), 0, std::sin(ph)};
    float u = uv.u0 + (uv.u1 - uv.u0) * j / segments;
    m.vertices.push_back({bottom + n * r + Vec3{0, h, 0}, n, u, uv.v0});
    m.vertices.push_back({bottom + n * r, n, u, uv.v1});
  }
  for (int j = 0; j < segments; ++j) {
    uint32_t t0 = base + 2 * j, b0 = t0 + 1, t1 = t0 + 2, b1 = t0 + 3;
    // Outward: (t1 - t0) x (b1 - t0) points away from the axis.
    m.faces.push_back({t0, t1, b1});
    m.faces.push_back({t0, b1, b0});
    m.faceMaterial.push_back(mat);
    m.faceMaterial.push_back(mat);
  }
  Vec3 top = bottom + Vec3{0, h, 0};
  for (int j = 0; j < segments; ++j) {
    float a0 = 2 * kPi * j / segments, a1 = 2 * kPi * (j + 1) / segments;
    Vertex c{top, {0, 1, 0}, (uv.u0 + uv.u1) / 2, uv.v0};
    Vertex p0{top + Vec3{std::cos(a0) * r, 0, std::sin(a0) * r}, {0, 1, 0}, uv.u0, uv.v0};
    Vertex p1{top + Vec3{std::cos(a1) * r, 0, std::sin(a1) * r}, {0, 1, 0}, uv.u1, uv.v0};
    m.addTriangle(c, p1, p0, mat);
  }
}

XFrame single(const std::string& name, Mesh mesh) { return XFrame{name, {0, 0, 0}, std::move(mesh)}; }

Mesh crate() {
  Mesh m;
  m.name = "krabica";
  m.materials.push_back(textured("krabica.bmp"));
  m.addBox({-0.45f, 0, -0.45f}, {0.45f, 0.9f, 0.45f}, {0, 0, 1, 1}, {0, 0, 1, 1}, 0);
  return m;
}

// A tube of `segments` sides along the polyline `path`, wound outwards.
void addTube(Mesh& m, const std::vector<Vec3>& path, float r, int segments, uint32_t mat) {
  for (size_t k = 0; k + 1 < path.size(); ++k) {
    Vec3 a = path[k], b = path[k + 1], axis = normalize(b - a);
    Vec3 side = normalize(cross(axis, std::fabs(axis.y) < 0.9f ? Vec3{0, 1, 0} : Vec3{1, 0, 0}));
    Vec3 other = cross(axis, side);
    for (int j = 0; j < segments; ++j) {
      float t0 = 2 * kPi * j / segments, t1 = 2 * kPi * (j + 1) / segments;
      Vec3 d0 = side * std::cos(t0) + other * std::sin(t0), d1 = side * std::cos(t1) + other * std::sin(t1);
      Vertex p0{a + d0 * r, d0, 0, 0}, p1{a + d1 * r, d1, 1, 0}, q0{b + d0 * r, d0, 0, 1}, q1{b + d1 * r, d1, 1, 1};
      Vec3 out = d0 + d1;
      if (dot(cross(p1.p - p0.p, q1.p - p0.p), out) > 0) {
        m.addTriangle(p0, p1, q1, mat);
        m.addTriangle(p0, q1, q0, mat);
      } else {
        m.addTriangle(p0, q1, p1, mat);
        m.addTriangle(p0, q0, q1, mat);
      }
    }
  }
}

// A round black bomb with a brass cap and a short bent fuse with a spark:
// from above a dark disc, a bright ring and a spark, named at a glance.
Mesh bomb() {
  Mesh m;
  m.name = "bomba";
  m.materials.push_back(textured("bomba.bmp"));
  Material cord;
  cord.diffuse = rgb(200, 170, 120);
  cord.power = 2;
  m.materials.push_back(cord);
  Material spark;
  spark.diffuse = rgb(255, 220, 90);
  spark.emissive = rgb(255, 170, 40);
  m.materials.push_back(spark);
  const float r = 0.37f;
  addSphere(m, {0, r, 0}, r, 12, 18, 0);
  addCylinder(m, {0, 2 * r - 0.04f, 0}, 0.13f, 0.08f, 14, {0, 0.01f, 1, 0.1f}, 0);  // brass cap
  const float capTop = 2 * r + 0.04f;
  addTube(m, {{0, capTop - 0.01f, 0}, {0.03f, capTop + 0.06f, 0.01f}, {0.09f, capTop + 0.1f, 0.03f}}, 0.028f, 6, 1);
  // Spark: a small double pyramid on the fuse's end.
  Vec3 c{0.11f, capTop + 0.11f, 0.035f};
  const float s = 0.055f;
  Vec3 ring[4] = {{s, 0, 0}, {0, 0, s}, {-s, 0, 0}, {0, 0, -s}};
  for (int i = 0; i < 4; ++i) {
    Vec3 a = c + ring[i], b = c + ring[(i + 1) % 4];
    Vec3 up = c + Vec3{0, s * 1.2f, 0}, down = c - Vec3{0, s * 1.2f, 0};
    Vec3 nu = normalize(cross(b - up, a - up)), nd = normalize(cross(a - down, b - down));
    m.addTriangle({up, nu, 0.5f, 0}, {b, nu, 1, 1}, {a, nu, 0, 1}, 2);
    m.addTriangle({down, nd, 0.5f, 1}, {a, nd, 0, 0}, {b, nd, 1, 0}, 2);
  }
  return m;
}

Mesh pickup(char letter) {
  Mesh m;
  m.name = std::string("bonus") + letter;
  m.materials.push_back(textured(std::string("predmet") + letter + ".bmp", 0.2f));
  const float base = 0.38f, top = 0.32f, h0 = 0.06f, h1 = 0.2f;
  UvRect rim{0.03f, 0.03f, 0.97f, 0.08f};
  m.addBox({-base, 0, -base}, {base, h0, base}, rim, rim, 0, false, false);  // its top is under the bevel
  // Bevel from the base plate up to the icon face.
  Vec3 lo[4] = {{-base, h0, base}, {base, h0, base}, {base, h0, -base}, {-base, h0, -base}};
  Vec3 hi[4] = {{-top, h1, top}, {top, h1, top}, {top, h1, -top}, {-top, h1, -top}};
  for (int i = 0; i < 4; ++i) {
    int j = (i + 1) % 4;
    // Seen from outside, clockwise: top edge first.
    m.addQuad(hi[j], hi[i], lo[i], lo[j], rim, 0);
  }
  m.addQuad(hi[0], hi[1], hi[2], hi[3], {0, 0, 1, 1}, 0);
  return m;
}

Mesh floorPlane() {
  Mesh m;
  m.name = "podlaha";
  m.materials.push_back(textured("podlaha.bmp"));
  m.materials.push_back(textured("teren.bmp"));
  // One tile per cell under the whole walled arena (x -8..8, z -6..6).
  for (int z = 6; z >= -6; --z)
    for (int x = -8; x <= 8; ++x) {
      float x0 = x - 0.5f, x1 = x + 0.5f, z0 = z - 0.5f, z1 = z + 0.5f;
      m.addQuad({x0, 0, z1}, {x1, 0, z1}, {x1, 0, z0}, {x0, 0, z0}, {0, 0, 1, 1}, 0);
    }
  // Ground around it, out to the edges of the camera's view.
  const float ix = 8.5f, iz = 6.5f, ox = 14, oz = 11;
  auto ground = [&](float x0, float z0, float x1, float z1) {
    m.addQuad({x0, 0, z1}, {x1, 0, z1}, {x1, 0, z0}, {x0, 0, z0}, {x0 / 2, -z1 / 2, x1 / 2, -z0 / 2}, 1);
  };
  ground(-ox, iz, ox, oz);
  ground(-ox, -oz, ox, -iz);
  ground(-ox, -iz, -ix, iz);
  ground(ix, -iz, ox, iz);
  return m;
}

}  // namespace

void addModels(MediaSet& media) {
  media.addText("models/00krabica.X", writeXFile({single("Krabica", crate())}));
  media.addText("models/00bomba.X", writeXFile({single("Bomba", bomb())}));
  for (char letter : std::string("ABCDE"))
    media.addText(std::string("models/00bonus") + letter + ".X", writeXFile({single(std::string("Bonus") + letter, pickup(letter))}));
  media.addText("FileX/Plane.x", writeXFile({single("Podlaha", floorPlane())}));
}

}  // namespace blixmedia
