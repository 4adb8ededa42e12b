// The players' character: a low-poly figure of boxes (head with a little
// antenna, body, belt, arms with gloves, legs with boots) in MD2 version 8,
// with an idle cycle ("stand01".."stand08") and a running cycle
// ("run01".."run08"), plus its red and blue skins.
//
// Model units: the figure faces +x, y is up and the feet rest on y = -17.6,
// which puts them on the floor when drawn at scale 0.027 with the origin
// 0.475 above it. The MD2 file stores (x, z, y): its third axis is up.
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
constexpr float kGirth = 1.4f;

struct Tile {
  int x, y, w, h;
};

Tile big(int i) { return {(i % 4) * 64, (i / 4) * 64, 64, 64}; }
Tile small(int i) { return {(i % 8) * 32, 128 + (i / 8) * 32, 32, 32}; }

enum TileId {
  HeadFront, HeadBack, HeadLeft, HeadRight, HeadTop, HeadBottom, TorsoFront, TorsoBack,  // 64 x 64
  TorsoSide = 100, TorsoTop, TorsoBottom, PelvisFront, PelvisBack, PelvisSide, PelvisCap,
  ArmSide, ArmTop, ArmBottom, Hand, ThighSide, ThighCap, ShinFront, ShinSide, ShinCap,
  FootTop, FootFront, FootSide, Sole, Antenna, AntennaBall
};

Tile tile(int id) { return id < 100 ? big(id) : small(id - 100); }

// Faces of a box in the order front (+x), back (-x), left (+z), right (-z), top, bottom.
struct Part {
  Vec3 lo, hi;
  float topScaleZ = 1;  // the top face's width relative to the bottom (tapering)
  std::array<int, 6> tiles;
};

struct Pose {
  float bob = 0, lean = 0, head = 0, armL = 0, armR = 0, thighL = 0, thighR = 0, kneeL = 0, kneeR = 0;
};

Vec3 rotZ(Vec3 p, float deg) {
  float a = deg * kDeg, c = std::cos(a), s = std::sin(a);
  return {p.x * c - p.y * s, p.x * s + p.y * c, p.z};
}

// The figure's parts with their place in the skeleton.
enum Bone { Pelvis, Torso, Head, AntennaStem, AntennaTip, ArmL, ArmR, HandL, HandR, ThighL, ThighR, ShinL, ShinR, FootL, FootR, BoneCount };

Part partOf(int bone) {
  switch (bone) {
    case Pelvis: return {{-2.6f, -1.5f, -4.2f}, {2.6f, 1.5f, 4.2f}, 1, {PelvisFront, PelvisBack, PelvisSide, PelvisSide, PelvisCap, PelvisCap}};
    case Torso: return {{-3.0f, 0.0f, -4.2f}, {3.0f, 9.0f, 4.2f}, 1.25f, {TorsoFront, TorsoBack, TorsoSide, TorsoSide, TorsoTop, TorsoBottom}};
    case Head: return {{-4.6f, 0.0f, -5.0f}, {5.4f, 10.0f, 5.0f}, 1, {HeadFront, HeadBack, HeadLeft, HeadRight, HeadTop, HeadBottom}};
    case AntennaStem: return {{-0.6f, 0.0f, -0.6f}, {0.6f, 3.0f, 0.6f}, 1, {Antenna, Antenna, Antenna, Antenna, Antenna, Antenna}};
    case AntennaTip: return {{-1.3f, 0.0f, -1.3f}, {1.3f, 2.6f, 1.3f}, 1, {AntennaBall, AntennaBall, AntennaBall, AntennaBall, AntennaBall, AntennaBall}};
    case ArmL: case ArmR: return {{-1.5f, -8.5f, -1.5f}, {1.5f, 0.5f, 1.5f}, 1, {ArmSide, ArmSide, ArmSide, ArmSide, ArmTop, ArmBottom}};
    case HandL: case HandR: return {{-1.6f, -2.6f, -1.6f}, {1.6f, 0.0f, 1.6f}, 1, {Hand, Hand, Hand, Hand, Hand, Hand}};
    case ThighL: case ThighR: return {{-1.9f, -6.0f, -1.9f}, {1.9f, 0.5f, 1.9f}, 1, {ThighSide, ThighSide, ThighSide, ThighSide, ThighCap, ThighCap}};
    case ShinL: case ShinR: return {{-1.7f, -4.0f, -1.7f}, {1.7f, 0.0f, 1.7f}, 1, {ShinFront, ShinSide, ShinSide, ShinSide, ShinCap, ShinCap}};
    default: return {{-1.9f, -2.1f, -2.0f}, {4.3f, 0.0f, 2.0f}, 1, {FootFront, FootSide, FootSide, FootSide, FootTop, Sole}};
  }
}

