// Textures of the arenas, the floor, crate, bomb and pick-ups; the HUD icons,
// blast particles, the floor glow under the players, the lens flare and the
// inventory frame.
#include <cmath>
#include <string>

#include "Art.h"
#include "Media.h"

namespace blixmedia {

namespace {

// Each style picks its own mix of painters for the side face and the two caps in wallAtlas, so
// adding a style means adding a case there.
enum class WallStyle { Stone, Granite, Hedge, Brick, Steel, DarkSteel };

// A pixel rectangle inside an Image; the painters write only inside it, which lets one atlas hold
// several faces.
struct Rect {
  int x, y, w, h;
};

// Calls f once per pixel of r with the pixel centre normalised to (0,1) as u, v and the local
// integer x, y, and stores the result; in a 128-wide rect, x 0 gets u = 0.5 / 128, about 0.004.
template <typename F>
void paint(Image& img, Rect r, F f) {
  for (int y = 0; y < r.h; ++y)
    for (int x = 0; x < r.w; ++x) img.at(r.x + x, r.y + y) = f((x + 0.5f) / r.w, (y + 0.5f) / r.h, x, y);
}

// Positive b mixes towards white, up to 45 % at b = 1; negative b mixes towards black, up to 55 %.
// For example, b = -0.6 gives a 33 % mix with black.
Color lit(Color c, float b) { return b >= 0 ? mix(c, rgb(255, 255, 255), b * 0.45f) : mix(c, rgb(0, 0, 0), -b * 0.55f); }

// Rows of blocks with mortar; the pattern tiles horizontally over the rect.
void paintBlocks(Image& img, Rect r, int courses, int perRow, Color a, Color b, Color mortar, uint32_t seed) {
  // Float sizes let counts that do not divide the rect still cover it exactly; the 256 x 128 side
  // face with 4 courses of 4 gives blocks 64 wide and 32 high.
  float courseH = static_cast<float>(r.h) / courses, blockW = static_cast<float>(r.w) / perRow;
  paint(img, r, [&](float u, float v, int x, int y) {
    int row = static_cast<int>(y / courseH);
    // Odd courses shift by half a block, so the joints alternate.
    float off = (row % 2) ? blockW / 2 : 0;
    // Wrapping the shifted x back into the rect makes the half block pushed past the right edge
    // reappear on the left, so the texture still tiles horizontally.
    float bx = std::fmod(x + off, static_cast<float>(r.w));
    int col = static_cast<int>(bx / blockW);
    float lx = bx - col * blockW, ly = y - row * courseH;
    // The distance to the nearest joint of this block; anything closer than 1.6 px is drawn as
    // mortar.
    float edge = std::min({lx, blockW - lx, ly, courseH - ly});
    float n = fbm(u, v, 8, 4, seed);
    if (edge < 1.6f) return mix(mortar, scale(mortar, 0.7f), n);
    // Hashed on the block's column and row, so each block keeps one shade while the noise varies
    // inside it.
    float tone = hash01(col, row, seed);
    Color c = mix(a, b, tone * 0.7f + n * 0.3f);
    c = scale(c, 0.85f + 0.3f * fbm(u, v, 32, 2, seed + 5));
    // Light from above-left: top and left rims bright, bottom and right dark.
    float rim = 4.0f;
    // Top rim wins over left rim and bottom rim over right rim because of the else branches, so a
    // corner pixel gets at most one light and one dark rim.
    if (ly < rim) c = lit(c, 0.5f * (1 - ly / rim));
    else if (lx < rim) c = lit(c, 0.3f * (1 - lx / rim));
    if (courseH - ly < rim) c = lit(c, -0.6f * (1 - (courseH - ly) / rim));
    else if (blockW - lx < rim) c = lit(c, -0.4f * (1 - (blockW - lx) / rim));
    return c;
  });
}

// One rounded slab inset 5 px from the rect, with a dark gap around it, three hairline cracks and
// optional moss creeping in from its border.
void paintSlab(Image& img, Rect r, Color a, Color b, uint32_t seed, bool moss) {
  Shape slab = roundedBox(5, 5, r.w - 5.0f, r.h - 5.0f, 6);
  // Seeded, so the cracks land in the same places on every run; the ranges need the rect to be
  // wider and taller than 40 px.
  Rng rng(seed);
  std::vector<Shape> cracks;
  for (int i = 0; i < 3; ++i) {
    float x0 = rng.range(20, r.w - 20.0f), y0 = rng.range(20, r.h - 20.0f);
    float x1 = x0 + rng.range(-30, 30), y1 = y0 + rng.range(-30, 30);
    // Each crack is a 0.8-px capsule; where two overlap, the darkening stacks (0.55 squared, about
    // 0.3).
    cracks.push_back(capsule(x0, y0, x1, y1, 0.8f));
  }
  paint(img, r, [&](float u, float v, int x, int y) {
    float px = x + 0.5f, py = y + 0.5f;
    float n = fbm(u, v, 4, 5, seed);
    float d = slab(px, py);
    // A positive distance means outside the slab, which becomes the dark joint between slabs.
    if (d > 0) return mix(scale(a, 0.35f), scale(b, 0.3f), n);
    Color c = mix(a, b, n);
    c = scale(c, 0.9f + 0.2f * fbm(u, v, 16, 2, seed + 9));
    for (const Shape& cr : cracks)
      if (cr(px, py) < 0) c = scale(c, 0.55f);
    if (moss) {
      float m = fbm(u, v, 3, 4, seed + 31);
      // 1 on the slab border and falling to 0 at 18 px inside; for example, d = -9 gives 0.5, so
      // moss favours the rim.
      float edge = clamp01(1.0f + d / 18.0f);
      // Noise plus the rim bias crosses a narrow 0.12 band, which gives patches with soft but
      // short edges.
      float k = smoothstep(0.5f, 0.62f, m + edge * 0.18f);
      c = mix(c, mix(rgb(70, 110, 40), rgb(120, 150, 60), fbm(u, v, 16, 2, seed + 3)), k * 0.85f);
    }
    return lit(c, bevel(slab, px, py, 7));
  });
}

// Overlapping small leaves on a dark ground; the pattern tiles over the rect.
void paintLeaves(Image& img, Rect r, Color dark, Color light, uint32_t seed, bool flowers, int cells) {
  const int grid = 8;  // pixels between leaf seeds (divides the rect, so the pattern tiles)
  // The number of leaf-seed cells across and down; cell indices wrap modulo these counts.
  const int gw = r.w / grid, gh = r.h / grid;
  paint(img, r, [&](float u, float v, int x, int y) {
    float shadeNoise = fbm(u, v, cells, 4, seed);
    Color c = scale(dark, 0.35f + 0.3f * shadeNoise);
    float best = -1;
    int gx = x / grid, gy = y / grid;
    // A leaf reaches 9.5 px from its seed, more than one 8-px cell, so every pixel searches the
    // surrounding 5 x 5 cells.
    for (int j = -2; j <= 2; ++j)
      for (int i = -2; i <= 2; ++i) {
        int cx = gx + i, cy = gy + j;
        // The wrapped indices make cells beyond the rect reuse the hashes of the opposite side, so
        // leaves cut by one edge continue across the other and the pattern tiles.
        int wx = ((cx % gw) + gw) % gw, wy = ((cy % gh) + gh) % gh;
        float order = hash01(wx, wy, seed + 1);
        // Of all leaves covering the pixel, the one with the highest order wins, as if stacked;
        // lower ones are skipped before the costlier maths.
        if (order <= best) continue;
        float sx = cx * grid + hash01(wx, wy, seed + 2) * grid, sy = cy * grid + hash01(wx, wy, seed + 3) * grid;
        float a = hash01(wx, wy, seed + 4) * 6.2831853f;
        float dx = x + 0.5f - sx, dy = y + 0.5f - sy;
        float lu = dx * std::cos(a) + dy * std::sin(a), lv = -dx * std::sin(a) + dy * std::cos(a);
        // An ellipse test in the leaf's own rotated frame, with semi-axes 9.5 along the leaf and 4
        // across it; e ≤ 1 means inside.
        float e = (lu * lu) / (9.5f * 9.5f) + (lv * lv) / (4.0f * 4.0f);
        if (e > 1) continue;
        best = order;
        float tone = clamp01(0.25f + 0.75f * shadeNoise + 0.3f * (order - 0.5f));
        Color leaf = mix(dark, light, tone);
        leaf = scale(leaf, 0.8f + 0.35f * (lu / 9.5f) * std::cos(a + 0.8f));  // lit towards the top-left
        if (std::fabs(lv) < 0.5f) leaf = scale(leaf, 0.8f);                  // midrib
        // Darkens towards the leaf outline: 0.85 at e = 1, full brightness at the seed.
        c = scale(leaf, 0.85f + 0.15f * (1 - e));
      }
    if (flowers) {
      // A 24 x 24 grid over the rect; cells whose hash passes 0.86 get a blossom of radius about
      // 0.24 cell with a yellow centre, white when the hash passes 0.93 and pink otherwise.
      float f = hash01(static_cast<int>(u * 24), static_cast<int>(v * 24), seed + 99);
      float fx = std::fmod(u * 24, 1.0f) - 0.5f, fy = std::fmod(v * 24, 1.0f) - 0.5f;
      float d2 = fx * fx + fy * fy;
      if (f > 0.86f && d2 < 0.06f) c = d2 < 0.012f ? rgb(255, 220, 80) : (f > 0.93f ? rgb(255, 245, 250) : rgb(250, 120, 170));
    }
    return c;
  });
}

void paintSteel(Image& img, Rect r, Color base, uint32_t seed, bool hazard, int panels) {
  // Width of one panel; the side face gets 2 panels for Steel and 1 for DarkSteel.
  float pw = static_cast<float>(r.w) / panels;
  paint(img, r, [&](float u, float v, int x, int y) {
    float n = fbm(u * 0.5f, v * 4, 8, 3, seed);
    Color c = scale(base, 0.8f + 0.35f * n - 0.15f * v);
    // Position inside the current panel, measured from its left seam.
    float lx = std::fmod(static_cast<float>(x), pw);
    // 2-px dark seams on both sides of each panel, then a lit 3-px strip just inside the left
    // seam.
    if (lx < 2 || pw - lx < 2) c = scale(c, 0.5f);
    if (lx < 5 && lx >= 2) c = lit(c, 0.3f);
    // Rivets along the panel edges.
    for (float rx : {7.0f, pw - 7.0f})
      for (int k = 0; k < 4; ++k) {
        float ry = (k + 0.5f) * r.h / 4.0f;
        float dx = lx - rx, dy = y - ry, d2 = dx * dx + dy * dy;
        if (d2 < 9) c = lit(rgb(150, 155, 165), (-dx - dy) / 4.0f);
      }
    // The bottom 22 rows become a band of diagonal 14-px stripes, and its top 3 rows are darkened
    // to read as a lip.
    if (hazard && y > r.h - 22) {
      bool stripe = static_cast<int>(std::floor((x + y) / 14.0f)) % 2 == 0;
      c = stripe ? rgb(235, 180, 30) : rgb(30, 30, 30);
      c = scale(c, 0.85f + 0.2f * n);
      if (y < r.h - 19) c = scale(c, 0.6f);
    }
    return c;
  });
}

// Light steel tread plate: the wall tops of the foundry, brighter than its
// floor and its crates.
void paintTread(Image& img, Rect r, Color base, uint32_t seed) {
  // Inset 3 px; outside it the pixels are a flat dark joint, returned before any tread is drawn.
  Shape plate = roundedBox(3, 3, r.w - 3.0f, r.h - 3.0f, 4);
  paint(img, r, [&](float u, float v, int x, int y) {
    float px = x + 0.5f, py = y + 0.5f;
    float n = fbm(u, v, 4, 4, seed);
    Color c = scale(base, 0.82f + 0.25f * n);
    if (plate(px, py) > 0) return rgb(30, 32, 36);
    // Diamond tread: raised lozenges, alternating direction.
    int cx = static_cast<int>(px / 16), cy = static_cast<int>(py / 16);
    float lx = std::fmod(px, 16.0f) - 8, ly = std::fmod(py, 16.0f) - 8;
    bool turn = (cx + cy) % 2;
    // Lozenges in neighbouring 16-px cells lie along opposite diagonals.
    float a = turn ? (lx + ly) : (lx - ly), b = turn ? (lx - ly) : (lx + ly);
    // A raised ridge 14 px long and 3.2 wide, lit on one side and shaded on the other.
    if (std::fabs(a) < 7 && std::fabs(b) < 1.6f) c = lit(c, b < 0 ? 0.5f : -0.4f);
    // Four bolts, each 12 px in from a corner of the cap.
    for (float bx : {12.0f, r.w - 12.0f})
      for (float by : {12.0f, r.h - 12.0f}) {
        float dx = px - bx, dy = py - by;
        if (dx * dx + dy * dy < 20) c = lit(rgb(170, 170, 160), (-dx - dy) / 5.0f);
      }
    return lit(c, bevel(plate, px, py, 5));
  });
}

// A 256 x 256 atlas: the top half is the side face, 256 x 128, and the bottom half holds two 128 x
// 128 cap variants side by side.
Image wallAtlas(WallStyle style) {
  Image img(256, 256);
  Rect side{0, 0, 256, 128}, cap0{0, 128, 128, 128}, cap1{128, 128, 128, 128};
  switch (style) {
    case WallStyle::Stone:
      paintBlocks(img, side, 4, 4, rgb(170, 160, 142), rgb(128, 122, 112), rgb(70, 64, 58), 11);
      paintSlab(img, cap0, rgb(240, 234, 218), rgb(212, 206, 192), 12, false);
      paintSlab(img, cap1, rgb(238, 232, 216), rgb(208, 202, 188), 13, true);
      break;
    case WallStyle::Granite:
      paintBlocks(img, side, 2, 2, rgb(118, 96, 76), rgb(84, 68, 56), rgb(44, 36, 30), 21);
      paintSlab(img, cap0, rgb(232, 214, 182), rgb(204, 186, 156), 22, false);
      paintSlab(img, cap1, rgb(228, 210, 180), rgb(200, 182, 152), 23, true);
      break;
    case WallStyle::Hedge:
      paintLeaves(img, side, rgb(20, 60, 22), rgb(80, 150, 50), 31, false, 8);
      paintLeaves(img, cap0, rgb(170, 225, 110), rgb(228, 255, 170), 32, false, 4);
      paintLeaves(img, cap1, rgb(170, 225, 110), rgb(228, 255, 170), 33, true, 4);
      // Trimmed edge: a darker rim on the caps.
      for (Rect c : {cap0, cap1})
        for (int y = 0; y < c.h; ++y)
          for (int x = 0; x < c.w; ++x) {
            // Distance to the cap's nearest border in tenths of 10 px; within 10 px it darkens
            // down to 0.6 at the border.
            float e = std::min({x, y, c.w - 1 - x, c.h - 1 - y}) / 10.0f;
            // Sunlit from above: the tops read brighter than floor and crates.
            Color top = mix(img.at(c.x + x, c.y + y), rgb(255, 255, 230), 0.22f);
            img.at(c.x + x, c.y + y) = e < 1 ? scale(top, 0.6f + 0.4f * e) : top;
          }
      break;
    case WallStyle::Brick:
      paintBlocks(img, side, 8, 8, rgb(170, 70, 50), rgb(120, 50, 38), rgb(190, 180, 160), 41);
      paintSlab(img, cap0, rgb(236, 228, 212), rgb(208, 200, 186), 42, false);
      paintSlab(img, cap1, rgb(232, 226, 210), rgb(204, 198, 184), 43, true);
      break;
    case WallStyle::Steel:
      paintSteel(img, side, rgb(110, 118, 130), 51, true, 2);
      paintTread(img, cap0, rgb(232, 236, 242), 52);
      paintTread(img, cap1, rgb(232, 236, 242), 53);
      break;
    case WallStyle::DarkSteel:
      paintSteel(img, side, rgb(70, 74, 84), 61, true, 1);
      paintTread(img, cap0, rgb(222, 226, 234), 62);
      paintTread(img, cap1, rgb(222, 226, 234), 63);
      // Warning band across the caps.
      for (Rect c : {cap0, cap1})
        for (int y = 54; y < 74; ++y)
          for (int x = 3; x < c.w - 3; ++x) {
            // Stripes 12 px wide on rows 54 to 73, stopping 3 px short of each side to stay inside
            // the tread plate's inset.
            bool stripe = static_cast<int>(std::floor((x + y) / 12.0f)) % 2 == 0;
            img.at(c.x + x, c.y + y) = stripe ? rgb(230, 150, 20) : rgb(28, 28, 30);
          }
      break;
  }
  return img;
}

Image floorTile() {
  Image img(256, 256);
  // A tile inset 6 px with 10-px corners, and a ring of radius 70 and width 5 around the centre as
  // an inlay.
  Shape tile = roundedBox(6, 6, 250, 250, 10);
  Shape inlay = ring(128, 128, 70, 5);
  paint(img, {0, 0, 256, 256}, [&](float u, float v, int x, int y) {
    float px = x + 0.5f, py = y + 0.5f;
    float n = fbm(u, v, 4, 5, 71);
    if (tile(px, py) > 0) return mix(rgb(12, 13, 16), rgb(20, 21, 25), n);
    Color c = mix(rgb(34, 38, 47), rgb(50, 54, 63), n);
    c = scale(c, 0.9f + 0.15f * fbm(u, v, 32, 2, 72));
    float d = inlay(px, py);
    // The inlay darkens by how far the pixel lies inside the ring, fully from 1 px deep.
    if (d < 0) c = mix(c, rgb(28, 31, 39), clamp01(-d));
    return lit(c, bevel(tile, px, py, 9) * 0.8f);
  });
  return img;
}

Image groundTexture() {
  Image img(128, 128);
  paint(img, {0, 0, 128, 128}, [&](float u, float v, int x, int y) {
    float n = fbm(u, v, 4, 5, 81);
    Color c = mix(rgb(40, 34, 30), rgb(78, 68, 56), n);
    // One hash per 3 x 3-pixel block, so pebbles are small squares on the dirt.
    float pebble = hash01(x / 3, y / 3, 82);
    if (pebble > 0.9f) c = mix(c, rgb(120, 110, 96), 0.5f);
    return c;
  });
  return img;
}

Image crateTexture() {
  // The base colour fills the picture first, then drawCrate paints over the full 256-px square.
  Image img(256, 256, rgb(120, 74, 36));
  drawCrate(img, 0, 0, 256);
  return img;
}

// Black iron all round (no bands: from above it must read as one round
// bomb), a glint towards the light, the brass cap at the top of the picture.
Image bombTexture() {
  Image img(128, 128);
  paint(img, {0, 0, 128, 128}, [&](float u, float v, int, int) {
    float n = fbm(u, v, 8, 4, 91);
    Color c = mix(rgb(18, 19, 26), rgb(40, 44, 58), n);
    // The top 12 % is the brass cap and returns early, so the glint never reaches it.
    if (v < 0.12f) return mix(rgb(150, 116, 50), rgb(214, 176, 88), n);  // brass cap
    // An elliptical distance from the glint centre at (0.62, 0.3); the sheen fades out by g = 1
    // and a white core sits inside g = 0.22.
    float g = std::hypot((u - 0.62f) * 2.4f, (v - 0.3f) * 3.2f);
    c = mix(c, rgb(170, 180, 205), clamp01(1 - g) * 0.7f);
    if (g < 0.22f) c = mix(c, rgb(235, 240, 250), clamp01((0.22f - g) * 8));
    return c;
  });
  return img;
}

Image particle(Color mid, Color edge, uint32_t seed) {
  Image img(64, 64, {0, 0, 0, 0});
  paint(img, {0, 0, 64, 64}, [&](float u, float v, int, int) {
    float dx = u - 0.5f, dy = v - 0.5f;
    // r is 1 at the middle of each edge and about 1.41 in the corners.
    float r = std::sqrt(dx * dx + dy * dy) * 2;
    float n = fbm(u, v, 4, 4, seed);
    // A full ball of fire out to three quarters of the picture: the game
    // draws these as point sprites only a few pixels wide, where a glow that
    // fades from the middle would leave a one-pixel dot.
    float d = r * (0.9f + 0.2f * n);
    // Fully opaque out to d = 0.62, gone by 0.95; the noise in d roughens the border.
    float k = 1 - smoothstep(0.62f, 0.95f, d);
    Color c = d < 0.35f ? mix(rgb(255, 255, 240), mid, d / 0.35f) : mix(mid, edge, clamp01((d - 0.35f) / 0.5f));
    // Black where transparent, so the sprite also reads well when added.
    return Color{c.r * k, c.g * k, c.b * k, k};
  });
  return img;
}

// A floor flame: one arena cell burning after a blast, in a player's colour,
// hot in the middle and licked with noise. The edges stay half opaque so the
// cells of one blast join into a burning strip.
Image floorFlame(Color outer, Color hot, uint32_t seed) {
  Image img(64, 64, {0, 0, 0, 0});
  paint(img, {0, 0, 64, 64}, [&](float u, float v, int, int) {
    // edge is the square distance from the centre (1 on every side), and round is the circular one
    // scaled so a corner is 1.
    float dx = std::fabs(u - 0.5f) * 2, dy = std::fabs(v - 0.5f) * 2;
    float edge = std::max(dx, dy), round = std::sqrt(dx * dx + dy * dy) / 1.4142f;
    float n = fbm(u, v, 5, 4, seed);
    // At the centre with n = 0.5 heat is 1.1, clamped to 1; in a corner it is 0.2, so corners keep
    // a dim version of outer.
    float heat = clamp01(1.1f - round * 0.9f + (n - 0.5f) * 0.9f);
    Color c = heat > 0.6f ? mix(outer, hot, (heat - 0.6f) / 0.4f) : mix(scale(outer, 0.55f), outer, heat / 0.6f);
    float a = 0.6f + 0.4f * heat;
    // Alpha starts at least 0.6 and loses at most 45 % near the border, so no pixel falls below
    // 0.33.
    a *= 1 - 0.45f * smoothstep(0.8f, 1.0f, edge);
    return Color{c.r, c.g, c.b, clamp01(a)};
  });
  return img;
}

// The pool of light under a player. The square is 50 units wide, so the
// pool keeps to the middle: full strength out to about 0.6 units (just past
// the character's outline), fading out by 1.7 units. White, so that each
// player's light colours it.
Image lightGlow() {
  Image img(256, 256, {1, 1, 1, 0});
  paint(img, {0, 0, 256, 256}, [&](float u, float v, int, int) {
    // One picture width is 50 units, so full strength to 0.6 units covers about 3 px of the 256,
    // and the fade ends near 8.7 px.
    float r = std::hypot(u - 0.5f, v - 0.5f) * 50;  // units
    return Color{1, 1, 1, 1 - smoothstep(0.6f, 1.7f, r)};
  });
  return img;
}

Image lensRing() {
  Image img(128, 128, {1, 1, 1, 0});
  paint(img, {0, 0, 128, 128}, [&](float u, float v, int, int) {
    float r = std::sqrt((u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f)) * 2;
    // A Gaussian ring peaking at r = 0.78, about 0.07 wide, plus a faint fill fading out towards
    // the ring.
    float k = std::exp(-std::pow((r - 0.78f) / 0.07f, 2.0f)) + 0.12f * clamp01(1 - r);
    return Color{1, 1, 1, clamp01(k)};
  });
  return img;
}

Image lensHexagon() {
  Image img(128, 128, {1, 1, 1, 0});
  std::vector<float> pts;
  for (int i = 0; i < 6; ++i) {
    // Six corners 60 degrees apart on a radius of 52 around the picture centre.
    pts.push_back(64 + 52 * std::cos(i * 1.0471976f));
    pts.push_back(64 + 52 * std::sin(i * 1.0471976f));
  }
  Shape hex = polygon(pts);
  paint(img, {0, 0, 128, 128}, [&](float, float, int x, int y) {
    float d = hex(x + 0.5f, y + 0.5f);
    // About one pixel of edge coverage; the rim term peaks 2 px inside the border, so the outline
    // is brighter than the faint fill.
    float inside = clamp01(0.5f - d);
    float rim = clamp01(1 - std::fabs(d + 2) / 2.5f);
    return Color{1, 1, 1, inside * (0.3f + 0.6f * rim)};
  });
  return img;
}

Image lensDisc() {
  Image img(128, 128, {1, 1, 1, 0});
  paint(img, {0, 0, 128, 128}, [&](float u, float v, int, int) {
    float r = std::sqrt((u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f)) * 2;
    float k = clamp01(1 - r);
    return Color{1, 1, 1, k * k * 0.9f};
  });
  return img;
}

Image lensStreak() {
  // Additive element on black: a star of thin rays.
  Image img(128, 128, {0, 0, 0, 1});
  paint(img, {0, 0, 128, 128}, [&](float u, float v, int, int) {
    float dx = u - 0.5f, dy = v - 0.5f;
    float r = std::sqrt(dx * dx + dy * dy) * 2;
    float a = std::atan2(dy, dx);
    // cos(3a) has six peaks around the circle, and the 40th power narrows them into six thin rays.
    float rays = std::pow(std::fabs(std::cos(a * 3)), 40.0f) * clamp01(1 - r);
    float core = std::exp(-r * r * 30);
    float k = clamp01(rays * 0.9f + core + 0.15f * clamp01(1 - r));
    return Color{k, k, k, 1};
  });
  return img;
}

Image sunSource() {
  Image img(128, 128, {1, 1, 1, 0});
  paint(img, {0, 0, 128, 128}, [&](float u, float v, int, int) {
    float dx = u - 0.5f, dy = v - 0.5f;
    float r = std::sqrt(dx * dx + dy * dy) * 2;
    float a = std::atan2(dy, dx);
    // Twelve broad, soft rays at 35 % strength fading towards the rim.
    float rays = (0.5f + 0.5f * std::cos(a * 12)) * 0.35f * clamp01(1 - r);
    float k = clamp01(std::exp(-r * r * 12) + rays + 0.2f * clamp01(1 - r));
    Color c = mix(rgb(255, 200, 120), rgb(255, 255, 245), clamp01(1 - r * 2));
    return Color{c.r, c.g, c.b, k};
  });
  return img;
}

// Drawn at 128 px for detail and shrunk to 32 px at the end.
Image scrollIcon() {
  const int S = 128;
  Image img(S, S, rgb(16, 18, 30));
  glowShape(img, roundedBox(30, 24, 98, 104, 10), rgb(255, 210, 120), 18, 0.35f);
  Shape sheet = roundedBox(34, 26, 94, 102, 4);
  shadowShape(img, sheet, 4, 6, 8, 0.6f);
  fillShape(img, sheet, [&](float x, float y) {
    float n = fbm(x / S, y / S, 4, 4, 111);
    return mix(rgb(236, 214, 160), rgb(200, 170, 110), n * 0.7f + (x - 34) / 140.0f);
  });
  for (int i = 0; i < 6; ++i) {
    float y = 40 + i * 9.0f, len = i == 5 ? 26.0f : 44.0f - (i % 2) * 8;
    fillShape(img, capsule(42, y, 42 + len, y, 1.6f), rgb(110, 80, 50));
  }
  for (float y : {24.0f, 104.0f}) {
    Shape roll = roundedBox(26, y - 8, 102, y + 8, 8);
    fillShape(img, roll, [&](float, float py) {
      // 0 at the top of the roll and 1 at the bottom; the colour is lightest at 0.3 and darkens
      // away from it, which makes the roll look round.
      float t = (py - (y - 8)) / 16;
      return mix(rgb(250, 232, 190), rgb(160, 120, 70), std::fabs(t - 0.3f) * 1.4f);
    });
  }
  fillShape(img, circle(84, 92, 8), rgb(190, 30, 30));
  fillShape(img, circle(82, 90, 3), rgb(240, 110, 100));
  return img.resized(32, 32);
}

Image inventoryFrame() {
  const int S = 128;
  Image img(S, S, {0, 0, 0, 0});
  // The frame is the outer box minus the inner one; the inner box gets a translucent dark fill so
  // slot contents stay readable.
  Shape outer = roundedBox(2, 2, S - 2.0f, S - 2.0f, 14);
  Shape inner = roundedBox(14, 14, S - 14.0f, S - 14.0f, 8);
  fillShape(img, inner, Color{0.05f, 0.06f, 0.12f, 0.55f});
  Shape frame = subtract(outer, inner);
  fillShape(img, frame, [&](float x, float y) {
    Color c = mix(rgb(230, 190, 100), rgb(140, 100, 40), (x + y) / (2.0f * S));
    return lit(c, bevel(frame, x, y, 6));
  });
  return img.resized(32, 32);
}

}  // namespace

// Builds each picture and stores it in media under its game path, choosing the encoding per
// picture.
void addTextures(MediaSet& media) {
  media.add("Maps/nic.bmp", encodeBmp24(Image(32, 32, rgb(255, 255, 255))));
  // Each wall style paired with the file name its atlas is stored under.
  const std::pair<WallStyle, const char*> walls[] = {
      {WallStyle::Stone, "stena01.bmp"}, {WallStyle::Granite, "okraj01.bmp"}, {WallStyle::Hedge, "stena02.bmp"},
      {WallStyle::Brick, "okraj02.bmp"}, {WallStyle::Steel, "stena03.bmp"},   {WallStyle::DarkSteel, "okraj03.bmp"}};
  for (const auto& [style, name] : walls) media.add(std::string("Maps/") + name, encodeBmp24(wallAtlas(style)));
  media.add("Maps/podlaha.bmp", encodeBmp24(floorTile()));
  media.add("Maps/teren.bmp", encodeBmp24(groundTexture()));
  media.add("Maps/krabica.bmp", encodeBmp24(crateTexture()));
  media.add("Maps/bomba.bmp", encodeBmp24(bombTexture()));
  // Each of the five letters gets a 32-px and a 64-px icon.
  for (char letter : std::string("ABCDE")) {
    media.add(std::string("Maps/bonus") + letter + ".bmp", encodeBmp24(bonusIcon(letter, 32, true)));
    media.add(std::string("Maps/predmet") + letter + ".bmp", encodeBmp24(bonusIcon(letter, 64, true)));
  }
  // particle builds real alpha, so these go through encodeBmp32 rather than encodeBmp24.
  media.add("Maps/blix\xC4\x8C.bmp", encodeBmp32(particle(rgb(255, 150, 30), rgb(200, 30, 0), 101)));
  media.add("Maps/blixM.bmp", encodeBmp32(particle(rgb(80, 170, 255), rgb(20, 40, 220), 102)));
  media.add("Maps/light.dds", encodeDds(lightGlow(), DdsFormat::Bgra32));
  media.add("Maps/plamenC.dds", encodeDds(floorFlame(rgb(235, 50, 20), rgb(255, 220, 110), 103), DdsFormat::Bgra32));
  media.add("Maps/plamenM.dds", encodeDds(floorFlame(rgb(40, 90, 255), rgb(180, 235, 255), 104), DdsFormat::Bgra32));
  media.add("Maps/inventar/zvitoklogo.bmp", encodeBmp24(scrollIcon()));
  media.add("Maps/ram.dds", encodeDds(inventoryFrame(), DdsFormat::Bgra32));
  media.add("Maps/len01.dds", encodeDds(lensRing(), DdsFormat::Bgra32));
  media.add("Maps/len02.dds", encodeDds(lensHexagon(), DdsFormat::Bgra32));
  media.add("Maps/len03.dds", encodeDds(lensDisc(), DdsFormat::Dxt5));
  // lensStreak is opaque everywhere, so DXT1 without alpha is enough; the disc's soft alpha goes
  // to DXT5.
  media.add("Maps/len04.dds", encodeDds(lensStreak(), DdsFormat::Dxt1));
  media.add("Maps/source.dds", encodeDds(sunSource(), DdsFormat::Bgra32));
}

}  // namespace blixmedia
