// Sprites and glyphs blitted onto the game's 8-bit screen in a real window:
// the palette from "hud.bmp" shows their colours exactly, and the magenta
// and black keys leave what lies below.
#include <gtest/gtest.h>

#include <cstdlib>

#include "GameFolder.h"

// libX11 keeps a few strings for the life of the process once SDL has opened
// the display; sanitizer builds should not count them against these tests.
extern "C" const char* __lsan_default_suppressions() { return "leak:libX11.so\nleak:libSDL-1.2.so\n"; }

namespace plinktest {
namespace {

class Screen : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display (the suite runs under Xvfb)";
    // SDL opens the display twice; an Xvfb started without -noreset resets
    // when the first connection closes and may refuse the second. Try again.
    int status = -1;
    for (int attempt = 0; attempt < 10 && status != 0; ++attempt) {
      if (attempt > 0) SDL_Delay(100);
      status = SDL_Init(SDL_INIT_VIDEO);
    }
    ASSERT_EQ(status, 0) << SDL_GetError();
    screen_ = SDL_SetVideoMode(640, 480, 8, SDL_HWSURFACE | SDL_HWPALETTE | SDL_DOUBLEBUF);
    ASSERT_NE(screen_, nullptr) << SDL_GetError();
    hud_ = load_bmp(game_dir() / "sprites" / "hud.bmp");
    ASSERT_TRUE(hud_);
    SDL_SetColors(screen_, hud_->format->palette->colors, 0, 256);
  }
  void TearDown() override {
    hud_.reset();
    if (screen_) SDL_Quit();
  }
  // Reads the screen back as colours.
  SDL_Color at(int x, int y) {
    SDL_LockSurface(screen_);
    const std::uint8_t v = pixel8(screen_, x, y);
    SDL_UnlockSurface(screen_);
    return screen_->format->palette->colors[v];
  }
  SDL_Color sprite_colour(SDL_Surface* s, int x, int y) { return s->format->palette->colors[pixel8(s, x, y)]; }
  static bool same(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

  SDL_Surface* screen_ = nullptr;
  Surface hud_;
};

TEST_F(Screen, KeyedSpritesShowTheirColoursAndLetTheFieldThrough) {
  const Uint32 field = SDL_MapRGB(screen_->format, 40, 20, 120);
  SDL_FillRect(screen_, nullptr, field);
  const SDL_Color field_colour = screen_->format->palette->colors[field];
  for (const char* name : {"ball", "floater", "paddle", "bonus"}) {
    Surface s = load_bmp(game_dir() / "sprites" / (std::string(name) + ".bmp"));
    ASSERT_TRUE(s) << name;
    SDL_SetColorKey(s.get(), SDL_SRCCOLORKEY, SDL_MapRGB(s->format, 255, 0, 255));
    SDL_Rect dst{100, 100, 0, 0};
    SDL_FillRect(screen_, nullptr, field);
    ASSERT_EQ(SDL_BlitSurface(s.get(), nullptr, screen_, &dst), 0) << SDL_GetError();
    SDL_Flip(screen_);
    int keyed = 0, drawn = 0, wrong = 0;
    for (int y = 0; y < s->h; ++y)
      for (int x = 0; x < s->w; ++x) {
        const SDL_Color c = sprite_colour(s.get(), x, y);
        const bool key = c.r == 255 && c.g == 0 && c.b == 255;
        const SDL_Color expected = key ? field_colour : c;
        (key ? keyed : drawn) += 1;
        wrong += !same(at(100 + x, 100 + y), expected);
      }
    EXPECT_EQ(wrong, 0) << name << ": pixels on screen differ from the sprite over the field";
    EXPECT_GT(keyed, 0) << name;
    EXPECT_GT(drawn, 0) << name;
  }
}

TEST_F(Screen, ScoreGlyphsDrawOverTheStatusStripWithBlackAsHoles) {
  SDL_Rect clip{80, 0, 480, 480};
  SDL_SetClipRect(screen_, &clip);
  SDL_Rect hud_at{80, 432, 0, 0};
  SDL_BlitSurface(hud_.get(), nullptr, screen_, &hud_at);
  Surface font = load_bmp(game_dir() / "fonts" / "score.fnt");
  ASSERT_TRUE(font);
  SDL_SetColorKey(font.get(), SDL_SRCCOLORKEY, SDL_MapRGB(font->format, 0, 0, 0));
  const auto glyphs = font_glyphs(font.get());
  const Glyph& eight = glyphs['8' - 33];
  SDL_Rect src{static_cast<Sint16>(eight.x), static_cast<Sint16>(eight.y), static_cast<Uint16>(eight.w),
               static_cast<Uint16>(eight.h)};
  SDL_Rect dst{80 + 43, 447, 0, 0};
  ASSERT_EQ(SDL_BlitSurface(font.get(), &src, screen_, &dst), 0);
  SDL_Flip(screen_);
  int ink = 0, holes = 0;
  for (int y = 0; y < eight.h; ++y)
    for (int x = 0; x < eight.w; ++x) {
      const SDL_Color g = sprite_colour(font.get(), eight.x + x, eight.y + y);
      const SDL_Color shown = at(123 + x, 447 + y);
      if (g.r == 0 && g.g == 0 && g.b == 0) {
        holes += same(shown, sprite_colour(hud_.get(), 43 + x, 15 + y));
      } else {
        ink += same(shown, g);
      }
    }
  EXPECT_GT(ink, 10) << "the digit's pixels reach the screen";
  EXPECT_GT(holes, 40) << "black in the font leaves the status strip visible";
}

}  // namespace
}  // namespace plinktest
