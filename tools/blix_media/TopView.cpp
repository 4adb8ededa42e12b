/*
 * Loads the game's media from disk (BMP and DDS pictures, DirectX .x meshes through Assimp, MD2
 * animation frames and scene files holding crate positions) and renders top-down frames of play
 * from it. MediaReader caches pictures and meshes by relative path, and a mesh's textures are
 * loaded through picture as the mesh is walked. renderPlay sets up a Raster with the camera and a
 * lighting callback. It draws the floor, walls, crates, bombs and both characters, then blends the
 * light pools and fire sprites. The Raster's tag and lighting carry over from one draw to the
 * next, so each is set before the draws it belongs to, and the tags come back per pixel in the
 * frame. samplePlay supplies three fixed scenes to render.
 */
#include "TopView.h"

#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <assimp/Importer.hpp>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "Raster.h"

namespace blixmedia {

namespace fs = std::filesystem;

namespace {

// Degrees to radians.
constexpr float kDeg = 0.017453292f;

// Going through u8string makes the path treat rel's bytes as UTF-8, which matters for the
// non-ASCII particle file name.
fs::path under(const fs::path& root, const std::string& rel) { return root / fs::path(std::u8string(rel.begin(), rel.end())); }

// Recursive: each node's matrix is applied after its parent's, and every mesh becomes one Part
// whose triangles are already in scene space, three vertices per triangle.
void walk(MediaReader& reader, const aiScene* scene, const aiNode* node, aiMatrix4x4 parent, std::vector<MediaReader::Part>& parts) {
  aiMatrix4x4 m = parent * node->mTransformation;
  for (unsigned i = 0; i < node->mNumMeshes; ++i) {
    const aiMesh* mesh = scene->mMeshes[node->mMeshes[i]];
    MediaReader::Part part;
    const aiMaterial* mat = scene->mMaterials[mesh->mMaterialIndex];
    aiString tex;
    // Texture names are taken relative to Maps/ and loaded at once, so a missing picture throws
    // here.
    if (mat->GetTexture(aiTextureType_DIFFUSE, 0, &tex) == AI_SUCCESS) part.texture = &reader.picture(std::string("Maps/") + tex.C_Str());
    // Materials without these keys keep the defaults, white diffuse and black emissive.
    aiColor4D d(1, 1, 1, 1), e(0, 0, 0, 1);
    mat->Get(AI_MATKEY_COLOR_DIFFUSE, d);
    mat->Get(AI_MATKEY_COLOR_EMISSIVE, e);
    part.tint = {d.r, d.g, d.b, 1};
    part.emissive = {e.r, e.g, e.b, 1};
    for (unsigned f = 0; f < mesh->mNumFaces; ++f) {
      const aiFace& face = mesh->mFaces[f];
      // Triangulate leaves points and lines as they are, so only three-index faces are kept.
      if (face.mNumIndices != 3) continue;
      for (unsigned k = 0; k < 3; ++k) {
        unsigned idx = face.mIndices[k];
        aiVector3D p = m * mesh->mVertices[idx];
        // Every vertex gets an upward normal and uv 0 unless the mesh has a first
        // texture-coordinate set.
        Vertex v{{p.x, p.y, p.z}, {0, 1, 0}, 0, 0};
        if (mesh->HasTextureCoords(0)) {
          v.u = mesh->mTextureCoords[0][idx].x;
          v.v = 1.0f - mesh->mTextureCoords[0][idx].y;  // Assimp turns v upside down
        }
        part.tris.push_back(v);
      }
    }
    parts.push_back(std::move(part));
  }
  for (unsigned c = 0; c < node->mNumChildren; ++c) walk(reader, scene, node->mChildren[c], m, parts);
}

}  // namespace

// Reads the whole file under the media root, throwing when it cannot be opened.
Bytes MediaReader::read(const std::string& rel) const {
  std::ifstream in(under(media_, rel), std::ios::binary);
  if (!in) throw std::runtime_error("missing " + under(media_, rel).string());
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

const Image& MediaReader::picture(const std::string& rel) {
  auto it = pictures_.find(rel);
  if (it != pictures_.end()) return it->second;
  Bytes b = read(rel);
  // Only an all-lower or all-upper .dds suffix selects the DDS decoder; everything else is decoded
  // as BMP.
  bool dds = rel.size() > 4 && (rel.substr(rel.size() - 4) == ".dds" || rel.substr(rel.size() - 4) == ".DDS");
  DecodeResult r = dds ? decodeDds(b) : decodeBmp(b);
  if (!r.image) throw std::runtime_error(rel + ": " + r.error);
  return pictures_.emplace(rel, std::move(*r.image)).first->second;
}

const std::vector<MediaReader::Part>& MediaReader::xFile(const std::string& rel) {
  auto it = meshes_.find(rel);
  if (it != meshes_.end()) return it->second;
  Assimp::Importer importer;
  // Triangulates and converts to left-handed coordinates with reversed winding.
  const aiScene* scene = importer.ReadFile(under(media_, rel).string(), aiProcess_Triangulate | aiProcess_MakeLeftHanded | aiProcess_FlipWindingOrder);
  if (!scene || !scene->mRootNode) throw std::runtime_error("Assimp cannot read " + rel + ": " + importer.GetErrorString());
  std::vector<Part> parts;
  walk(*this, scene, scene->mRootNode, aiMatrix4x4(), parts);
  return meshes_.emplace(rel, std::move(parts)).first->second;
}

// Not cached: each call rereads the file and returns the frame's triangles unrolled, three
// vertices each, and puts the frame's name in name.
std::vector<Vertex> MediaReader::md2Frame(const std::string& rel, int frame, std::string& name) {
  Bytes b = read(rel);
  // Every read of a 4-byte field goes through this bounds check; the 2-byte reads below rely on
  // checks made before them.
  auto u32 = [&](size_t at) {
    if (at + 4 > b.size()) throw std::runtime_error(rel + " is cut short");
    uint32_t v;
    std::memcpy(&v, &b[at], 4);
    return v;
  };
  auto f32 = [&](size_t at) {
    uint32_t v = u32(at);
    float f;
    std::memcpy(&f, &v, 4);
    return f;
  };
  // Fixed offsets in the MD2 header.
  uint32_t skinW = u32(8), skinH = u32(12), frameSize = u32(16), numXyz = u32(24), numSt = u32(28), numTris = u32(32);
  uint32_t numFrames = u32(40), ofsSt = u32(48), ofsTris = u32(52), ofsFrames = u32(56);
  if (frame < 0 || static_cast<uint32_t>(frame) >= numFrames) throw std::runtime_error(rel + ": no frame " + std::to_string(frame));
  if (numXyz == 0 || numSt == 0 || numTris == 0 || skinW == 0 || skinH == 0) throw std::runtime_error(rel + ": empty model");
  // A frame holds 40 bytes of scale, translation and 16-byte name, then 4 bytes per vertex.
  if (frameSize < 40 + 4ull * numXyz) throw std::runtime_error(rel + ": frame size too small for its vertices");
  size_t fo = ofsFrames + static_cast<size_t>(frame) * frameSize;
  float sc[3] = {f32(fo), f32(fo + 4), f32(fo + 8)}, tr[3] = {f32(fo + 12), f32(fo + 16), f32(fo + 20)};
  // Checks only that the frame's last vertex fits, which covers the whole frame and its name; the
  // next line does the same for the texture-coordinate table.
  u32(fo + 40 + 4 * static_cast<size_t>(numXyz) - 4);
  u32(ofsSt + 4 * static_cast<size_t>(numSt) - 4);
  name.assign(reinterpret_cast<const char*>(&b[fo + 24]), strnlen(reinterpret_cast<const char*>(&b[fo + 24]), 16));
  std::vector<Vertex> out;
  for (uint32_t t = 0; t < numTris; ++t) {
    size_t to = ofsTris + 12 * static_cast<size_t>(t);
    // Each triangle is 12 bytes (three vertex indices, then three texture indices), and checking
    // its last word covers all of them.
    u32(to + 8);
    for (int c = 0; c < 3; ++c) {
      uint16_t vi, ti;
      std::memcpy(&vi, &b[to + 2 * c], 2);
      std::memcpy(&ti, &b[to + 6 + 2 * c], 2);
      if (vi >= numXyz || ti >= numSt) throw std::runtime_error(rel + ": index out of range");
      const uint8_t* v = &b[fo + 40 + 4 * vi];
      int16_t s, tt;
      std::memcpy(&s, &b[ofsSt + 4 * ti], 2);
      std::memcpy(&tt, &b[ofsSt + 4 * ti + 2], 2);
      // File axes are (x, z, y): the third one is up.
      Vec3 p{v[0] * sc[0] + tr[0], v[2] * sc[2] + tr[2], v[1] * sc[1] + tr[1]};
      // Texture coordinates are stored in skin pixels, so dividing by the skin size gives 0..1.
      out.push_back({p, {0, 1, 0}, static_cast<float>(s) / skinW, static_cast<float>(tt) / skinH});
    }
  }
  return out;
}

std::vector<Vec3> MediaReader::sceneObjects(const std::string& rel) {
  Bytes b = read(rel);
  std::vector<Vec3> out;
  if (b.size() < 4) throw std::runtime_error(rel + " is cut short");
  float count;
  std::memcpy(&count, b.data(), 4);
  // The count is stored as a float; the negated test also rejects NaN.
  if (!(count >= -1.0f && count < 100000.0f)) throw std::runtime_error(rel + ": bad record count");
  // count + 1 records of 125 bytes follow the count; -1 means none, and 2 needs 4 + 375 = 379
  // bytes.
  if (4 + static_cast<size_t>(count + 1) * 125 > b.size()) throw std::runtime_error(rel + " holds fewer records than it announces");
  for (int k = 0; k <= static_cast<int>(count); ++k) {
    float p[3];
    // Each record's position is three floats at byte 62 of the record.
    std::memcpy(p, &b[4 + k * 125 + 62], 12);
    out.push_back({p[0], p[1], p[2]});
  }
  return out;
}

namespace {

struct PointLight {
  Vec3 at;
  Color colour;
};

// The level's lights without a light file: ambient 140 of 255, a faint sun,
// and a red and a blue point light 2.2 above the players, range 5, with the
// attenuation the level set-up gives them (strong enough to saturate).
Color gameLight(Vec3 p, Vec3 n, const PointLight (&players)[2]) {
  // Ambient alone is about 0.55, and the sun adds at most 0.02.
  const float ambient = 140.0f / 255;
  Vec3 sun = normalize({1, 1, 1});
  float s = 0.01f + 0.01f * std::fmax(0.0f, dot(n, sun));
  Color c{ambient + s, ambient + s, ambient + s, 1};
  for (const PointLight& l : players) {
    Vec3 d = l.at - p;
    float dist = std::sqrt(dot(d, d));
    if (dist >= 5) continue;
    // Even at distance 4.9 the factor is about 82 and at 1 about 1800, so inside range 5 a light
    // drives its channel to 1 after clamping.
    float atten = 1.0f / (0.000005f + 0.00005f * dist + 0.0005f * dist * dist);
    float k = atten * (1 + std::fmax(0.0f, dot(n, normalize(d))));
    c.r += l.colour.r * k;
    c.g += l.colour.g * k;
    c.b += l.colour.b * k;
  }
  return {clamp01(c.r), clamp01(c.g), clamp01(c.b), 1};
}

// Returns a translated copy, leaving the cached mesh unchanged.
std::vector<Vertex> moved(const std::vector<Vertex>& tris, Vec3 by) {
  std::vector<Vertex> out = tris;
  for (Vertex& v : out) v.p = v.p + by;
  return out;
}

// Sets the tag first so every pixel these parts cover reports tag.
void drawParts(Raster& r, const std::vector<MediaReader::Part>& parts, Vec3 at, Shows tag) {
  r.tag = static_cast<uint8_t>(tag);
  for (const MediaReader::Part& p : parts) r.draw(moved(p.tris, at), p.texture, p.tint, p.emissive);
}

}  // namespace

PlayFrame renderPlay(MediaReader& media, const PlayScene& scene, int width, int height) {
  char level[32];
  // For example, level 3 becomes "level03", which names both the wall mesh and the scene file.
  std::snprintf(level, sizeof level, "level%02d", scene.level);
  Raster r(width, height, rgb(0, 0, 0));
  // The rules' camera: 0.5 from the centre (camera yaw 1), 16 up, pitch 90.
  Camera cam;
  // About (0.009, 16, 0.5): nearly above the centre, looking straight down, with up 1 degree off
  // +z.
  cam.eye = {0.5f * std::cos(-89 * kDeg), 16, -0.5f * std::sin(-89 * kDeg)};
  cam.target = cam.eye - Vec3{0, 16, 0};
  cam.up = {std::sin(1 * kDeg), 0, std::cos(1 * kDeg)};
  cam.fovY = 50 * kDeg;
  r.setCamera(cam);
  // Player 0 carries the red light and player 1 the blue one.
  PointLight lights[2] = {{scene.players[0].at + Vec3{0, 2.2f, 0}, {1, 0, 0, 1}}, {scene.players[1].at + Vec3{0, 2.2f, 0}, {0, 0, 1, 1}}};
  r.lighting = [&](Vec3 p, Vec3 n) { return gameLight(p, n, lights); };

  // The floor plane holds the ground around the arena too; its cells inside
  // the walls count as floor.
  for (const MediaReader::Part& p : media.xFile("FileX/Plane.x")) {
    std::vector<Vertex> inner, outer;
    // Splits by triangle centroid: inside |x| < 8.5 and |z| < 6.5 is floor, the rest ground, so
    // the two are tagged apart.
    for (size_t t = 0; t + 2 < p.tris.size(); t += 3) {
      Vec3 c = (p.tris[t].p + p.tris[t + 1].p + p.tris[t + 2].p) * (1.0f / 3);
      auto& to = (std::fabs(c.x) < 8.5f && std::fabs(c.z) < 6.5f) ? inner : outer;
      to.insert(to.end(), p.tris.begin() + static_cast<long>(t), p.tris.begin() + static_cast<long>(t) + 3);
    }
    r.tag = static_cast<uint8_t>(Shows::Floor);
    r.draw(inner, p.texture, p.tint, p.emissive);
    r.tag = static_cast<uint8_t>(Shows::Ground);
    r.draw(outer, p.texture, p.tint, p.emissive);
  }
  // The walls are drawn where the level mesh places them, with no offset.
  drawParts(r, media.xFile(std::string("FileX/") + level + ".x"), {}, Shows::Wall);
  const std::vector<MediaReader::Part>& crate = media.xFile("models/00krabica.X");
  for (Vec3 c : media.sceneObjects(std::string("Scena/") + level + ".scena")) {
    bool gone = false;
    // A crate is skipped when a removed position lies within 0.1 of it in x and z.
    for (Vec3 g : scene.cratesGone) gone = gone || (std::fabs(g.x - c.x) < 0.1f && std::fabs(g.z - c.z) < 0.1f);
    if (!gone) drawParts(r, crate, c, Shows::Crate);
  }
  const std::vector<MediaReader::Part>& bomb = media.xFile("models/00bomba.X");
  for (Vec3 b : scene.bombs) drawParts(r, bomb, b, Shows::Bomb);

  // The characters with the rules' world transform: lifted by 0.475, turned
  // by heading - 45 about y, scaled by 0.027.
  const char* skins[2] = {"Maps/zorvan4.bmp", "Maps/zorvan.bmp"};
  for (int i = 0; i < 2; ++i) {
    const PlayScene::Player& p = scene.players[i];
    std::string name;
    std::vector<Vertex> tris = media.md2Frame("MD2/Bomber01.md2", p.frame, name);
    // Heading 45 gives no turn; heading 225 turns the model 180 degrees.
    float a = (p.heading - 45) * kDeg, c = std::cos(a), s = std::sin(a);
    for (Vertex& v : tris) {
      // Scale, turn about y, then move to the player and lift; the order matters because the turn
      // is about the model's origin.
      Vec3 q = v.p * 0.027f;
      v.p = Vec3{q.x * c + q.z * s, q.y, -q.x * s + q.z * c} + p.at + Vec3{0, 0.475f, 0};
    }
    r.tag = static_cast<uint8_t>(i == 0 ? Shows::Player0 : Shows::Player1);
    r.draw(tris, &media.picture(skins[i]), {1, 1, 1, 1});
  }

  // The light pools: a 50 x 50 square with "light.dds" at 0.4 under each
  // player, facing down, so only the ambient parts of the lights reach it.
  const Image& pool = media.picture("Maps/light.dds");
  // With a downward normal, the sun's dot term is zero and so is the players' directional boost,
  // since both lights are above.
  r.lighting = [&](Vec3 p, Vec3) { return gameLight(p, {0, -1, 0}, lights); };
  for (const PlayScene::Player& p : scene.players) {
    Vec3 o = p.at + Vec3{0, 0.02f, 0};
    const float h = 25;
    // Two triangles covering 50 x 50 units, with v running from 1 at -z to 0 at +z.
    std::vector<Vertex> quad = {{o + Vec3{-h, 0, -h}, {}, 0, 1}, {o + Vec3{-h, 0, h}, {}, 0, 0}, {o + Vec3{h, 0, -h}, {}, 1, 1},
                                {o + Vec3{-h, 0, h}, {}, 0, 0},  {o + Vec3{h, 0, h}, {}, 1, 0},  {o + Vec3{h, 0, -h}, {}, 1, 1}};
    r.blend(quad, &pool, 0.4f);
  }

  // Blast fire: sprites of the owner's particle picture rising from each
  // blasted cell, about 5 pixels wide as the game's point sprites (point size
  // 0.01 of the 480-pixel viewport); a fixed spread, so the picture repeats.
  r.lighting = nullptr;
  for (size_t k = 0; k < scene.fire.size(); ++k) {
    const auto& [cell, owner] = scene.fire[k];
    const Image& spark = media.picture(owner == 0 ? "Maps/blix\xC4\x8C.bmp" : "Maps/blixM.bmp");
    for (int j = 0; j < 10; ++j) {
      // Hashed on the fire index and the sprite number, so every render puts sprites in the same
      // place: within 0.25 sideways and 0.2 to 2.7 up.
      float h = hash01(static_cast<int>(k), j, 5), dx = hash01(static_cast<int>(k), j, 6) - 0.5f, dz = hash01(static_cast<int>(k), j, 7) - 0.5f;
      Vec3 at = cell + Vec3{dx * 0.5f, 0.2f + 2.5f * h, dz * 0.5f};
      // Half-width, so each sprite is 0.15 units across.
      const float s = 0.075f;
      std::vector<Vertex> quad = {{at + Vec3{-s, 0, -s}, {}, 0, 1}, {at + Vec3{-s, 0, s}, {}, 0, 0}, {at + Vec3{s, 0, -s}, {}, 1, 1},
                                  {at + Vec3{-s, 0, s}, {}, 0, 0},  {at + Vec3{s, 0, s}, {}, 1, 0},  {at + Vec3{s, 0, -s}, {}, 1, 1}};
      r.blend(quad, &spark, 1.0f);
    }
  }

  PlayFrame out;
  out.image = r.image();
  // One tag per pixel, turned back into Shows values.
  for (uint8_t t : r.tags()) out.shows.push_back(static_cast<Shows>(t));
  float x0, y0, x1, y1;
  // One arena cell is one unit, so the projected length of a unit along x gives the cell size in
  // pixels.
  r.project({-0.5f, 0, 0}, x0, y0);
  r.project({0.5f, 0, 0}, x1, y1);
  out.cellPixels = std::hypot(x1 - x0, y1 - y0);
  return out;
}

std::vector<PlayScene> samplePlay() {
  std::vector<PlayScene> out;
  // Arena 1: red runs left along the top row away from its blast; blue runs
  // right along the bottom row, its bomb ticking behind it.
  PlayScene a;
  a.level = 1;
  a.players[0] = {{4.3f, 0, 5}, 225, 10};
  a.players[1] = {{-5.5f, 0, -5}, 45, 13};
  a.bombs = {{-7, 0, -5}};
  // Each fire entry is a cell and the owning player; owner 0 uses the first particle picture.
  for (Vec3 c : {Vec3{7, 0, 5}, Vec3{6, 0, 5}, Vec3{5, 0, 5}, Vec3{7, 0, 4}, Vec3{7, 0, 3}}) a.fire.push_back({c, 0});
  out.push_back(a);
  // Arena 2: red stands by its bomb facing down; blue runs right after its
  // blast has broken a crate.
  PlayScene b;
  b.level = 2;
  b.players[0] = {{-1, 0, 2}, 135, 0};
  b.players[1] = {{-3.2f, 0, -3}, 45, 12};
  b.bombs = {{0, 0, 2}};
  for (Vec3 c : {Vec3{-6, 0, -3}, Vec3{-7, 0, -3}, Vec3{-5, 0, -3}, Vec3{-4, 0, -3}}) b.fire.push_back({c, 1});
  // A crate is hidden when its position matches one of these within 0.1.
  b.cratesGone = {{-4, 0, -3}};
  out.push_back(b);
  // Arena 3: red runs left from the bomb it has just laid, blue runs up;
  // blue's last blast broke two crates on the right.
  PlayScene c;
  c.level = 3;
  c.players[0] = {{0.4f, 0, -1}, 225, 9};
  c.players[1] = {{-1, 0, 0.4f}, -45, 15};
  c.bombs = {{1, 0, -1}};
  for (Vec3 f : {Vec3{4, 0, -1}, Vec3{5, 0, -1}, Vec3{4, 0, -2}}) c.fire.push_back({f, 1});
  // Two crates are removed, both at blasted cells listed above.
  c.cratesGone = {{5, 0, -1}, {4, 0, -2}};
  out.push_back(c);
  return out;
}

}  // namespace blixmedia