// Places a point of a bone's local box into the model for a pose.
Vec3 place(int bone, Vec3 p, const Pose& q) {
  const Vec3 hipTop{0, -3.5f, 0};
  auto upper = [&](Vec3 v) { return rotZ(v - hipTop, q.lean) + hipTop + Vec3{0, q.bob, 0}; };
  auto leg = [&](Vec3 v, float side, float thigh, float knee, int depth) {
    // depth 0 thigh, 1 shin, 2 foot; joints: hip, knee 6 below it, ankle 4 below the knee.
    if (depth >= 2) v = v + Vec3{0, -4.0f, 0};
    if (depth >= 1) v = rotZ(v, knee) + Vec3{0, -6.0f, 0};
    return rotZ(v, thigh) + Vec3{0, -5.0f, 2.3f * side} + Vec3{0, q.bob, 0};
  };
  switch (bone) {
    case Pelvis: return p + Vec3{0, -5.0f, 0} + Vec3{0, q.bob, 0};
    case Torso: return upper(p + Vec3{0, -3.5f, 0});
    case Head: return upper(rotZ(p, q.head) + Vec3{0, 5.8f, 0});
    case AntennaStem: return upper(rotZ(p + Vec3{-1.0f, 10.0f, 0}, q.head) + Vec3{0, 5.8f, 0});
    case AntennaTip: return upper(rotZ(p + Vec3{-1.0f, 13.0f, 0}, q.head) + Vec3{0, 5.8f, 0});
    case ArmL: return upper(rotZ(p, q.armL) + Vec3{0, 4.6f, 5.9f});
    case ArmR: return upper(rotZ(p, q.armR) + Vec3{0, 4.6f, -5.9f});
    case HandL: return upper(rotZ(p + Vec3{0, -8.5f, 0}, q.armL) + Vec3{0, 4.6f, 5.9f});
    case HandR: return upper(rotZ(p + Vec3{0, -8.5f, 0}, q.armR) + Vec3{0, 4.6f, -5.9f});
    case ThighL: return leg(p, 1, q.thighL, q.kneeL, 0);
    case ThighR: return leg(p, -1, q.thighR, q.kneeR, 0);
    case ShinL: return leg(p, 1, q.thighL, q.kneeL, 1);
    case ShinR: return leg(p, -1, q.thighR, q.kneeR, 1);
    case FootL: return leg(p, 1, q.thighL, q.kneeL, 2);
    default: return leg(p, -1, q.thighR, q.kneeR, 2);
  }
}

Vec3 corner(const Part& part, int i) {
  float zScale = (i & 2) ? part.topScaleZ : 1.0f;
  float cz = (part.lo.z + part.hi.z) / 2, hz = (part.hi.z - part.lo.z) / 2 * zScale;
  return {(i & 1) ? part.hi.x : part.lo.x, (i & 2) ? part.hi.y : part.lo.y, (i & 4) ? cz + hz : cz - hz};
}

// Corner indices (bit 0: +x, bit 1: +y, bit 2: +z) of each face, top-left of the picture first.
constexpr int kFaces[6][4] = {
    {3, 7, 5, 1},  // front +x: top -z, top +z, bottom +z, bottom -z
    {6, 2, 0, 4},  // back -x
    {7, 6, 4, 5},  // left +z
    {2, 3, 1, 0},  // right -z
    {6, 7, 3, 2},  // top: -x +z, +x +z, +x -z, -x -z
    {0, 1, 5, 4},  // bottom
};

struct Model {
  std::vector<std::array<int16_t, 2>> st;
  std::vector<std::array<uint16_t, 6>> tris;  // 3 vertex indices, 3 texture coordinate indices
  std::vector<std::string> frameNames;
  std::vector<std::vector<Vec3>> frames;      // model coordinates, 8 per bone
};

