// The arenas as the game will meet them: walls as boxes in the collision
// database (one per mesh, from its vertices moved by its frame's translation),
// crates from the scene files, players as cubes of half-size 0.25 on whole cells.
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <gtest/gtest.h>

#include <assimp/Importer.hpp>
#include <cmath>
#include <deque>
#include <set>

#include "MediaFiles.h"

using namespace mediatest;

namespace {

// Axis-aligned bounds of one mesh in world units: lo holds the smallest value on each axis and hi
// the largest.
struct Box {
  aiVector3D lo, hi;
};

struct Cell {
  int x, z;
  // Orders by x, then by z, so that Cell can be a std::set key; for example (1, 5) comes before
  // (2, -3).
  bool operator<(const Cell& o) const { return x != o.x ? x < o.x : z < o.z; }
  bool operator==(const Cell& o) const { return x == o.x && z == o.z; }
};

// The two players' start cells, mirrored through the origin.
const Cell kStarts[2] = {{7, 5}, {-7, -5}};

struct Arena {
  std::vector<Box> walls;
  std::vector<Cell> crates;
  std::set<std::string> textures;
  // Becomes false once the 3x3 part of any frame that holds meshes differs from identity by more
  // than 1e-5.
  bool translationOnly = true;
  // Keeps the mesh count of the last frame found with other than one mesh.
  int meshesPerFrame = 1;
};

// Walks the node tree depth-first and makes one Box per mesh from its vertices. Only the node's
// own translation (a4, b4, c4) is added, never its parents' transforms.
void collect(const aiScene* s, const aiNode* n, Arena& a) {
  if (n->mNumMeshes) {
    const aiMatrix4x4& m = n->mTransformation;
    const float rot[9] = {m.a1, m.a2, m.a3, m.b1, m.b2, m.b3, m.c1, m.c2, m.c3};
    const float id[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    for (int k = 0; k < 9; ++k)
      if (std::fabs(rot[k] - id[k]) > 1e-5f) a.translationOnly = false;
    if (n->mNumMeshes != 1) a.meshesPerFrame = static_cast<int>(n->mNumMeshes);
    aiVector3D t(m.a4, m.b4, m.c4);
    for (unsigned i = 0; i < n->mNumMeshes; ++i) {
      const aiMesh* mesh = s->mMeshes[n->mMeshes[i]];
      // Starts inverted at ±1e9 so the first vertex sets both corners; a mesh with no vertices
      // keeps this box, and no cell can overlap it.
      Box b{{1e9f, 1e9f, 1e9f}, {-1e9f, -1e9f, -1e9f}};
      for (unsigned v = 0; v < mesh->mNumVertices; ++v) {
        aiVector3D p = mesh->mVertices[v] + t;
        b.lo = {std::fmin(b.lo.x, p.x), std::fmin(b.lo.y, p.y), std::fmin(b.lo.z, p.z)};
        b.hi = {std::fmax(b.hi.x, p.x), std::fmax(b.hi.y, p.y), std::fmax(b.hi.z, p.z)};
      }
      a.walls.push_back(b);
      aiString tex;
      // Diffuse texture names go into a set, so repeats count once; materials without one add
      // nothing.
      if (s->mMaterials[mesh->mMaterialIndex]->GetTexture(aiTextureType_DIFFUSE, 0, &tex) == AI_SUCCESS) a.textures.insert(tex.C_Str());
    }
  }
  for (unsigned c = 0; c < n->mNumChildren; ++c) collect(s, n->mChildren[c], a);
}

Arena loadArena(int level) {
  char name[16];
  // Level 2 gives "level02".
  std::snprintf(name, sizeof name, "level%02d", level);
  Arena a;
  Assimp::Importer imp;
  // Back to the file's own left-handed axes (the reader converts to right-handed).
  const aiScene* s = imp.ReadFile(mediaPath(std::string("FileX/") + name + ".x").string(), aiProcess_MakeLeftHanded);
  EXPECT_TRUE(s) << imp.GetErrorString();
  if (s) collect(s, s->mRootNode, a);
  auto b = readFile(mediaPath(std::string("Scena/") + name + ".scena"));
  // The header float holds one less than the record count; 125-byte records follow from byte 4. A
  // header of 24.0 means 25 records and 3129 bytes. The loop stops at the last whole record, so a
  // short file gives fewer crates.
  int count = static_cast<int>(f32(b, 0)) + 1;
  for (int k = 0; k < count && 4 + (k + 1) * 125 <= static_cast<int>(b.size()); ++k) {
    float x = f32(b, 4 + k * 125 + 62), z = f32(b, 4 + k * 125 + 70);
    // Rounds to the nearest cell, so an x of 3.6 lands on cell 4.
    a.crates.push_back({static_cast<int>(std::lround(x)), static_cast<int>(std::lround(z))});
  }
  return a;
}

// The collision test the game makes for a player (or blast) on a cell.
bool wallAt(const Arena& a, Cell c) {
  // The player is a cube of half-size 0.25 centred on the cell at height 0. A wall box from x 2.5
  // to 3.5 hits cell 3 (3.25 > 2.5, 2.75 < 3.5) but not cell 4, because 3.75 < 3.5 fails.
  const float r = 0.25f;
  for (const Box& b : a.walls)
    if (c.x + r > b.lo.x && c.x - r < b.hi.x && r > b.lo.y && -r < b.hi.y && c.z + r > b.lo.z && c.z - r < b.hi.z) return true;
  return false;
}

bool crateAt(const Arena& a, Cell c) {
  for (const Cell& k : a.crates)
    if (k == c) return true;
  return false;
}

// Breadth-first flood over four neighbours inside x -8..8 and z -6..6, skipping walls and, with
// cratesBlock, crates; the start cell itself is included without being tested.
std::set<Cell> reachable(const Arena& a, Cell from, bool cratesBlock) {
  std::set<Cell> seen{from};
  std::deque<Cell> todo{from};
  while (!todo.empty()) {
    Cell c = todo.front();
    todo.pop_front();
    for (Cell d : {Cell{c.x + 1, c.z}, Cell{c.x - 1, c.z}, Cell{c.x, c.z + 1}, Cell{c.x, c.z - 1}}) {
      // Checking seen before inserting keeps each cell from being queued twice.
      if (d.x < -8 || d.x > 8 || d.z < -6 || d.z > 6 || seen.count(d) || wallAt(a, d)) continue;
      if (cratesBlock && crateAt(a, d)) continue;
      seen.insert(d);
      todo.push_back(d);
    }
  }
  return seen;
}

// Each test runs once per level number given at instantiation.
class Arenas : public ::testing::TestWithParam<int> {};

TEST_P(Arenas, WallsAreCellAlignedBoxesClosingTheField) {
  Arena a = loadArena(GetParam());
  ASSERT_GT(a.walls.size(), 4u);
  EXPECT_TRUE(a.translationOnly) << "the loader ignores rotation and scale of frames";
  EXPECT_EQ(a.meshesPerFrame, 1);
  for (const Box& b : a.walls) {
    EXPECT_NEAR(b.lo.y, 0.0f, 1e-4);
    EXPECT_GT(b.hi.y, 0.5f);
    EXPECT_LE(b.hi.y, 1.0f);
    // An edge at 2.5 leaves 0.5 after floor, so edges fall on the boundaries between cells.
    for (float v : {b.lo.x, b.hi.x, b.lo.z, b.hi.z}) EXPECT_NEAR(v - std::floor(v), 0.5f, 1e-4) << "box edges lie between cells";
    // Every box is a straight wall: one cell wide in x or in z.
    EXPECT_TRUE(std::fabs(b.hi.x - b.lo.x - 1) < 1e-4 || std::fabs(b.hi.z - b.lo.z - 1) < 1e-4);
  }
  // Every cell on the rim of the 17 x 13 field must hit a wall.
  for (int x = -8; x <= 8; ++x)
    for (int z = -6; z <= 6; ++z)
      if (std::abs(x) == 8 || std::abs(z) == 6) {
        EXPECT_TRUE(wallAt(a, {x, z})) << x << "," << z;
      }
  // From y = 16 with a 50-degree vertical view at 4:3 the whole arena is in sight.
  const float t = std::tan(25.0f * 3.14159265f / 180);
  for (const Box& b : a.walls) {
    float reach = (16 - b.hi.y) * t;
    EXPECT_LE(std::fmax(std::fabs(b.lo.z), std::fabs(b.hi.z)), reach);
    EXPECT_LE(std::fmax(std::fabs(b.lo.x), std::fabs(b.hi.x)), reach * 4 / 3);
  }
}

TEST_P(Arenas, StartsAreFreeAndEveryCrateCanBeReached) {
  Arena a = loadArena(GetParam());
  ASSERT_GT(a.crates.size(), 20u);
  // A set drops duplicates, so a smaller size means two crates share a cell.
  std::set<Cell> unique(a.crates.begin(), a.crates.end());
  EXPECT_EQ(unique.size(), a.crates.size()) << "two crates on one cell";
  for (const Cell& s : kStarts) {
    EXPECT_FALSE(wallAt(a, s));
    EXPECT_FALSE(crateAt(a, s));
  }
  // Crates are ignored here, since they are to be cleared, not walked around.
  std::set<Cell> open = reachable(a, kStarts[0], false);
  EXPECT_TRUE(open.count(kStarts[1])) << "the players can meet";
  for (const Cell& c : a.crates) {
    EXPECT_GE(c.x, -7);
    EXPECT_LE(c.x, 7);
    EXPECT_GE(c.z, -5);
    EXPECT_LE(c.z, 5);
    EXPECT_FALSE(wallAt(a, c)) << "crate in a wall at " << c.x << "," << c.z;
    EXPECT_TRUE(open.count(c)) << "crate out of reach at " << c.x << "," << c.z;
  }
}

TEST_P(Arenas, EachPlayerCanLayAFirstBombAndStepOutOfItsBlast) {
  Arena a = loadArena(GetParam());
  for (const Cell& s : kStarts) {
    bool safe = false;
    for (const Cell& c : reachable(a, s, true)) {
      // The blast is taken as the bomb cell and its four neighbours, so the start itself counts as
      // inside; any reachable cell outside those five is enough.
      bool inBlast = (c.z == s.z && std::abs(c.x - s.x) <= 1) || (c.x == s.x && std::abs(c.z - s.z) <= 1);
      safe = safe || !inBlast;
    }
    EXPECT_TRUE(safe) << "no hiding place near " << s.x << "," << s.z;
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, Arenas, ::testing::Values(1, 2, 3));

// Compares the levels in pairs by their inner 15 x 11 wall cells and by their texture sets.
TEST(ArenaSet, ThreeLayoutsAndThreeLooks) {
  std::vector<std::set<Cell>> walls;
  std::vector<std::set<std::string>> looks;
  for (int level = 1; level <= 3; ++level) {
    Arena a = loadArena(level);
    std::set<Cell> w;
    for (int x = -7; x <= 7; ++x)
      for (int z = -5; z <= 5; ++z)
        if (wallAt(a, {x, z})) w.insert({x, z});
    walls.push_back(w);
    looks.push_back(a.textures);
  }
  for (int i = 0; i < 3; ++i)
    for (int j = i + 1; j < 3; ++j) {
      EXPECT_NE(walls[i], walls[j]) << i + 1 << " and " << j + 1;
      EXPECT_NE(looks[i], looks[j]) << i + 1 << " and " << j + 1;
    }
}

TEST(ArenaSet, SceneFilesHoldCrateRecords) {
  for (const char* rel : {"Scena/level01.scena", "Scena/level02.scena", "Scena/level03.scena"}) {
    SCOPED_TRACE(rel);
    auto b = readFile(mediaPath(rel));
    ASSERT_GE(b.size(), 4u);
    float header = f32(b, 0);
    // The record count must come from a whole number.
    ASSERT_EQ(header, std::floor(header));
    size_t n = static_cast<size_t>(header + 1);
    ASSERT_EQ(b.size(), 4 + 125 * n);
    // Reads a 25-byte space-padded text field.
    auto text = [&](size_t at) { return std::string(b.begin() + at, b.begin() + at + 25); };
    for (size_t k = 0; k < n; ++k) {
      size_t r = 4 + 125 * k;
      EXPECT_EQ(text(r + 25), "bedna" + std::string(20, ' '));
      EXPECT_EQ(text(r + 92), "None" + std::string(21, ' '));
      // The 16-bit field, read as signed, must be -1.
      EXPECT_EQ(static_cast<int16_t>(u16(b, r + 90)), -1) << "exists";
      EXPECT_EQ(f32(b, r + 54), static_cast<float>(k)) << "id2";
      EXPECT_EQ(f32(b, r + 66), 0.0f) << "on the floor";
      EXPECT_EQ(f32(b, r + 86), 1.0f) << "scale";
    }
  }
}

}  // namespace
