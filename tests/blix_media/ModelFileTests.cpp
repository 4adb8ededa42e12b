// The model files read by Assimp, an independent X and MD2 reader: the meshes,
// faces and vertices meant, models that fit a cell, and the character's frames.
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <gtest/gtest.h>

#include <assimp/Importer.hpp>
#include <cmath>

#include "MediaFiles.h"

using namespace mediatest;

namespace {

struct Expected {
  const char* rel;
  std::vector<unsigned> faces;     // per mesh (one mesh per material)
  std::vector<unsigned> vertices;  // per mesh after merging identical vertices
};

// Counts by construction: a box without its bottom is 5 quads (20 vertices,
// 10 triangles); a pick-up is the four sides of a base plate, a 4-quad bevel
// and its icon face; the floor is one quad per cell of the 17 x 13 walled arena plus four
// ground quads whose shared corners merge (12 vertices).
const Expected kModels[] = {
    {"models/00krabica.X", {10}, {20}},
    {"models/00bonusA.X", {18}, {36}},
    {"models/00bonusB.X", {18}, {36}},
    {"models/00bonusC.X", {18}, {36}},
    {"models/00bonusD.X", {18}, {36}},
    {"models/00bonusE.X", {18}, {36}},
    // Bomb: body sphere (12 rings x 18 segments, poles as fans: 396) with its
    // brass cap (28 side + 14 top); the bent fuse (2 pieces of 6 sides: 24); the spark (8).
    {"models/00bomba.X", {438, 24, 8}, {304, 48, 24}},
    {"FileX/Plane.x", {442, 8}, {884, 12}},
};

TEST(ModelFiles, AssimpReadsTheMeshesMeant) {
  for (const Expected& e : kModels) {
    SCOPED_TRACE(e.rel);
    Assimp::Importer raw;
    const aiScene* s = raw.ReadFile(mediaPath(e.rel).string(), 0);
    ASSERT_TRUE(s) << raw.GetErrorString();
    ASSERT_EQ(s->mNumMeshes, e.faces.size());
    for (unsigned m = 0; m < s->mNumMeshes; ++m) {
      const aiMesh* mesh = s->mMeshes[m];
      EXPECT_EQ(mesh->mNumFaces, e.faces[m]) << "mesh " << m;
      // The X reader gives every face corner its own vertex.
      EXPECT_EQ(mesh->mNumVertices, 3 * e.faces[m]) << "mesh " << m;
      EXPECT_TRUE(mesh->HasNormals() && mesh->HasTextureCoords(0)) << "mesh " << m;
      for (unsigned f = 0; f < mesh->mNumFaces; ++f) ASSERT_EQ(mesh->mFaces[f].mNumIndices, 3u);
    }
    Assimp::Importer merged;
    s = merged.ReadFile(mediaPath(e.rel).string(), aiProcess_JoinIdenticalVertices);
    ASSERT_TRUE(s);
    for (unsigned m = 0; m < s->mNumMeshes; ++m) EXPECT_EQ(s->mMeshes[m]->mNumVertices, e.vertices[m]) << "mesh " << m;
  }
}

// Front faces are clockwise seen from outside in the game's left-handed view,
// i.e. (b - a) x (c - a) points out of the solid: away from the centre of each
// (convex) mesh, or up for the floor; the stored normals agree.
TEST(ModelFiles, FacesAreWoundOutwardsLikeTheirNormals) {
  const char* files[] = {"models/00krabica.X", "models/00bomba.X", "models/00bonusA.X", "FileX/Plane.x",
                         "FileX/level01.x", "FileX/level02.x", "FileX/level03.x"};
  for (const char* rel : files) {
    SCOPED_TRACE(rel);
    Assimp::Importer imp;
    // Undo the reader's change to right-handed axes and its winding flip.
    const aiScene* s = imp.ReadFile(mediaPath(rel).string(),
                                    aiProcess_MakeLeftHanded | aiProcess_FlipWindingOrder | aiProcess_ValidateDataStructure);
    ASSERT_TRUE(s) << imp.GetErrorString();
    bool floor = std::string(rel) == "FileX/Plane.x";
    int againstNormal = 0, inwards = 0, faces = 0;
    for (unsigned m = 0; m < s->mNumMeshes; ++m) {
      const aiMesh* mesh = s->mMeshes[m];
      ASSERT_TRUE(mesh->HasNormals());
      aiVector3D centre(0, 0, 0);
      for (unsigned v = 0; v < mesh->mNumVertices; ++v) centre += mesh->mVertices[v];
      centre /= static_cast<float>(mesh->mNumVertices);
      for (unsigned f = 0; f < mesh->mNumFaces; ++f) {
        const unsigned* i = mesh->mFaces[f].mIndices;
        aiVector3D a = mesh->mVertices[i[0]], b = mesh->mVertices[i[1]], c = mesh->mVertices[i[2]];
        aiVector3D n = (b - a) ^ (c - a);
        if (n.Length() < 1e-9f) continue;
        ++faces;
        if (n * mesh->mNormals[i[0]] <= 0) ++againstNormal;
        aiVector3D away = floor ? aiVector3D(0, 1, 0) : (a + b + c) / 3.0f - centre;
        if (n * away <= 0) ++inwards;
      }
    }
    EXPECT_GT(faces, 0);
    EXPECT_EQ(againstNormal, 0);
    EXPECT_EQ(inwards, 0);
  }
}

TEST(ModelFiles, ModelsStandOnTheFloorInsideOneCell) {
  for (const char* rel : {"models/00krabica.X", "models/00bomba.X", "models/00bonusA.X", "models/00bonusB.X",
                          "models/00bonusC.X", "models/00bonusD.X", "models/00bonusE.X"}) {
    SCOPED_TRACE(rel);
    Assimp::Importer imp;
    const aiScene* s = imp.ReadFile(mediaPath(rel).string(), 0);
    ASSERT_TRUE(s);
    aiVector3D lo(1e9f, 1e9f, 1e9f), hi(-1e9f, -1e9f, -1e9f);
    for (unsigned m = 0; m < s->mNumMeshes; ++m)
      for (unsigned v = 0; v < s->mMeshes[m]->mNumVertices; ++v) {
        aiVector3D p = s->mRootNode->mTransformation * s->mMeshes[m]->mVertices[v];
        lo = {std::fmin(lo.x, p.x), std::fmin(lo.y, p.y), std::fmin(lo.z, p.z)};
        hi = {std::fmax(hi.x, p.x), std::fmax(hi.y, p.y), std::fmax(hi.z, p.z)};
      }
    EXPECT_NEAR(lo.y, 0.0f, 1e-4);
    EXPECT_LE(hi.y, 1.0f);
    EXPECT_GE(lo.x, -0.5f);
    EXPECT_LE(hi.x, 0.5f);
    EXPECT_GE(lo.z, -0.5f);
    EXPECT_LE(hi.z, 0.5f);
    // Big enough to read from the arena camera.
    EXPECT_GT(hi.x - lo.x, 0.6f);
  }
}

TEST(ModelFiles, CharacterHasIdleAndRunFramesWithFeetOnTheFloor) {
  auto b = readFile(mediaPath("MD2/Bomber01.md2"));
  ASSERT_GE(b.size(), 68u);
  EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "IDP2");
  EXPECT_EQ(u32(b, 4), 8u);
  uint32_t frameSize = u32(b, 16), numXyz = u32(b, 24), numTris = u32(b, 32), numFrames = u32(b, 40);
  uint32_t ofsFrames = u32(b, 56), ofsEnd = u32(b, 64);
  EXPECT_EQ(ofsEnd, b.size());
  EXPECT_EQ(frameSize, 40 + 4 * numXyz);
  ASSERT_EQ(numFrames, 16u);
  ASSERT_LE(ofsFrames + numFrames * frameSize, b.size());
  for (uint32_t f = 0; f < numFrames; ++f) {
    size_t at = ofsFrames + f * frameSize;
    std::string name(reinterpret_cast<const char*>(&b[at + 24]));
    char expect[16];
    std::snprintf(expect, sizeof expect, f < 8 ? "stand%02u" : "run%02u", f % 8 + 1);
    EXPECT_EQ(name, expect);
    // The file's third axis is up. Lowest point: the soles at -17.6 model
    // units, on the floor when drawn at scale 0.027 with the origin 0.475 up.
    float scaleUp = f32(b, at + 8), transUp = f32(b, at + 20);
    float scaleX = f32(b, at), transX = f32(b, at + 12);
    float low = 1e9f, high = -1e9f;
    for (uint32_t v = 0; v < numXyz; ++v) {
      const uint8_t* p = &b[at + 40 + 4 * v];
      low = std::fmin(low, p[2] * scaleUp + transUp);
      high = std::fmax(high, p[2] * scaleUp + transUp);
    }
    // Facing +x: the soles (everything within 1 unit of the floor) lie ahead of the origin.
    float soleX = 0;
    int soles = 0;
    for (uint32_t v = 0; v < numXyz; ++v) {
      const uint8_t* p = &b[at + 40 + 4 * v];
      if (p[2] * scaleUp + transUp < low + 1) {
        soleX += p[0] * scaleX + transX;
        ++soles;
      }
    }
    EXPECT_NEAR(low, -17.6f, 0.1f) << name;
    EXPECT_NEAR(0.475f + low * 0.027f, 0.0f, 0.005f) << name;
    float height = (high - low) * 0.027f;
    EXPECT_GT(height, 0.7f) << name;
    EXPECT_LT(height, 1.3f) << name;
    if (f < 8) {
      ASSERT_GT(soles, 0);
      EXPECT_GT(soleX / soles, 0.5f) << name;
    }
  }
  // The GL command list draws the same triangles: strips (count > 0) and fans
  // (count < 0) of vertices in range, closed by a zero that ends the file.
  uint32_t numGl = u32(b, 36), ofsGl = u32(b, 60);
  ASSERT_EQ(ofsGl + 4 * numGl, ofsEnd);
  size_t at = ofsGl, glTriangles = 0;
  for (;;) {
    ASSERT_LT(at + 4, b.size() + 1);
    int32_t count = static_cast<int32_t>(u32(b, at));
    at += 4;
    if (count == 0) break;
    uint32_t n = static_cast<uint32_t>(std::abs(count));
    ASSERT_GE(n, 3u);
    for (uint32_t k = 0; k < n; ++k, at += 12) {
      ASSERT_LE(at + 12, b.size());
      EXPECT_LT(u32(b, at + 8), numXyz);
      EXPECT_GE(f32(b, at), 0.0f);
      EXPECT_LE(f32(b, at), 1.0f);
    }
    glTriangles += n - 2;
  }
  EXPECT_EQ(at, b.size());
  EXPECT_EQ(glTriangles, numTris);