Model buildModel() {
  Model m;
  for (int b = 0; b < BoneCount; ++b) {
    Part part = partOf(b);
    for (int f = 0; f < 6; ++f) {
      Tile t = tile(part.tiles[f]);
      auto base = static_cast<uint16_t>(m.st.size());
      int16_t x0 = static_cast<int16_t>(t.x + 1), y0 = static_cast<int16_t>(t.y + 1);
      int16_t x1 = static_cast<int16_t>(t.x + t.w - 1), y1 = static_cast<int16_t>(t.y + t.h - 1);
      m.st.push_back({x0, y0});
      m.st.push_back({x1, y0});
      m.st.push_back({x1, y1});
      m.st.push_back({x0, y1});
      auto v = [&](int k) { return static_cast<uint16_t>(b * 8 + kFaces[f][k]); };
      m.tris.push_back({v(0), v(1), v(2), base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2)});
      m.tris.push_back({v(0), v(2), v(3), base, static_cast<uint16_t>(base + 2), static_cast<uint16_t>(base + 3)});
    }
  }
  auto addFrame = [&](const std::string& name, const Pose& pose) {
    std::vector<Vec3> verts;
    for (int b = 0; b < BoneCount; ++b) {
      Part part = partOf(b);
      for (int i = 0; i < 8; ++i) {
        // Chunky proportions read better from the camera high above.
        Vec3 p = place(b, corner(part, i), pose);
        verts.push_back({p.x * kGirth, p.y, p.z * kGirth});
      }
    }
    // Keep the lowest point on the floor in every frame.
    float low = 1e9f;
    for (const Vec3& p : verts) low = std::fmin(low, p.y);
    for (Vec3& p : verts) p.y += kFootLevel - low;
    m.frameNames.push_back(name);
    m.frames.push_back(std::move(verts));
  };
  const float twoPi = 6.2831853f;
  for (int k = 0; k < 8; ++k) {
    float t = twoPi * k / 8;
    Pose p;
    p.bob = 0.35f * std::sin(t);
    p.head = 3.0f * std::sin(t + 0.8f);
    p.armL = 4.0f * std::sin(t);
    p.armR = -4.0f * std::sin(t);
    p.lean = 1.0f * std::sin(t);
    char name[16];
    std::snprintf(name, sizeof name, "stand%02d", k + 1);
    addFrame(name, p);
  }
  for (int k = 0; k < 8; ++k) {
    float t = twoPi * k / 8;
    Pose p;
    p.lean = -10.0f;
    p.head = 6.0f;
    p.thighL = 38.0f * std::sin(t);
    p.thighR = -38.0f * std::sin(t);
    p.kneeL = -15.0f - 40.0f * std::fmax(0.0f, std::cos(t));
    p.kneeR = -15.0f - 40.0f * std::fmax(0.0f, -std::cos(t));
    p.armL = -40.0f * std::sin(t);
    p.armR = 40.0f * std::sin(t);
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

struct Palette {
  Color team, light, dark;
};

void fillTile(Image& img, Tile t, const std::function<Color(float u, float v)>& f) {
  for (int y = 0; y < t.h; ++y)
    for (int x = 0; x < t.w; ++x) img.at(t.x + x, t.y + y) = f((x + 0.5f) / t.w, (y + 0.5f) / t.h);
}

Color cloth(Color c, float u, float v, uint32_t seed) {
  float n = fbm(u, v, 4, 3, seed);
  float edge = std::fmin(std::fmin(u, 1 - u), std::fmin(v, 1 - v));
  Color out = scale(c, 0.88f + 0.2f * n);
  if (edge < 0.06f) out = scale(out, 0.75f);
  return out;
}

Image skin(const Palette& pal) {
  Image img(kSkin, kSkin, rgb(40, 40, 40));
  const Color skinTone = rgb(246, 204, 166), suit = rgb(58, 62, 74), boot = rgb(52, 36, 26), glove = rgb(240, 240, 236);
  auto helmet = [&](float u, float v) {
    Color c = mix(pal.light, pal.team, clamp01(v * 1.4f));
    return cloth(c, u, v, 7);
  };
  // Head front: helmet rim above, the face below with big eyes.
  {
    Tile t = tile(HeadFront);
    fillTile(img, t, helmet);
    Image face(64, 64, {0, 0, 0, 0});
    Shape f = roundedBox(7, 20, 57, 62, 10);
    fillShape(face, f, [&](float x, float y) { return mix(skinTone, scale(skinTone, 0.85f), (y - 20) / 42.0f + std::fabs(x - 32) / 80.0f); });
    for (float s : {-1.0f, 1.0f}) {
      float ex = 32 + s * 12;
      fillShape(face, roundedBox(ex - 6, 27, ex + 6, 43, 5), rgb(255, 255, 255));
      fillShape(face, circle(ex + s * 1.0f, 36, 4.2f), rgb(30, 30, 45));
      fillShape(face, circle(ex + s * 1.0f - 1.5f, 34, 1.4f), rgb(255, 255, 255));
      fillShape(face, capsule(ex - 6, 24 - s * 0.5f, ex + 6, 24 + s * 0.5f, 1.6f), scale(pal.dark, 0.6f));
    }
    fillShape(face, capsule(26, 52, 38, 52, 2.0f), rgb(170, 70, 60));
    fillShape(face, circle(32, 47, 2.2f), scale(skinTone, 0.8f));
    fillShape(face, roundedBox(2, 14, 62, 21, 3), scale(pal.dark, 0.9f));  // helmet brim
    img.draw(face, t.x, t.y);
  }
  fillTile(img, tile(HeadBack), [&](float u, float v) {
    Color c = helmet(u, v);
    if (std::fabs(u - 0.5f) < 0.08f) c = rgb(245, 245, 245);
    if (v > 0.8f) c = scale(c, 0.7f);
    return c;
  });
  for (int id : {HeadLeft, HeadRight})
    fillTile(img, tile(id), [&](float u, float v) {
      Color c = helmet(u, v);
      float d = std::hypot(u - 0.5f, v - 0.55f);
      if (d < 0.2f) c = d < 0.12f ? pal.light : scale(pal.dark, 0.8f);
      if (v > 0.82f) c = scale(c, 0.75f);
      return c;
    });
  // Head top, what the arena camera sees most: a polished helmet with a white
  // crest running front (right of the tile) to back.
  fillTile(img, tile(HeadTop), [&](float u, float v) {
    float d = std::hypot(u - 0.45f, v - 0.4f);
    Color c = mix(mix(pal.light, rgb(255, 255, 255), 0.3f), pal.team, clamp01(d * 1.8f));
    if (std::fabs(v - 0.5f) < 0.07f) c = rgb(250, 250, 250);
    if (u > 0.78f && std::fabs(v - 0.5f) >= 0.07f) c = scale(pal.dark, 0.9f);  // brim at the front
    float edge = std::fmin(std::fmin(u, 1 - u), std::fmin(v, 1 - v));
    if (edge < 0.05f) c = scale(c, 0.7f);
    return c;
  });
  fillTile(img, tile(HeadBottom), [&](float, float) { return scale(skinTone, 0.7f); });
  fillTile(img, tile(TorsoFront), [&](float u, float v) {
    Color c = cloth(pal.team, u, v, 11);
    if (std::fabs(u - 0.5f) < 0.025f) c = scale(pal.dark, 0.7f);  // zip
    float d = std::hypot(u - 0.5f, v - 0.35f);
    if (d < 0.17f) c = d < 0.13f ? rgb(250, 250, 250) : scale(pal.dark, 0.8f);
    if (d < 0.07f) c = rgb(30, 30, 40);  // a small bomb on the badge
    if (v > 0.9f) c = scale(c, 0.7f);
    return c;
  });
  fillTile(img, tile(TorsoBack), [&](float u, float v) {
    Color c = cloth(pal.team, u, v, 12);
    if (std::fabs(v - 0.3f) < 0.06f) c = rgb(245, 245, 245);
    if (std::fabs(u - 0.5f) < 0.06f && v > 0.3f) c = scale(pal.dark, 0.9f);
    return c;
  });
  fillTile(img, tile(TorsoSide), [&](float u, float v) {
    Color c = cloth(pal.team, u, v, 13);
    if (std::fabs(u - 0.5f) < 0.1f) c = rgb(240, 240, 240);
    return c;
  });
  fillTile(img, tile(TorsoTop), [&](float u, float v) {
    Color c = cloth(pal.light, u, v, 14);
    if (std::hypot(u - 0.5f, v - 0.5f) < 0.25f) c = scale(skinTone, 0.8f);  // neck
    return c;
  });
  fillTile(img, tile(TorsoBottom), [&](float u, float v) { return cloth(suit, u, v, 15); });
  for (int id : {PelvisFront, PelvisBack, PelvisSide, PelvisCap})
    fillTile(img, tile(id), [&, id](float u, float v) {
      Color c = cloth(suit, u, v, 16);
      if (v < 0.45f && id != PelvisCap) c = scale(rgb(30, 28, 26), 0.9f + 0.2f * fbm(u, v, 4, 2, 3));
      if (id == PelvisFront && v < 0.45f && std::fabs(u - 0.5f) < 0.14f) c = rgb(230, 190, 80);  // buckle
      return c;
    });
  fillTile(img, tile(ArmSide), [&](float u, float v) {
    Color c = cloth(pal.team, u, v, 17);
    if (std::fabs(v - 0.78f) < 0.06f) c = rgb(245, 245, 245);
    return c;
  });
  fillTile(img, tile(ArmTop), [&](float u, float v) { return cloth(pal.light, u, v, 18); });
  fillTile(img, tile(ArmBottom), [&](float, float) { return glove; });
  fillTile(img, tile(Hand), [&](float u, float v) { return cloth(glove, u, v, 19); });
  fillTile(img, tile(ThighSide), [&](float u, float v) { return cloth(suit, u, v, 20); });
  fillTile(img, tile(ThighCap), [&](float u, float v) { return cloth(suit, u, v, 21); });
  fillTile(img, tile(ShinFront), [&](float u, float v) {
    Color c = cloth(suit, u, v, 22);
    if (v < 0.35f && std::fabs(u - 0.5f) < 0.3f) c = pal.dark;  // knee pad
    if (v > 0.7f) c = cloth(boot, u, v, 23);
    return c;
  });
  fillTile(img, tile(ShinSide), [&](float u, float v) {
    Color c = cloth(suit, u, v, 24);
    if (v > 0.7f) c = cloth(boot, u, v, 25);
    return c;
  });
  fillTile(img, tile(ShinCap), [&](float u, float v) { return cloth(suit, u, v, 26); });
  fillTile(img, tile(FootTop), [&](float u, float v) {
    Color c = cloth(boot, u, v, 27);
    if (u > 0.7f) c = rgb(120, 96, 70);  // toe cap
    if (std::fabs(v - 0.5f) < 0.05f && u < 0.6f) c = rgb(200, 200, 190);  // laces
    return c;
  });
  fillTile(img, tile(FootFront), [&](float u, float v) { return cloth(rgb(120, 96, 70), u, v, 28); });
  fillTile(img, tile(FootSide), [&](float u, float v) {
    Color c = cloth(boot, u, v, 29);
    if (v > 0.75f) c = rgb(30, 30, 30);  // sole
    return c;
  });
  fillTile(img, tile(Sole), [&](float, float) { return rgb(30, 30, 30); });
  fillTile(img, tile(Antenna), [&](float u, float v) { return cloth(rgb(90, 92, 100), u, v, 30); });
  fillTile(img, tile(AntennaBall), [&](float u, float v) {
    float d = std::hypot(u - 0.4f, v - 0.4f);
    return mix(rgb(255, 255, 240), pal.light, clamp01(d * 2.5f));
  });
  return img;
}

}  // namespace

void addCharacter(MediaSet& media) {
  Model model = buildModel();
  media.add("MD2/Bomber01.md2", writeMd2(model, "zorvan4.bmp"));
  media.add("Maps/zorvan4.bmp", encodeBmp24(skin({rgb(214, 44, 36), rgb(255, 120, 90), rgb(120, 16, 14)})));
  media.add("Maps/zorvan.bmp", encodeBmp24(skin({rgb(40, 96, 224), rgb(110, 170, 255), rgb(16, 40, 120)})));
}

}  // namespace blixmedia
