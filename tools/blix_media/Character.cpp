// The players' character, made to be read from the arena camera straight
// above: a big round helmet with a pointed crest and a dark visor at the front,
// a bomb tank on the back, wide shoulders, arms that swing well clear of the
// body and boots that show ahead and behind when running. Idle cycle
// "stand01".."stand08", running cycle "run01".."run08", red and blue skins.
//
// Model units: the figure faces +x, y is up and the feet rest on y = -17.6,
// which puts them on the floor when drawn at scale 0.027 with the origin
// 0.475 above it. The MD2 file stores (x, z, y): its third axis is up.
//
// Every part is rigid and hangs on one bone; each limb reaches into the part
// above its joint, so no pose opens a gap at a shoulder, hip or knee.
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Art.h"
#include "Media.h"
#include "Mesh.h"

namespace blixmedia {

namespace {

constexpr float kFootLevel = -17.6f;
constexpr int kSkin = 256;
constexpr float kDeg = 0.017453292f;
constexpr float kPi = 3.14159265f;

struct Tile {
  int x, y, w, h;
};

// The skin atlas. Strips wrap around round parts (u = around, starting at the
// back, so the front is in the middle of the strip; v = top to bottom).
namespace tiles {
constexpr Tile HelmetSide{0, 0, 128, 64}, HelmetTop{128, 0, 64, 64}, Neck{192, 0, 32, 32}, TorsoCap{224, 0, 32, 32};
constexpr Tile TorsoSide{0, 64, 128, 64}, PelvisSide{128, 64, 64, 32}, PelvisCap{192, 32, 32, 32};
constexpr Tile TankSide{128, 96, 64, 32}, TankTop{192, 64, 32, 32}, TankCap{224, 32, 32, 32};
constexpr Tile StrapSide{224, 64, 32, 32};
constexpr Tile ArmSide{0, 128, 64, 32}, PadSide{64, 128, 64, 32}, PadCap{128, 128, 32, 32}, Glove{160, 128, 32, 32};
constexpr Tile ThighSide{0, 160, 64, 32}, ShinSide{64, 160, 64, 32}, LimbCap{128, 160, 32, 32};
constexpr Tile BootTop{160, 160, 32, 32}, BootSide{192, 160, 32, 32}, Sole{224, 160, 32, 32}, BootToe{224, 128, 32, 32};
constexpr Tile Fuse{192, 96, 32, 32}, Spark{224, 96, 32, 32};
}  // namespace tiles

enum Bone { Pelvis, Torso, Head, ArmL, ArmR, ThighL, ThighR, ShinL, ShinR, FootL, FootR };

struct Pose {
  float bob = 0, lean = 0, head = 0, armL = 0, armR = 0, thighL = 0, thighR = 0, kneeL = 0, kneeR = 0, spread = 12;
};

Vec3 rotZ(Vec3 p, float deg) {
  float a = deg * kDeg, c = std::cos(a), s = std::sin(a);
  return {p.x * c - p.y * s, p.x * s + p.y * c, p.z};
}
Vec3 rotX(Vec3 p, float deg) {
  float a = deg * kDeg, c = std::cos(a), s = std::sin(a);
  return {p.x, p.y * c - p.z * s, p.y * s + p.z * c};
}

// Skeleton (rest pose, pelvis centre at the origin): waist at y 0, neck at
// y 9.5 on the torso, shoulders at (0, 7.6, +-7.6), hips at (0, -1, +-3.2),
// knees 6.2 below the hips, ankles 6 below the knees.
constexpr float kNeck = 9.5f, kShoulderY = 7.6f, kShoulderZ = 7.6f, kHipY = -1.0f, kHipZ = 3.2f, kThigh = 6.2f, kShin = 6.0f;

Vec3 place(int bone, Vec3 p, const Pose& q) {
  Vec3 lift{0, q.bob, 0};
  auto upper = [&](Vec3 v) { return rotZ(v, q.lean) + lift; };
  auto arm = [&](Vec3 v, float side, float swing) {
    v = rotZ(v, swing);
    v = rotX(v, -side * q.spread);  // the arm hangs away from the body
    return upper(v + Vec3{0, kShoulderY, side * kShoulderZ});
  };
  auto leg = [&](Vec3 v, float side, float thigh, float knee, int depth) {
    if (depth >= 2) v = rotZ(v, -(thigh + knee) * 0.6f) + Vec3{0, -kShin, 0};  // the foot stays nearly level
    if (depth >= 1) v = rotZ(v, knee) + Vec3{0, -kThigh, 0};
    return rotZ(v, thigh) + Vec3{0, kHipY, side * kHipZ} + lift;
  };
  switch (bone) {
    case Pelvis: return p + lift;
    case Torso: return upper(p);
    case Head: return upper(rotZ(p, q.head) + Vec3{0, kNeck, 0});
    case ArmL: return arm(p, 1, q.armL);
    case ArmR: return arm(p, -1, q.armR);
    case ThighL: return leg(p, 1, q.thighL, q.kneeL, 0);
    case ThighR: return leg(p, -1, q.thighR, q.kneeR, 0);
    case ShinL: return leg(p, 1, q.thighL, q.kneeL, 1);
    case ShinR: return leg(p, -1, q.thighR, q.kneeR, 1);
    case FootL: return leg(p, 1, q.thighL, q.kneeL, 2);
    default: return leg(p, -1, q.thighR, q.kneeR, 2);
  }
}

struct Model {
  std::vector<Vec3> rest;  // bone-local positions
  std::vector<int> bone;
  std::vector<std::array<int16_t, 2>> st;
  std::vector<std::array<uint16_t, 6>> tris;  // 3 vertex indices, 3 texture coordinate indices
  std::vector<std::string> frameNames;
  std::vector<std::vector<Vec3>> frames;

