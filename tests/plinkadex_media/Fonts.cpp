// Bitmap fonts read back with the game's marker-row rule.
#include <gtest/gtest.h>

#include "GameFolder.h"

namespace plinktest {
namespace {

Surface font(const std::string& name) { return load_bmp(game_dir() / "fonts" / (name + ".fnt")); }

int text_width(const std::vector<Glyph>& g, const std::string& text) {
  int w = 0;
  for (unsigned char b : text) {
    if (b >= 33 && b <= 126) w += g[b - 33].w;
    else if (b == 32) w += 8;
  }
  return w;
}

// Index of pure black, the font's transparent colour.
int black_index(SDL_Surface* s) {
  for (int i = 0; i < s->format->palette->ncolors; ++i) {
    const SDL_Color& c = s->format->palette->colors[i];
    if (c.r == 0 && c.g == 0 && c.b == 0) return i;
  }
  return -1;
}

TEST(Fonts, EachFontGivesAllNinetyFourGlyphsWithInkAndNoBleeding) {
  for (const auto& name : font_names()) {
    Surface f = font(name);
    ASSERT_TRUE(f) << name << ": " << SDL_GetError();
    const int black = black_index(f.get());
    ASSERT_GE(black, 0) << name;
    const auto glyphs = font_glyphs(f.get());
    for (int code = 33; code <= 126; ++code) {
      const Glyph& g = glyphs[static_cast<std::size_t>(code - 33)];
      ASSERT_GT(g.w, 0) << name << " has no glyph for '" << static_cast<char>(code) << "'";
      ASSERT_LE(g.x + g.w, f->w) << name;
      int ink = 0;
      for (int y = 1; y < f->h; ++y)
        for (int x = g.x; x < g.x + g.w; ++x) ink += pixel8(f.get(), x, y) != black;
      EXPECT_GT(ink, 0) << name << " draws nothing for '" << static_cast<char>(code) << "'";
      // The column a glyph shares with its neighbour stays empty, so no glyph
      // carries a sliver of the next one.
      const int shared = code == 33 ? g.x + g.w - 1 : g.x;
      for (int y = 1; y < f->h; ++y)
        EXPECT_EQ(pixel8(f.get(), shared, y), black) << name << " '" << static_cast<char>(code) << "' row " << y;
    }
  }
}

TEST(Fonts, ScoreDigitsAreEightPixelsSoPaddedScoresLineUp) {
  Surface f = font("score");
  const auto g = font_glyphs(f.get());
  for (char c = '0'; c <= '9'; ++c) EXPECT_EQ(g[static_cast<std::size_t>(c - 33)].w, 8) << c;
  char a[16], b[16];
  std::snprintf(a, sizeof a, "%8d", 7);
  std::snprintf(b, sizeof b, "%8d", 98765432);
  EXPECT_EQ(text_width(g, a), 64);
  EXPECT_EQ(text_width(g, b), 64);
  // Help lines are 16 pixels apart.
  EXPECT_LE(f->h - 1, 16);
}

TEST(Fonts, MenuItemsSitCentredAtTheirFixedPositions) {
  // The menus draw each item at a fixed x; with this font every item should
  // centre on the 240-pixel midline of the highlight box within a few pixels.
  struct Item {
    const char* text;
    int x;
  };
  const Item items[] = {{"continue", 200}, {"new game", 196}, {"options", 205}, {"help", 219},  {"credits", 204},
                        {"exit", 219},     {"newbie", 206},   {"experienced", 186}, {"master", 206}, {"crazy", 212},
                        {"AAARGH", 210}};
  for (const char* name : {"menu", "menudark"}) {
    Surface f = font(name);
    const auto g = font_glyphs(f.get());
    for (const Item& item : items) {
      const int centre = item.x + text_width(g, item.text) / 2;
      EXPECT_NEAR(centre, 240, 12) << name << " \"" << item.text << "\" is " << text_width(g, item.text) << " wide";
    }
    // Items sit 8 pixels into a 40-pixel highlight box.
    EXPECT_LE(f->h - 1, 32) << name;
  }
}

}  // namespace
}  // namespace plinktest
