// The three arenas: wall meshes (one frame with a translation-only matrix and
// one mesh per wall block or straight wall run) and their crate scene files.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Media.h"
#include "Mesh.h"

namespace blixmedia {

namespace {

// Inner field: x -7..7 (15 columns), z 5..-5 (11 rows, row 0 is z = 5).
// '#' wall block, '.' room for a crate, '-' kept free.
struct ArenaDef {
  // Base name of both files this arena produces, under FileX/ and Scena/.
  const char* file;
  const char* innerTexture;
  const char* outerTexture;
  const char* rows[11];
  // A free cell gets a crate when hash01 of its (mirrored) cell and seed is below this.
  float crateDensity;
  uint32_t seed;
  float innerHeight;
};

const ArenaDef kArenas[] = {
    {"level01",
     "stena01.bmp",
     "okraj01.bmp",
     {"...............",
      ".#.#.#.#.#.#.#.",
      "...............",
      ".#.#.#.#.#.#.#.",
      "...............",
      ".#.#.#.#.#.#.#.",
      "...............",
      ".#.#.#.#.#.#.#.",
      "...............",
      ".#.#.#.#.#.#.#.",
      "..............."},
     0.62f,
     1001,
     0.8f},
    {"level02",
     "stena02.bmp",
     "okraj02.bmp",
     {"...............",
      ".###.#####.###.",
      "...............",
      ".#.##.....##.#.",
      ".#...#.#.#...#.",
      "...#.......#...",
      ".#...#.#.#...#.",
      ".#.##.....##.#.",
      "...............",
      ".###.#####.###.",
      "..............."},
     0.5f,
     2002,
     0.7f},
    {"level03",
     "stena03.bmp",
     "okraj03.bmp",
     {"...............",
      ".#.#.#...#.#.#.",
      "...............",
      ".#..##.#.##..#.",
      "....#.....#....",
      ".#.#..-#-..#.#.",
      "....#.....#....",
      ".#..##.#.##..#.",
      "...............",
      ".#.#.#...#.#.#.",
      "..............."},
     0.7f,
     3003,
     0.9f},
};

constexpr int kCols = 15, kRows = 11;
constexpr float kBevel = 0.08f;

// Column 0..14 maps to x -7..7 and row 0..10 to z 5..-5, so column 7, row 5 is the origin.
int cellX(int col) { return col - 7; }
int cellZ(int row) { return 5 - row; }

// Mirror cell of the point-symmetric layouts (fair for both start corners).
bool isCrate(const ArenaDef& a, int col, int row) {
  // Only '.' cells may hold crates; '#' and '-' never do.
  if (a.rows[row][col] != '.') return false;
  // The corners around both starts stay free: room to lay a first bomb and hide.
  for (auto [sc, sr] : {std::pair{14, 0}, std::pair{0, 10}})
    if (std::abs(col - sc) + std::abs(row - sr) <= 2) return false;
  // Cells after the centre in reading order hash as their point mirror (14 - col, 10 - row), so
  // both halves get the same crates: col 13, row 9 hashes as col 1, row 1. The two start corners
  // are mirrors of each other too.
  int c = col, r = row;
  if (r > 5 || (r == 5 && c > 7)) {
    c = kCols - 1 - col;
    r = kRows - 1 - row;
  }
  return hash01(c, r, a.seed) < a.crateDensity;
}

struct Run {
  std::vector<std::pair<int, int>> cells;  // world x, z of each cell
};

// First every horizontal run of two or more '#' cells, then vertical runs among the cells not yet
// taken, which also catch single blocks. In level02, row 1 gives runs of 3, 5 and 3; the lone
// blocks at col 1 in rows 3 and 4 become one vertical run of 2.
std::vector<Run> wallRuns(const ArenaDef& a) {
  bool used[kRows][kCols] = {};
  std::vector<Run> runs;
  auto wall = [&](int c, int r) { return c >= 0 && r >= 0 && c < kCols && r < kRows && a.rows[r][c] == '#'; };
  // Straight runs along x first, then along z, then single blocks.
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols;) {
      int n = 0;
      while (wall(c + n, r)) ++n;
      if (n >= 2) {
        Run run;
        for (int k = 0; k < n; ++k) {
          run.cells.push_back({cellX(c + k), cellZ(r)});
          used[r][c + k] = true;
        }
        runs.push_back(run);
      }
      // Skip past the run, or one cell when there is none or a lone block, which is left for the
      // column pass.
      c += std::max(n, 1);
    }
  for (int c = 0; c < kCols; ++c)
    for (int r = 0; r < kRows;) {
      int n = 0;
      while (wall(c, r + n) && !used[r + n][c]) ++n;
      if (n >= 1) {
        Run run;
        for (int k = 0; k < n; ++k) {
          run.cells.push_back({cellX(c), cellZ(r + k)});
          used[r + k][c] = true;
        }
        runs.push_back(run);
      }
      r += std::max(n, 1);
    }
  return runs;
}

// A run of wall cells as one mesh relative to `origin`: bevelled top, side
// faces only where the run ends (no faces between its own cells).
Mesh runMesh(const std::string& name, const std::vector<std::pair<int, int>>& cells, Vec3 origin, float h,
             const std::string& texture, uint32_t seed) {
  Mesh m;
  m.name = name;
  Material mat;
  mat.diffuse = {1, 1, 1, 1};
  mat.power = 4;
  mat.specular = {0.1f, 0.1f, 0.1f, 1};
  mat.texture = texture;
  m.materials.push_back(mat);
  auto inRun = [&](int x, int z) {
    for (auto [cx, cz] : cells)
      if (cx == x && cz == z) return true;
    return false;
  };
  // Sides sample v 0.02..0.49 and caps v 0.5..1, so one texture holds both.
  const float sideV0 = 0.02f, sideV1 = 0.49f;
  for (auto [cx, cz] : cells) {
    float x0 = cx - 0.5f - origin.x, x1 = cx + 0.5f - origin.x, z0 = cz - 0.5f - origin.z, z1 = cz + 0.5f - origin.z;
    // An edge is outer where the neighbour cell is not in the run; only those edges get a bevel
    // and a side, and the flat top is inset by kBevel there.
    bool ePX = !inRun(cx + 1, cz), eNX = !inRun(cx - 1, cz), ePZ = !inRun(cx, cz + 1), eNZ = !inRun(cx, cz - 1);
    float xl = x0 + (eNX ? kBevel : 0), xr = x1 - (ePX ? kBevel : 0), zf = z0 + (eNZ ? kBevel : 0), zb = z1 - (ePZ ? kBevel : 0);
    float low = h - kBevel;
    // Cells whose hash is below 0.3 take their cap from u 0.5..1, the others from u 0..0.5, since
    // uOf covers half the texture width per cell.
    float capU = hash01(cx, cz, seed) < 0.3f ? 0.5f : 0.0f;
    auto uOf = [&](float x) { return capU + 0.5f * (x - x0); };
    auto vOf = [&](float z) { return 0.5f + 0.5f * (z1 - z); };
    m.addQuad({xl, h, zb}, {xr, h, zb}, {xr, h, zf}, {xl, h, zf}, {uOf(xl), vOf(zb), uOf(xr), vOf(zf)}, 0);
    UvRect strip{capU + 0.02f, 0.505f, capU + 0.48f, 0.525f};
    UvRect side{0, sideV0, 1, sideV1};
    if (ePZ) {
      // Each outer edge gets a bevel strip from the top's inset edge down to the cell border at h
      // - kBevel, then a vertical side from there to the floor.
      m.addQuad({xr, h, zb}, {xl, h, zb}, {x0, low, z1}, {x1, low, z1}, strip, 0);
      m.addQuad({x1, low, z1}, {x0, low, z1}, {x0, 0, z1}, {x1, 0, z1}, side, 0);
    }
    if (eNZ) {
      m.addQuad({xl, h, zf}, {xr, h, zf}, {x1, low, z0}, {x0, low, z0}, strip, 0);
      m.addQuad({x0, low, z0}, {x1, low, z0}, {x1, 0, z0}, {x0, 0, z0}, side, 0);
    }
    if (ePX) {
      m.addQuad({xr, h, zf}, {xr, h, zb}, {x1, low, z1}, {x1, low, z0}, strip, 0);
      m.addQuad({x1, low, z0}, {x1, low, z1}, {x1, 0, z1}, {x1, 0, z0}, side, 0);
    }
    if (eNX) {
      m.addQuad({xl, h, zb}, {xl, h, zf}, {x0, low, z0}, {x0, low, z1}, strip, 0);
      m.addQuad({x0, low, z1}, {x0, low, z0}, {x0, 0, z0}, {x0, 0, z1}, side, 0);
    }
  }
  return m;
}

// Mean cell position with y = 0; callers pass at least one cell. The north wall, x -8..8 at z 6,
// gives (0, 0, 6).
Vec3 centreOf(const std::vector<std::pair<int, int>>& cells) {
  float sx = 0, sz = 0;
  for (auto [x, z] : cells) {
    sx += static_cast<float>(x);
    sz += static_cast<float>(z);
  }
  return {sx / cells.size(), 0, sz / cells.size()};
}

std::string levelFile(const ArenaDef& a) {
  std::vector<XFrame> frames;
  // The mesh is built relative to the run's centre, and the frame's translation moves it back into
  // place.
  auto addRun = [&](const std::string& name, const std::vector<std::pair<int, int>>& cells, float h, const char* tex) {
    Vec3 c = centreOf(cells);
    frames.push_back({name, c, runMesh(name + "_mesh", cells, c, h, tex, a.seed)});
  };
  // The closing walls: x = -8 and 8 along z -5..5, z = -6 and 6 along x -8..8.
  std::vector<std::pair<int, int>> north, south, west, east;
  // North and south span x -8..8 and so own the corners; west and east cover only z -5..5, so no
  // corner block is built twice.
  for (int x = -8; x <= 8; ++x) {
    north.push_back({x, 6});
    south.push_back({x, -6});
  }
  for (int z = -5; z <= 5; ++z) {
    west.push_back({-8, z});
    east.push_back({8, z});
  }
  addRun("Okraj_sever", north, 1.0f, a.outerTexture);
  addRun("Okraj_juh", south, 1.0f, a.outerTexture);
  addRun("Okraj_zapad", west, 1.0f, a.outerTexture);
  addRun("Okraj_vychod", east, 1.0f, a.outerTexture);
  int n = 0;
  for (const Run& run : wallRuns(a)) {
    char name[32];
    std::snprintf(name, sizeof name, "Stena_%02d", n++);
    addRun(name, run.cells, a.innerHeight, a.innerTexture);
  }
  return writeXFile(frames);
}

// Little-endian bytes of the float's bit pattern.
void putFloat(Bytes& b, float v) {
  uint32_t u;
  std::memcpy(&u, &v, 4);
  for (int i = 0; i < 4; ++i) b.push_back((u >> (8 * i)) & 0xFF);
}
// Little-endian two's complement, so -1 writes FF FF.
void putShort(Bytes& b, int16_t v) {
  b.push_back(static_cast<uint16_t>(v) & 0xFF);
  b.push_back(static_cast<uint16_t>(v) >> 8);
}
// Exactly 25 bytes: shorter text is padded with spaces, longer text cut.
void putText25(Bytes& b, const std::string& s) {
  for (size_t i = 0; i < 25; ++i) b.push_back(i < s.size() ? static_cast<uint8_t>(s[i]) : ' ');
}

Bytes sceneFile(const ArenaDef& a) {
  std::vector<std::pair<int, int>> crates;
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c)
      if (isCrate(a, c, r)) crates.push_back({cellX(c), cellZ(r)});
  Bytes b;
  // The header holds the crate count minus one: 40 crates write 39.0, none writes -1.0.
  putFloat(b, static_cast<float>(crates.size()) - 1.0f);
  // Crates follow in row order from z = 5 down; each record is 125 bytes, with k as id2.
  for (size_t k = 0; k < crates.size(); ++k) {
    putText25(b, "Krabica");
    putText25(b, "bedna");
    putFloat(b, 0);                      // model id
    putFloat(b, static_cast<float>(k));  // id2
    putShort(b, -1);                     // spare flag
    putShort(b, -1);                     // render flag
    putFloat(b, static_cast<float>(crates[k].first));
    putFloat(b, 0);
    putFloat(b, static_cast<float>(crates[k].second));
    putFloat(b, 0);
    putFloat(b, 0);
    putFloat(b, 0);
    putFloat(b, 1);   // scale
    putShort(b, -1);  // exists
    putText25(b, "None");
    putFloat(b, 0);  // efficiency
    putFloat(b, 0);  // wear
  }
  return b;
}

}  // namespace

// Unknown levels and cells beyond |x| 8 or |z| 6 are no walls; the ring at |x| = 8 or |z| = 6
// always is. Inner cells come from the layout: level 2 at (-6, 4) reads rows[1][1], a '#'. Crates
// do not count.
bool arenaWall(int level, int x, int z) {
  if (level < 1 || level > 3 || std::abs(x) > 8 || std::abs(z) > 6) return false;
  if (std::abs(x) == 8 || std::abs(z) == 6) return true;
  return kArenas[level - 1].rows[5 - z][x + 7] == '#';
}

void addArenas(MediaSet& media) {
  for (const ArenaDef& a : kArenas) {
    // Each arena yields a text mesh file and a binary crate scene under the same base name.
    media.addText(std::string("FileX/") + a.file + ".x", levelFile(a));
    media.add(std::string("Scena/") + a.file + ".scena", sceneFile(a));
  }
}

}  // namespace blixmedia
