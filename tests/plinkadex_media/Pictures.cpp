// Sprites: 8-bit against the one palette of "hud.bmp", magenta as the key,
// and sizes that fit the playfield geometry.
#include <gtest/gtest.h>

#include "GameFolder.h"

namespace plinktest {
namespace {

Surface sprite(const std::string& name) { return load_bmp(game_dir() / "sprites" / (name + ".bmp")); }

bool same_palette(SDL_Palette* a, SDL_Palette* b) {
  if (!a || !b || a->ncolors != 256 || b->ncolors != 256) return false;
  for (int i = 0; i < 256; ++i)
    if (a->colors[i].r != b->colors[i].r || a->colors[i].g != b->colors[i].g || a->colors[i].b != b->colors[i].b)
      return false;
  return true;
}

int magenta_index(SDL_Palette* p) {
  for (int i = 0; i < p->ncolors; ++i)
    if (p->colors[i].r == 255 && p->colors[i].g == 0 && p->colors[i].b == 255) return i;
  return -1;
}

TEST(Pictures, EverySpriteAndFontIsEightBitWithTheHudPalette) {
  Surface hud = sprite("hud");
  ASSERT_TRUE(hud) << SDL_GetError();
  ASSERT_EQ(hud->format->BitsPerPixel, 8);
  ASSERT_GE(magenta_index(hud->format->palette), 0) << "the shared palette needs the magenta key";
  std::vector<std::filesystem::path> files;
  for (const auto& n : sprite_names()) files.push_back(game_dir() / "sprites" / (n + ".bmp"));
  for (const auto& n : font_names()) files.push_back(game_dir() / "fonts" / (n + ".fnt"));
  for (const auto& path : files) {
    Surface s = load_bmp(path);
    ASSERT_TRUE(s) << path << ": " << SDL_GetError();
    EXPECT_EQ(s->format->BitsPerPixel, 8) << path;
    EXPECT_TRUE(same_palette(s->format->palette, hud->format->palette)) << path;
  }
}

TEST(Pictures, SizesFitThePlayfieldGeometry) {
  struct Size {
    const char* name;
    int w, h;
  };
  const Size sizes[] = {
      {"ball", 16, 16},    {"ball_fire", 16, 16}, {"gray", 32, 16},      {"blue", 32, 16},    {"green", 32, 16},
      {"purple", 32, 16},  {"red", 32, 16},       {"yellow", 32, 16},    {"white", 32, 16},   {"cracked", 32, 16},
      {"solid", 32, 16},   {"mask", 32, 16},      {"bonus", 32, 16},     {"paddle", 64, 16},  {"menu", 60, 60},
      {"message", 60, 60}, {"hud", 480, 48},      {"background", 480, 240}, {"check_on", 16, 16},
      {"check_off", 16, 16}};
  for (const Size& s : sizes) {
    Surface img = sprite(s.name);
    ASSERT_TRUE(img) << s.name;
    EXPECT_EQ(img->w, s.w) << s.name;
    EXPECT_EQ(img->h, s.h) << s.name;
  }
  for (const char* icon : {"bonus_ball", "bonus_normal", "bonus_paddlelarge", "bonus_paddlesmall", "bonus_fire",
                           "bonus_magnet", "bonus_question", "bonus_speedup", "bonus_speeddown", "bonus_life",
                           "bonus_reverse", "bonus_paddlespeed"}) {
    Surface img = sprite(icon);
    ASSERT_TRUE(img) << icon;
    EXPECT_EQ(img->w, 32) << icon;
    EXPECT_EQ(img->h, 16) << icon;
  }
  // A normal paddle's half width (width div 2 + 2) keeps it within 42..438.
  Surface paddle = sprite("paddle");
  const int half = paddle->w / 2 + 2;
  EXPECT_EQ(half, 34);
  EXPECT_EQ(5 * half / 4, 42);
  for (const char* name : {"paddle_large", "paddle_small"}) {
    Surface p = sprite(name);
    EXPECT_EQ(p->h, 16) << name;
  }
  EXPECT_GT(sprite("paddle_large")->w, paddle->w);
  EXPECT_LT(sprite("paddle_small")->w, paddle->w);
  // Side walls reach the physical walls at playfield x 20 and 460; the top
  // wall reaches y 20 and tiles by its height from x 96 up to the gate.
  EXPECT_EQ(sprite("wall_v")->w, 20);
  EXPECT_EQ(sprite("wall_h")->h, 20);
  EXPECT_GE(sprite("wall_h")->w, sprite("wall_h")->h);
  // Beam tiles: 8 x 8 windows at offsets 0..15.
  for (const char* beam : {"beam_blue", "beam_red", "beam_green"}) {
    Surface b = sprite(beam);
    EXPECT_GE(b->w, 8 + 15) << beam;
    EXPECT_GE(b->h, 8) << beam;
  }
  EXPECT_LE(sprite("energy_bar")->w, 5) << "energy segments sit 5 pixels apart";
  EXPECT_LE(sprite("life")->w, 10) << "life icons sit 10 pixels apart";
  EXPECT_LE(sprite("plinkadex")->h, 200 - 48) << "the menu title must stay above the first item box";
  EXPECT_LE(sprite("plinkadex")->w, 440);
}

TEST(Pictures, ShapedSpritesUseTheMagentaKeyAndOpaqueOnesDoNot) {
  Surface hud = sprite("hud");
  const int key = magenta_index(hud->format->palette);
  auto keyed = [&](const char* name, int x, int y) {
    Surface s = sprite(name);
    return pixel8(s.get(), x, y) == key;
  };
  // Round shapes show the field at their corners but not on their body.
  struct Body {
    const char* name;
    int x, y;
  };
  for (const Body& b : {Body{"ball", 8, 8}, Body{"ball_fire", 8, 8}, Body{"floater", 12, 1}, Body{"bonus", 16, 8},
                        Body{"life", 4, 4}, Body{"paddle", 32, 8}}) {
    EXPECT_TRUE(keyed(b.name, 0, 0)) << b.name;
    EXPECT_FALSE(keyed(b.name, b.x, b.y)) << b.name;
  }
  // Icons and overlays only cover part of what lies below them.
  for (const char* name : {"bonus_ball", "bonus_fire", "solid", "mask", "paddle_magnet"}) EXPECT_TRUE(keyed(name, 0, 0)) << name;
  // The status strip and the lower field cover their area completely.
  for (const char* name : {"hud", "background", "wall_v", "wall_h"}) {
    Surface s = sprite(name);
    for (int y = 0; y < s->h; ++y)
      for (int x = 0; x < s->w; ++x) ASSERT_NE(pixel8(s.get(), x, y), key) << name << " at " << x << "," << y;
  }
}

TEST(Pictures, AnimatedAndTiledPiecesJoinWithoutSeams) {
  // The rail and gate shift an 8-pixel window by 0..15 each frame and tile it
  // every 8 pixels: the pattern must repeat every 8 columns.
  for (const char* beam : {"beam_blue", "beam_red", "beam_green"}) {
    Surface b = sprite(beam);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x + 8 < b->w; ++x)
        ASSERT_EQ(pixel8(b.get(), x, y), pixel8(b.get(), x + 8, y)) << beam << " at " << x << "," << y;
  }
  // Box frames: edge tiles repeat along their edge, so boxes of any size join.
  for (const char* box : {"menu", "message"}) {
    Surface s = sprite(box);
    for (int y = 0; y < 60; ++y)
      for (int x = 20; x < 40; ++x) ASSERT_EQ(pixel8(s.get(), x, y), pixel8(s.get(), 20, y)) << box;
    for (int x = 0; x < 60; ++x)
      for (int y = 20; y < 40; ++y) ASSERT_EQ(pixel8(s.get(), x, y), pixel8(s.get(), x, 20)) << box;
  }
}

}  // namespace
}  // namespace plinktest