  uint16_t vertex(int b, Vec3 p) {
    rest.push_back(p);
    bone.push_back(b);
    return static_cast<uint16_t>(rest.size() - 1);
  }
  uint16_t texel(Tile t, float u, float v) {
    // Half a texel inside the tile, so filtering never reaches the neighbour.
    float x = t.x + 1 + u * (t.w - 2), y = t.y + 1 + v * (t.h - 2);
    st.push_back({static_cast<int16_t>(std::lround(x)), static_cast<int16_t>(std::lround(y))});
    return static_cast<uint16_t>(st.size() - 1);
  }
  // A triangle wound so that (b - a) x (c - a) points along `out`.
  void triangle(std::array<uint16_t, 3> v, std::array<uint16_t, 3> t, Vec3 out) {
    Vec3 n = cross(rest[v[1]] - rest[v[0]], rest[v[2]] - rest[v[0]]);
    if (dot(n, out) < 0) {
      std::swap(v[1], v[2]);
      std::swap(t[1], t[2]);
    }
    tris.push_back({v[0], v[1], v[2], t[0], t[1], t[2]});
  }
};

// One ring of a body of revolution: height, centre offset along x, radii.
struct Ring {
  float y, rx, rz, cx = 0;
};

// A closed body of revolution around the vertical axis, rings from top to
// bottom; the side strip wraps around (back at u = 0 and 1, front at 0.5),
// the caps take their tiles as seen from above (+x to the right).
void lathe(Model& m, int b, Vec3 at, const std::vector<Ring>& rings, int segments, Tile side, Tile top, Tile bottom) {
  std::vector<std::vector<uint16_t>> ids(rings.size());
  std::vector<std::vector<Vec3>> pts(rings.size());
  auto angle = [&](int j) { return -kPi + 2 * kPi * j / segments; };
  for (size_t i = 0; i < rings.size(); ++i)
    for (int j = 0; j < segments; ++j) {
      const Ring& r = rings[i];
      Vec3 p = at + Vec3{r.cx + r.rx * std::cos(angle(j)), r.y, r.rz * std::sin(angle(j))};
      pts[i].push_back(p);
      ids[i].push_back(m.vertex(b, p));
    }
  for (size_t i = 0; i + 1 < rings.size(); ++i)
    for (int j = 0; j < segments; ++j) {
      int k = (j + 1) % segments;
      float u0 = static_cast<float>(j) / segments, u1 = static_cast<float>(j + 1) / segments;
      float v0 = static_cast<float>(i) / (rings.size() - 1), v1 = static_cast<float>(i + 1) / (rings.size() - 1);
      Vec3 mid = (pts[i][j] + pts[i][k] + pts[i + 1][j] + pts[i + 1][k]) * 0.25f;
      Vec3 axis = at + Vec3{(rings[i].cx + rings[i + 1].cx) / 2, mid.y - at.y, 0};
      Vec3 out = mid - axis;
      out.y = 0;
      uint16_t ta = m.texel(side, u0, v0), tb = m.texel(side, u1, v0), tc = m.texel(side, u1, v1), td = m.texel(side, u0, v1);
      m.triangle({ids[i][j], ids[i][k], ids[i + 1][k]}, {ta, tb, tc}, out);
      m.triangle({ids[i][j], ids[i + 1][k], ids[i + 1][j]}, {ta, tc, td}, out);
    }
  auto cap = [&](size_t i, Tile t, float dir) {
    const Ring& r = rings[i];
    Vec3 c = at + Vec3{r.cx, r.y, 0};
    uint16_t centre = m.vertex(b, c), tcentre = m.texel(t, 0.5f, 0.5f);
    float rmax = std::fmax(r.rx, r.rz);
    for (int j = 0; j < segments; ++j) {
      int k = (j + 1) % segments;
      auto tex = [&](Vec3 p) { return m.texel(t, 0.5f + (p.x - c.x) / (2 * rmax), 0.5f - (p.z - c.z) / (2 * rmax)); };
      m.triangle({centre, ids[i][j], ids[i][k]}, {tcentre, tex(pts[i][j]), tex(pts[i][k])}, {0, dir, 0});
    }
  };
  cap(0, top, 1);
  cap(rings.size() - 1, bottom, -1);
}

// A rounded limb: a short body of revolution from `top` down to `bottom`
// (bone-local y), slightly thicker at the top.
void limb(Model& m, int b, float top, float bottom, float r0, float r1, Tile side, Tile cap) {
  lathe(m, b, {0, 0, 0},
        {{top, r0 * 0.75f, r0 * 0.75f}, {top - r0 * 0.3f, r0, r0}, {bottom + r1 * 0.3f, r1, r1}, {bottom, r1 * 0.75f, r1 * 0.75f}}, 7, side,
        cap, cap);
}

// A ball made of rings (the gloves, shoulder pads and the tank's dome).
void ball(Model& m, int b, Vec3 c, float rx, float ry, float rz, Tile side, Tile cap, int segments = 8) {
  std::vector<Ring> rings;
  for (float t : {0.45f, 0.2f, -0.15f, -0.5f, -0.8f}) {
    float a = std::sqrt(std::fmax(0.0f, 1 - t * t));
    rings.push_back({ry * t, rx * a, rz * a});
  }
  lathe(m, b, c, rings, segments, side, cap, cap);
}

// A boot: a box with a rounded toe, sole on the bone-local y = -3.
void boot(Model& m, int b) {
  const float back = -2.4f, front = 5.6f, toe = 3.0f, half = 2.3f, y0 = -3.0f, y1 = 0.6f, yToe = -1.0f;
  // Outline in the x-z plane (back to the toe and round), low and high.
  std::vector<std::pair<float, float>> outline = {{back, -half}, {toe, -half}, {front, -half * 0.55f}, {front, half * 0.55f}, {toe, half}, {back, half}};
  std::vector<uint16_t> lo, hi;
  for (auto [x, z] : outline) {
    lo.push_back(m.vertex(b, {x, y0, z}));
    hi.push_back(m.vertex(b, {x, x > toe - 0.01f ? yToe : y1, z * (x > toe - 0.01f ? 0.9f : 1.0f)}));
  }
  const int n = static_cast<int>(outline.size());
  Vec3 centre{(back + front) / 2, (y0 + y1) / 2, 0};
  for (int j = 0; j < n; ++j) {
    int k = (j + 1) % n;
    bool atToe = outline[j].first > toe - 0.01f && outline[k].first > toe - 0.01f;
    Tile t = atToe ? tiles::BootToe : tiles::BootSide;
    uint16_t ta = m.texel(t, 0, 0), tb = m.texel(t, 1, 0), tc = m.texel(t, 1, 1), td = m.texel(t, 0, 1);
    Vec3 mid = (m.rest[lo[j]] + m.rest[lo[k]]) * 0.5f;
    Vec3 out = mid - Vec3{centre.x, mid.y, 0};
    out.y = 0;
    m.triangle({hi[j], hi[k], lo[k]}, {ta, tb, tc}, out);
    m.triangle({hi[j], lo[k], lo[j]}, {ta, tc, td}, out);
  }
  // Top and sole as fans from the first corner.
  auto fan = [&](const std::vector<uint16_t>& ring, Tile t, float dir) {
    for (int j = 1; j + 1 < n; ++j) {
      auto tex = [&](uint16_t v) { return m.texel(t, (m.rest[v].x - back) / (front - back), 0.5f - m.rest[v].z / (2 * half)); };
      m.triangle({ring[0], ring[j], ring[j + 1]}, {tex(ring[0]), tex(ring[j]), tex(ring[j + 1])}, {0, dir, 0});
    }
  };
  fan(hi, tiles::BootTop, 1);
  fan(lo, tiles::Sole, -1);
}

Model buildModel() {
  Model m;
  // Helmet: a dome a little ahead of the neck, the crest on its flat top.
  lathe(m, Head, {1.2f, 0, 0},
        {{14.3f, 4.8f, 4.9f}, {13.4f, 6.4f, 6.5f}, {11.8f, 7.3f, 7.4f}, {9.6f, 7.7f, 7.8f}, {6.4f, 7.3f, 7.4f}, {3.6f, 6.4f, 6.5f},
         {2.4f, 5.0f, 5.0f}, {0.6f, 3.0f, 3.0f, -0.8f}},
        14, tiles::HelmetSide, tiles::HelmetTop, tiles::Neck);
  // Body: chest wider than the waist, shoulders rounded off.
  lathe(m, Torso, {0, 0, 0},
        {{kNeck + 0.2f, 3.2f, 4.6f}, {8.4f, 4.3f, 6.6f}, {4.5f, 4.4f, 6.2f}, {0.6f, 3.7f, 5.0f}, {-1.2f, 3.4f, 4.6f}}, 10, tiles::TorsoSide,
        tiles::TorsoCap, tiles::TorsoCap);
  lathe(m, Torso, {0, 0, 0}, {{kNeck + 2.0f, 2.6f, 2.6f}, {kNeck - 0.6f, 2.9f, 2.9f}}, 8, tiles::Neck, tiles::Neck, tiles::Neck);
  lathe(m, Pelvis, {0, 0, 0}, {{0.8f, 3.6f, 5.0f}, {-0.6f, 3.9f, 5.4f}, {-2.6f, 3.2f, 4.6f}}, 10, tiles::PelvisSide, tiles::PelvisCap,
        tiles::PelvisCap);
  // The bomb tank on the back, strapped on, with a short fuse on top.
  lathe(m, Torso, {-7.2f, 0, 0}, {{8.6f, 2.0f, 2.6f}, {7.6f, 3.6f, 4.4f}, {3.0f, 3.8f, 4.6f}, {1.2f, 3.0f, 3.8f}}, 10, tiles::TankSide,
        tiles::TankTop, tiles::TankCap);
  lathe(m, Torso, {-3.8f, 0, 0}, {{7.8f, 0.9f, 4.9f}, {1.6f, 0.9f, 4.9f}}, 6, tiles::StrapSide, tiles::StrapSide, tiles::StrapSide);
  lathe(m, Torso, {-7.6f, 0, 0}, {{10.6f, 0.7f, 0.7f}, {8.4f, 0.7f, 0.7f}}, 5, tiles::Fuse, tiles::Spark, tiles::Fuse);
  // Shoulder pads over the joints.
  for (float side : {1.0f, -1.0f})
    ball(m, Torso, {0, kShoulderY + 0.2f, side * (kShoulderZ - 0.6f)}, 3.0f, 2.6f, 3.0f, tiles::PadSide, tiles::PadCap);
  // Arms from inside the pads down to the gloves.
  for (int b : {ArmL, ArmR}) {
    limb(m, b, 1.6f, -7.2f, 2.1f, 1.8f, tiles::ArmSide, tiles::LimbCap);
    ball(m, b, {0.3f, -8.2f, 0}, 2.5f, 2.3f, 2.4f, tiles::Glove, tiles::Glove);
  }
  // Legs: thighs from inside the pelvis, shins from inside the knees, boots.
  for (int b : {ThighL, ThighR}) limb(m, b, 2.2f, -kThigh - 0.6f, 2.5f, 2.1f, tiles::ThighSide, tiles::LimbCap);
  for (int b : {ShinL, ShinR}) limb(m, b, 1.4f, -kShin + 0.2f, 2.1f, 1.9f, tiles::ShinSide, tiles::LimbCap);
  for (int b : {FootL, FootR}) boot(m, b);

  auto addFrame = [&](const std::string& name, const Pose& pose) {
    std::vector<Vec3> verts;
    for (size_t i = 0; i < m.rest.size(); ++i) verts.push_back(place(m.bone[i], m.rest[i], pose));
    // Keep the lowest point on the floor in every frame.
    float low = 1e9f;
    for (const Vec3& p : verts) low = std::fmin(low, p.y);
    for (Vec3& p : verts) p.y += kFootLevel - low;
    m.frameNames.push_back(name);
    m.frames.push_back(std::move(verts));
  };
  const float twoPi = 2 * kPi;
  for (int k = 0; k < 8; ++k) {
    float t = twoPi * k / 8;
    Pose p;
    p.bob = 0.4f * std::sin(t);
    p.head = 3.0f * std::sin(t + 0.8f);
    p.armL = 7.0f * std::sin(t);
    p.armR = -7.0f * std::sin(t);
    p.spread = 12 + 3 * std::sin(t);
    p.lean = 1.0f * std::sin(t);
    char name[16];
    std::snprintf(name, sizeof name, "stand%02d", k + 1);
    addFrame(name, p);
  }
  for (int k = 0; k < 8; ++k) {
    float t = twoPi * k / 8;
    Pose p;
    p.lean = -12.0f;
    p.head = 8.0f;
    p.thighL = 44.0f * std::sin(t);
    p.thighR = -44.0f * std::sin(t);
    p.kneeL = -12.0f - 55.0f * std::fmax(0.0f, -std::cos(t));
    p.kneeR = -12.0f - 55.0f * std::fmax(0.0f, std::cos(t));
    // Arms swing wide against the legs: from above the gloves pass well ahead
    // of and behind the body.
    p.armL = -62.0f * std::sin(t);
    p.armR = 62.0f * std::sin(t);
    p.spread = 16;
    char name[16];
    std::snprintf(name, sizeof name, "run%02d", k + 1);
    addFrame(name, p);
  }
  return m;
}

void put32(Bytes& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back((v >> (8 * i)) & 0xFF);
}
void put16(Bytes& b, uint16_t v) {
  b.push_back(v & 0xFF);
  b.push_back(v >> 8);
}
void putF(Bytes& b, float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  put32(b, u);
}

Bytes writeMd2(const Model& m, const std::string& skinName) {
  const uint32_t numXyz = static_cast<uint32_t>(m.frames[0].size()), numSt = static_cast<uint32_t>(m.st.size());
  const uint32_t numTris = static_cast<uint32_t>(m.tris.size()), numFrames = static_cast<uint32_t>(m.frames.size());
  const uint32_t frameSize = 40 + 4 * numXyz;
  // GL commands: every triangle as a strip of three, then the closing zero.
  const uint32_t numGlCmds = numTris * (1 + 3 * 3) + 1;
  const uint32_t ofsSkins = 68, ofsSt = ofsSkins + 64, ofsTris = ofsSt + 4 * numSt, ofsFrames = ofsTris + 12 * numTris;
  const uint32_t ofsGl = ofsFrames + numFrames * frameSize, ofsEnd = ofsGl + 4 * numGlCmds;
  Bytes b;
  put32(b, 0x32504449);  // "IDP2"
  for (uint32_t v : {8u, static_cast<uint32_t>(kSkin), static_cast<uint32_t>(kSkin), frameSize, 1u, numXyz, numSt, numTris,
                     numGlCmds, numFrames, ofsSkins, ofsSt, ofsTris, ofsFrames, ofsGl, ofsEnd})
    put32(b, v);
  for (size_t i = 0; i < 64; ++i) b.push_back(i < skinName.size() ? static_cast<uint8_t>(skinName[i]) : 0);
  for (const auto& st : m.st) {
    put16(b, static_cast<uint16_t>(st[0]));
    put16(b, static_cast<uint16_t>(st[1]));
  }
  for (const auto& t : m.tris)
    for (uint16_t v : t) put16(b, v);
  for (size_t f = 0; f < m.frames.size(); ++f) {
    // File axes: x, then the model's z, then the model's y (up).
    float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
    std::vector<std::array<float, 3>> pts;
    for (const Vec3& p : m.frames[f]) {
      std::array<float, 3> q{p.x, p.z, p.y};
      for (int k = 0; k < 3; ++k) {
        lo[k] = std::fmin(lo[k], q[k]);
        hi[k] = std::fmax(hi[k], q[k]);
      }
      pts.push_back(q);
    }
    float sc[3];
    for (int k = 0; k < 3; ++k) sc[k] = std::fmax((hi[k] - lo[k]) / 255.0f, 1e-6f);
    for (float v : sc) putF(b, v);
    for (float v : lo) putF(b, v);
    char name[16] = {};
    std::strncpy(name, m.frameNames[f].c_str(), 15);
    b.insert(b.end(), name, name + 16);
    for (const auto& q : pts) {
      for (int k = 0; k < 3; ++k) b.push_back(static_cast<uint8_t>(std::lround((q[k] - lo[k]) / sc[k])));
      b.push_back(0);  // normal index
    }
  }
  for (const auto& t : m.tris) {
    put32(b, 3);
    for (int c = 0; c < 3; ++c) {
      const auto& st = m.st[t[3 + c]];
      putF(b, static_cast<float>(st[0]) / kSkin);
      putF(b, static_cast<float>(st[1]) / kSkin);
      put32(b, t[c]);
    }
  }
  put32(b, 0);
  return b;
}

// Skin painting -----------------------------------------------------------

// Team colours: the main colour, a light and a dark shade, and the accent of
// the crest and the tank (yellow for red, white for blue), so the players
// differ in more than hue.
struct Palette {
  Color team, light, dark, accent;
};

void fillTile(Image& img, Tile t, const std::function<Color(float u, float v)>& f) {
  for (int y = 0; y < t.h; ++y)
    for (int x = 0; x < t.w; ++x) img.at(t.x + x, t.y + y) = f((x + 0.5f) / t.w, (y + 0.5f) / t.h);
}

Color cloth(Color c, float u, float v, uint32_t seed) {
  float n = fbm(u, v, 4, 3, seed);
  return scale(c, 0.9f + 0.16f * n);
}

// Distance from the point (u, v) of a strip to the front (u = 0.5), in turns.
float fromFront(float u) { return std::fabs(u - 0.5f); }

Image skin(const Palette& pal) {
  Image img(kSkin, kSkin, rgb(40, 40, 40));
  const Color suit = rgb(46, 48, 58), boot = rgb(34, 30, 28), glove = rgb(245, 245, 240), visor = rgb(20, 28, 44);
  // Helmet strip: team colour with a dark visor wrapping round the front,
  // from the crown down to the rim, with a glint; a pale rim at the bottom.
  fillTile(img, tiles::HelmetSide, [&](float u, float v) {
    Color c = cloth(mix(pal.light, pal.team, clamp01(v * 1.6f)), u, v, 7);
    float f = fromFront(u);
    if (f < 0.2f && v > 0.12f && v < 0.72f) {
      c = mix(visor, rgb(60, 90, 130), clamp01((0.45f - v) * 1.5f));
      if (f > 0.17f || v < 0.16f || v > 0.68f) c = scale(pal.dark, 0.8f);  // frame of the visor
      if (std::fabs(u - 0.44f) < 0.02f && v > 0.22f && v < 0.45f) c = rgb(200, 230, 255);
    }
    if (v > 0.86f) c = scale(pal.dark, 0.9f);
    return c;
  });
  // Helmet crown as the camera sees it: a dark wedge pointing forward (to the
  // right of the tile) on the polished dome; dark on light keeps it clear
  // under either player's light. It is long and narrow with a thin light rim
  // of one width all round, so that no edge of it reads as a front of its own.
  fillTile(img, tiles::HelmetTop, [&](float u, float v) {
    float d = std::hypot(u - 0.42f, v - 0.42f);
    Color c = mix(mix(pal.light, rgb(255, 255, 255), 0.2f), pal.team, clamp01(d * 1.6f));
    float x = u - 0.5f, y = std::fabs(v - 0.5f);
    const float tip = 0.47f, back = -0.36f, halfBase = 0.3f, slope = halfBase / (tip - back);
    // Distance outside the wedge (negative inside), in tile widths.
    float edge = std::fmax((y - slope * (tip - x)) / std::sqrt(1 + slope * slope), back - x);
    if (edge < 0.04f) c = edge < 0 ? rgb(20, 22, 34) : mix(pal.light, rgb(255, 255, 255), 0.6f);
    return c;
  });
  fillTile(img, tiles::Neck, [&](float u, float v) { return cloth(suit, u, v, 8); });
  // Body: team colour, a white badge with a bomb on the chest, a belt of the
  // accent colour at the bottom.
  fillTile(img, tiles::TorsoSide, [&](float u, float v) {
    Color c = cloth(pal.team, u, v, 11);
    float d = std::hypot((u - 0.5f) * 2.2f, v - 0.42f);
    if (d < 0.2f) c = d < 0.16f ? rgb(250, 250, 250) : scale(pal.dark, 0.8f);
    if (d < 0.08f) c = rgb(30, 30, 40);
    if (v < 0.12f) c = scale(pal.dark, 0.9f);
    if (v > 0.8f) c = cloth(suit, u, v, 12);
    return c;
  });
  fillTile(img, tiles::TorsoCap, [&](float u, float v) { return cloth(pal.dark, u, v, 14); });
  fillTile(img, tiles::PelvisSide, [&](float u, float v) {
    Color c = cloth(suit, u, v, 16);
    if (v < 0.4f) c = cloth(rgb(30, 28, 26), u, v, 3);
    if (v < 0.4f && fromFront(u) < 0.05f) c = rgb(230, 190, 80);  // buckle
    return c;
  });
  fillTile(img, tiles::PelvisCap, [&](float u, float v) { return cloth(suit, u, v, 17); });
  // The tank: a round bomb in the accent colour with a team band.
  fillTile(img, tiles::TankSide, [&](float u, float v) {
    Color c = cloth(pal.accent, u, v, 18);
    if (std::fabs(v - 0.55f) < 0.1f) c = pal.team;
    if (v > 0.9f || v < 0.06f) c = scale(c, 0.7f);
    return c;
  });
  fillTile(img, tiles::TankTop, [&](float u, float v) {
    float d = std::hypot(u - 0.4f, v - 0.4f);
    return mix(rgb(255, 255, 255), pal.accent, clamp01(d * 2.0f));
  });
  fillTile(img, tiles::TankCap, [&](float u, float v) { return cloth(scale(pal.accent, 0.6f), u, v, 19); });
  fillTile(img, tiles::StrapSide, [&](float u, float v) { return cloth(rgb(50, 40, 34), u, v, 20); });
  fillTile(img, tiles::Fuse, [&](float u, float v) { return cloth(rgb(190, 160, 110), u, v, 21); });
  fillTile(img, tiles::Spark, [&](float u, float v) { return mix(rgb(255, 250, 200), rgb(255, 140, 30), clamp01(std::hypot(u - 0.5f, v - 0.5f) * 2)); });
  // Arms: team sleeves with a light stripe; pads in the light shade.
  fillTile(img, tiles::ArmSide, [&](float u, float v) {
    Color c = cloth(pal.team, u, v, 22);
    if (std::fabs(v - 0.72f) < 0.08f) c = pal.accent;
    return c;
  });
  fillTile(img, tiles::PadSide, [&](float u, float v) { return cloth(mix(pal.light, pal.team, v), u, v, 23); });
  fillTile(img, tiles::PadCap, [&](float u, float v) { return cloth(pal.light, u, v, 24); });
  fillTile(img, tiles::Glove, [&](float u, float v) { return cloth(glove, u, v, 25); });
  fillTile(img, tiles::ThighSide, [&](float u, float v) { return cloth(suit, u, v, 26); });
  fillTile(img, tiles::ShinSide, [&](float u, float v) {
    Color c = cloth(suit, u, v, 27);
    if (v < 0.3f && fromFront(u) < 0.18f) c = pal.dark;  // knee pad
    return c;
  });
  fillTile(img, tiles::LimbCap, [&](float u, float v) { return cloth(suit, u, v, 28); });
  fillTile(img, tiles::BootTop, [&](float u, float v) {
    Color c = cloth(boot, u, v, 29);
    if (u > 0.68f) c = cloth(pal.dark, u, v, 30);  // toe cap
    if (std::fabs(v - 0.5f) < 0.06f && u < 0.6f && u > 0.2f) c = rgb(200, 200, 190);  // laces
    return c;
  });
  fillTile(img, tiles::BootSide, [&](float u, float v) {
    Color c = cloth(boot, u, v, 31);
    if (v > 0.75f) c = rgb(22, 22, 22);
    return c;
  });
  fillTile(img, tiles::BootToe, [&](float u, float v) { return cloth(pal.dark, u, v, 32); });
  fillTile(img, tiles::Sole, [&](float, float) { return rgb(22, 22, 22); });
  return img;
}

}  // namespace

void addCharacter(MediaSet& media) {
  Model model = buildModel();
  media.add("MD2/Bomber01.md2", writeMd2(model, "zorvan4.bmp"));
  media.add("Maps/zorvan4.bmp", encodeBmp24(skin({rgb(200, 28, 22), rgb(255, 96, 70), rgb(100, 8, 8), rgb(255, 205, 40)})));
  media.add("Maps/zorvan.bmp", encodeBmp24(skin({rgb(36, 116, 246), rgb(120, 190, 255), rgb(14, 40, 130), rgb(245, 250, 255)})));
}

}  // namespace blixmedia