  // Closed boxes wound outwards enclose a positive volume once the file's
  // (x, z, y) order is turned back into the game's (x, y, z).
  uint32_t ofsTris = u32(b, 52);
  for (uint32_t f = 0; f < numFrames; ++f) {
    size_t fo = ofsFrames + f * frameSize;
    auto vertex = [&](uint16_t i) {
      const uint8_t* p = &b[fo + 40 + 4 * i];
      float x = p[0] * f32(b, fo) + f32(b, fo + 12), fy = p[1] * f32(b, fo + 4) + f32(b, fo + 16), fz = p[2] * f32(b, fo + 8) + f32(b, fo + 20);
      return aiVector3D(x, fz, fy);
    };
    double volume = 0;
    for (uint32_t t = 0; t < numTris; ++t) {
      aiVector3D a = vertex(u16(b, ofsTris + 12 * t)), c1 = vertex(u16(b, ofsTris + 12 * t + 2)), c2 = vertex(u16(b, ofsTris + 12 * t + 4));
      volume += (a * (c1 ^ c2)) / 6.0;
    }
    EXPECT_GT(volume, 1000.0) << "frame " << f;
  }

  Assimp::Importer imp;
  const aiScene* s = imp.ReadFile(mediaPath("MD2/Bomber01.md2").string(), 0);
  ASSERT_TRUE(s) << imp.GetErrorString();
  ASSERT_EQ(s->mNumMeshes, 1u);
  EXPECT_EQ(s->mMeshes[0]->mNumFaces, numTris);
  EXPECT_EQ(s->mMeshes[0]->mNumVertices, 3 * numTris);
  // Within the limits common MD2 players keep to.
  EXPECT_LE(numTris, 4096u);
  EXPECT_LE(numXyz, 2048u);
}

TEST(ModelFiles, SkinsDressThePlayersInRedAndBlue) {
  // Average colour of the helmet top (the part the arena camera sees most).
  auto average = [](const char* rel, int x0, int y0, int size) {
    auto b = readFile(mediaPath(rel));
    uint32_t offset = u32(b, 10);
    int32_t w = static_cast<int32_t>(u32(b, 18)), h = static_cast<int32_t>(u32(b, 22));
    uint32_t stride = (static_cast<uint32_t>(w) * 3 + 3) & ~3u;
    double r = 0, g = 0, bl = 0;
    for (int y = y0; y < y0 + size; ++y)
      for (int x = x0; x < x0 + size; ++x) {
        const uint8_t* p = &b[offset + static_cast<size_t>(h - 1 - y) * stride + x * 3];
        bl += p[0];
        g += p[1];
        r += p[2];
      }
    double n = size * size;
    return std::array<double, 3>{r / n, g / n, bl / n};
  };
  auto red = average("Maps/zorvan4.bmp", 128, 0, 64), blue = average("Maps/zorvan.bmp", 128, 0, 64);
  EXPECT_GT(red[0], red[2] + 60);
  EXPECT_GT(blue[2], blue[0] + 60);
}

}  // namespace
