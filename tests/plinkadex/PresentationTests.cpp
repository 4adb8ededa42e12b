// Sprites, fonts, boxes, the playfield frame and status strip, and sound, drawn on software
// surfaces with SDL's dummy drivers.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#include "Audio.h"
#include "ChangedAreas.h"
#include "Context.h"
#include "FakeHost.h"
#include "Fixtures.h"
#include "Font.h"
#include "Loop.h"
#include "Renderer.h"
#include "ScreenScaler.h"
#include "SdlHost.h"
#include "Sprites.h"

namespace plinkadex::test {
namespace {

namespace fs = std::filesystem;

// Writes the fixture sprites, fonts and sounds once for the whole suite, into a folder named by
// the process id, and removes it after the last test.
class Media : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new fs::path(fs::temp_directory_path() / ("plinkadex_media_" + std::to_string(::getpid())));
    WriteFixtureMedia(*dir_);
  }
  static void TearDownTestSuite() {
    fs::remove_all(*dir_);
    delete dir_;
  }
  std::string Folder() const { return dir_->string() + "/"; }
  // Held through a pointer so SetUpTestSuite can create the path and TearDownTestSuite free it;
  // Folder adds the trailing slash the loaders are given.
  static inline fs::path* dir_ = nullptr;
};

// Reads one palette index, assuming one byte per pixel as on the indexed surfaces here; rows are
// pitch bytes apart, which can be more than the width.
Uint8 At(SDL_Surface* s, int x, int y) { return static_cast<Uint8*>(s->pixels)[y * s->pitch + x]; }

// The 640 x 480 screen as the game prepares it, on a software surface.
SDL_Surface* Screen(SDL_Surface* palette) {
  // PrepareScreen takes the palette from the given picture, and the tests below show it clipping
  // drawing to the playfield, screen x 80 to 559.
  SDL_Surface* s = MakeIndexedSurface(640, 480, 0);
  PrepareScreen(s, palette);
  return s;
}

TEST(FontScan, MarkersSplitTheGlyphs) {
  // Each nonzero value in the row marks a glyph boundary; with a height of 9, every glyph starts
  // at y 1 with height 8, below the marker row.
  std::vector<uint32_t> row(30, 0);
  row[4] = 1;   // first glyph: columns 0..4
  row[10] = 7;  // second: 4..9
  row[11] = 1;  // third: 10..10
  const auto g = ScanGlyphs(row, 9);
  EXPECT_EQ(g[0].x, 0);
  EXPECT_EQ(g[0].w, 5);
  EXPECT_EQ(g[0].y, 1);
  EXPECT_EQ(g[0].h, 8);
  EXPECT_EQ(g[1].x, 4);
  EXPECT_EQ(g[1].w, 6);
  EXPECT_EQ(g[2].x, 10);
  EXPECT_EQ(g[2].w, 1);
  // With only three markers, glyphs 3 onwards stay empty.
  for (int i = 3; i < kGlyphCount; ++i) EXPECT_EQ(g[static_cast<size_t>(i)].w, 0);  // no more markers

  // With a marker in every column each glyph is one column wide, and the 94th, index 93, is at x
  // 92; any markers beyond it are ignored.
  std::vector<uint32_t> many(200, 1);  // markers past the 94th are unused
  const auto h = ScanGlyphs(many, 2);
  EXPECT_EQ(h[93].x, 92);
  EXPECT_EQ(h[93].w, 1);
}

TEST_F(Media, FontsLoadMeasureAndDraw) {
  CFont font;
  ASSERT_TRUE(LoadFont(Folder() + "fonts//menu.fnt", font));
  // Codes 33 to 126 are the 94 printable characters the glyphs stand for.
  for (int code = 33; code <= 126; ++code) ASSERT_EQ(font.Glyph(static_cast<unsigned char>(code)).w, FixtureGlyphWidth(code));
  // A space counts 8 pixels; a tab and a byte above 126 add nothing.
  EXPECT_EQ(TextWidth(font, "a b"), FixtureGlyphWidth('a') + 8 + FixtureGlyphWidth('b'));
  EXPECT_EQ(TextWidth(font, "a\tb\xC8"), FixtureGlyphWidth('a') + FixtureGlyphWidth('b'));

  // A 24-bit font picture reads its markers the same way.
  const fs::path wide = *dir_ / "wide.fnt";
  WriteFont(wide, {3, 5, 7}, 6, 0, 24);
  CFont font24;
  ASSERT_TRUE(LoadFont(wide.string(), font24));
  // Widths 3, 5 and 7 for "!", "\"" and "#" make 15; "$" has no glyph and adds nothing.
  EXPECT_EQ(TextWidth(font24, "!\"#$"), 15);

  // A short font leaves the rest of the characters without glyphs.
  const fs::path few = *dir_ / "few.fnt";
  WriteFont(few, {4, 4}, 6, 200);
  CFont fewFont;
  ASSERT_TRUE(LoadFont(few.string(), fewFont));
  // Only "!" and "\"" have glyphs, 4 wide each, so "#" and "z" add nothing.
  EXPECT_EQ(TextWidth(fewFont, "!\"#z"), 8);

  SpriteSet sprites;
  sprites.Load(Folder());
  SDL_Surface* screen = Screen(sprites[SpriteId::Hud]);
  // Playfield x 10 is screen x 90.
  DrawText(screen, font, 10, 100, "\"\t \"");  // glyph, skipped tab, space, glyph
  const int w = FixtureGlyphWidth('"');
  // The second glyph starts after the first glyph, the skipped tab and the 8-pixel space.
  const int second = 90 + w + 8;
  EXPECT_EQ(At(screen, 90 + 1, 105), 200);
  // Column w + 2 is past the first glyph, inside the space.
  EXPECT_EQ(At(screen, 90 + w + 2, 105), 0);
  EXPECT_EQ(At(screen, second + 1, 105), 200);
  EXPECT_EQ(At(screen, second + 1, 100 + kFixtureFontHeight), 0);  // glyphs skip the marker row
  SDL_FreeSurface(screen);

  CFont missing;
  EXPECT_FALSE(LoadFont(Folder() + "fonts//none.fnt", missing));

  // A picture without rows has no marker row to read.
  std::ifstream in(*dir_ / "fonts" / "menu.fnt", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  // Bytes 22 to 25 are where a BMP header keeps the picture's height.
  bytes.replace(22, 4, std::string(4, '\0'));  // height 0
  std::ofstream(*dir_ / "flat.fnt", std::ios::binary) << bytes;
  CFont flat;
  EXPECT_FALSE(LoadFont((*dir_ / "flat.fnt").string(), flat));
}

TEST_F(Media, SpritesUseExactMagentaAsTransparentAndThePlayfieldOffset) {
  SpriteSet sprites;
  sprites.Load(Folder());
  SDL_Surface* screen = Screen(sprites[SpriteId::Hud]);
  // The fill is clipped as well, so only playfield pixels become 5.
  SDL_FillRect(screen, nullptr, 5);
  DrawSprite(screen, sprites[SpriteId::Ball], 10, 20);
  // Only exact magenta is transparent; a colour one off from it is drawn.
  EXPECT_EQ(At(screen, 90, 20), 5);    // magenta: background shows
  EXPECT_EQ(At(screen, 91, 20), 2);    // (255, 0, 254): drawn
  EXPECT_EQ(At(screen, 92, 21), FixtureSpriteColour(static_cast<int>(SpriteId::Ball)));
  EXPECT_EQ(At(screen, 105, 35), 5);

  // Drawn at -50, the picture's left part falls left of screen x 80 and is cut off.
  DrawSprite(screen, sprites[SpriteId::Hud], -50, 0);  // clipped to the playfield
  EXPECT_EQ(At(screen, 79, 5), 0);  // outside the playfield nothing is drawn, not even the fill
  EXPECT_EQ(At(screen, 80, 5), FixtureSpriteColour(static_cast<int>(SpriteId::Hud)));
  SDL_FreeSurface(screen);
}

TEST_F(Media, MissingPicturesAndFontsAreNamed) {
  const fs::path broken = *dir_ / "broken";
  fs::create_directories(broken);
  // A separate folder gets copies of both folders; then one sprite is deleted and one font is
  // overwritten with text.
  fs::copy(*dir_ / "sprites", broken / "sprites");
  fs::copy(*dir_ / "fonts", broken / "fonts");
  fs::remove(broken / "sprites" / "paddle_large.bmp");
  std::ofstream(broken / "fonts" / "score.fnt") << "not a picture";
  SpriteSet sprites;
  try {
    sprites.Load(broken.string() + "/");
    // Load must throw, and its message must name the missing file with its folder.
    FAIL() << "loaded without paddle_large.bmp";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("sprites//paddle_large.bmp"), std::string::npos) << e.what();
  }
  FontSet fonts;
  try {
    fonts.Load(broken.string() + "/");
    FAIL() << "loaded a broken font";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("fonts//score.fnt"), std::string::npos) << e.what();
  }
}

TEST_F(Media, DrawBoxPlacesItsTilesOnTheGrid) {
  SpriteSet sprites;
  sprites.Load(Folder());
  // Tile t sits at row t / 3, column t % 3 of a 3 by 3 grid of 20-pixel tiles.
  SDL_Surface* tiles = sprites[SpriteId::Message];  // tile t has colour 100 + t (row-major)
  struct Case { int rows, columns; };
  for (const Case& k : {Case{4, 5}, Case{2, 12}, Case{3, 3}}) {
    SCOPED_TRACE(std::to_string(k.rows) + "x" + std::to_string(k.columns));
    SDL_Surface* screen = Screen(sprites[SpriteId::Hud]);
    // Tile column 2 and row 3 put the box's corner at screen x 20 * 2 + 80 = 120, y 60.
    DrawBox(screen, tiles, 2, 3, k.rows, k.columns);
    for (int j = 0; j < k.rows; ++j) {
      for (int i = 0; i < k.columns; ++i) {
        // The first and last columns and rows take edge or corner tiles and the rest the middle
        // tile, so nine tiles build a box of any size.
        const int tileColumn = i == 0 ? 0 : i == k.columns - 1 ? 2 : 1;
        const int tileRow = j == 0 ? 0 : j == k.rows - 1 ? 2 : 1;
        const int x = 20 * 2 + 80 + 20 * i, y = 20 * 3 + 20 * j;
        ASSERT_EQ(At(screen, x, y), 100 + 3 * tileRow + tileColumn) << i << "," << j;
        ASSERT_EQ(At(screen, x + 19, y + 19), 100 + 3 * tileRow + tileColumn);
      }
    }
    // Nothing is drawn right of the last column or left of x 120.
    EXPECT_EQ(At(screen, 20 * 2 + 80 + 20 * k.columns, 60), 0);
    EXPECT_EQ(At(screen, 119, 60), 0);
    SDL_FreeSurface(screen);
  }
}

// A game in play with all sprites and fonts loaded and a prepared empty screen, which the
// destructor frees.
struct Scene {
  FakeHost host;
  Context c{host};
  SpriteSet sprites;
  FontSet fonts;
  SDL_Surface* screen = nullptr;
  explicit Scene(const std::string& folder) {
    sprites.Load(folder);
    fonts.Load(folder);
    screen = Screen(sprites[SpriteId::Hud]);
    c.programState = psGame;
    c.gameState = gsBallInGame;
  }
  ~Scene() { SDL_FreeSurface(screen); }
  int Colour(SpriteId id) const { return FixtureSpriteColour(static_cast<int>(id)); }
};

TEST_F(Media, HudShowsEnergySegmentsAndLives) {
  struct Case { int energy, segments; };
  // One segment per 2000 energy: 1999 shows none, 2000 shows one and 40000 shows twenty.
  for (const Case& k : {Case{1999, 0}, Case{2000, 1}, Case{40000, 20}}) {
    Scene s(Folder());
    s.c.energy = k.energy;
    Renderer(s.sprites, s.fonts).DrawHud(s.screen, s.c);
    int segments = 0;
    // Segments sit 5 pixels apart from playfield x 244 on row 450; 25 places are counted, so extra
    // segments would show.
    for (int i = 0; i < 25; ++i) segments += At(s.screen, 80 + 244 + 5 * i, 450) == s.Colour(SpriteId::EnergyBar);
    EXPECT_EQ(segments, k.segments) << k.energy;
    EXPECT_EQ(At(s.screen, 80 + 244 + 5 * k.segments, 450), s.Colour(SpriteId::Hud));
  }
  Scene s(Folder());
  s.c.lives = 5;
  Renderer(s.sprites, s.fonts).DrawHud(s.screen, s.c);
  // Five lives draw icons 10 pixels apart, going left from x 405; the place at 355 stays in the
  // strip's colour.
  for (int x : {405, 395, 385, 375, 365}) EXPECT_EQ(At(s.screen, 80 + x + 1, 434), s.Colour(SpriteId::Life)) << x;
  EXPECT_EQ(At(s.screen, 80 + 355 + 1, 434), s.Colour(SpriteId::Hud));
  // The score, right-aligned in eight characters: seven spaces, then "0".
  EXPECT_EQ(At(s.screen, 80 + 43 + 56 + 1, 452), 202);
  // The first of the seven 8-pixel spaces, at x 43, leaves the strip's colour; the "0" starts at
  // 43 + 56 = 99.
  EXPECT_EQ(At(s.screen, 80 + 43 + 1, 452), s.Colour(SpriteId::Hud));
}

TEST_F(Media, LevelBoxFitsTheLongerLine) {
  Scene s(Folder());
  s.c.gameState = gsFirstBall;
  s.c.mapIndex = 0;
  s.c.mapName = "go easy on me";
  Renderer(s.sprites, s.fonts).DrawHud(s.screen, s.c);
  // "newbie-1" is the line the box shows for map index 0, above the map name.
  const int wl = TextWidth(s.fonts.menu, "newbie-1"), wt = TextWidth(s.fonts.menu, "go easy on me");
  // The box is the wider line's width in 20-pixel tiles, rounded down, then up to an even count,
  // plus two tiles each side, centred in the field's 24 tiles; e.g. 7 becomes 8, column (24 - 8) /
  // 2 - 2 = 6, left edge 20 * 6 + 80 = 200.
  int n = std::max(wl, wt) / 20;
  n += n % 2;
  const int column = (24 - n) / 2 - 2;
  const int left = 20 * column + 80, right = left + 20 * (n + 4) - 1;
  // Tile 100 is the top-left corner, 102 the top-right and 108 the bottom-right, so rows 240 to
  // 339 hold five tiles.
  EXPECT_EQ(At(s.screen, left, 240), 100);
  EXPECT_EQ(At(s.screen, right, 240), 102);
  EXPECT_EQ(At(s.screen, right, 339), 108);
  EXPECT_EQ(At(s.screen, left - 1, 240), 0);
  // Both lines are centred in the 480-pixel field, the level on row 259 and the title on row 299,
  // each checked just inside its first glyph.
  EXPECT_EQ(At(s.screen, 80 + (480 - wl) / 2 + 1, 259 + 4), 200);
  EXPECT_EQ(At(s.screen, 80 + (480 - wt) / 2 + 1, 299 + 4), 200);

  // A title wider than the field starts its box left of it; drawing stays clipped.
  Scene wide(Folder());
  wide.c.gameState = gsFirstBall;
  // 120 letters are wider than the field, so the centring column goes negative.
  wide.c.mapName = std::string(120, 'W');
  Renderer(wide.sprites, wide.fonts).DrawHud(wide.screen, wide.c);
  EXPECT_EQ(At(wide.screen, 79, 260), 0);
  EXPECT_EQ(At(wide.screen, 80, 260), 104);  // interior tiles; the left edge is cut off
}

TEST_F(Media, StateMessagesUseTheSmallBox) {
  struct Case { TGameState state; int textX; };
  // gsNewBall, gsGameOver and gsGameDone share an 8 by 3 tile box at playfield x 160, y 280; only
  // where the text starts differs.
  for (const Case& k : {Case{gsNewBall, 198}, Case{gsGameOver, 197}, Case{gsGameDone, 197}}) {
    Scene s(Folder());
    s.c.gameState = k.state;
    Renderer(s.sprites, s.fonts).DrawHud(s.screen, s.c);
    EXPECT_EQ(At(s.screen, 80 + 160, 280), 100);
    EXPECT_EQ(At(s.screen, 80 + 160 + 159, 280 + 59), 108);
    EXPECT_EQ(At(s.screen, 80 + k.textX + 1, 303), 200);
  }
  Scene s(Folder());
  Renderer(s.sprites, s.fonts).DrawHud(s.screen, s.c);
  // gsBallInGame shows no box.
  EXPECT_EQ(At(s.screen, 80 + 160, 280), 0);  // no message while the ball is in play
}

// With several players the strip names whose turn it is, and a new ball's box says whose;
// nothing else on the screen changes.
TEST_F(Media, TurnsShowWhoseTurnItIs) {
  for (const TGameState state : {gsBallInGame, gsNewBall}) {
    Scene s(Folder());
    s.c.players = 3;
    s.c.turn = 1;
    s.c.gameState = state;
    Renderer(s.sprites, s.fonts).DrawHud(s.screen, s.c);

    Scene one(Folder());
    Renderer(one.sprites, one.fonts).DrawHud(one.screen, one.c);
    // The reference is a one-player HUD with the labels drawn by hand: "player 2" for turn 1, in
    // the box at tile column 8, row 14 and on the strip at x 126, y 447.
    if (state == gsNewBall) {
      DrawBox(one.screen, one.sprites[SpriteId::Message], 8, 14, 3, 8);
      DrawText(one.screen, one.fonts.menu, (480 - TextWidth(one.fonts.menu, "player 2")) / 2, 299, "player 2");
    }
    DrawText(one.screen, one.fonts.score, 126, 447, "player 2");
    int differ = 0;
    for (int y = 0; y < 480; ++y) {
      // Rows are compared 640 bytes at a time, because pitch can pad them.
      differ += std::memcmp(static_cast<Uint8*>(s.screen->pixels) + y * s.screen->pitch,
                            static_cast<Uint8*>(one.screen->pixels) + y * one.screen->pitch, 640) != 0;
    }
    EXPECT_EQ(differ, 0) << state;
    // The strip label's first glyph is in the score font's colour, 202.
    EXPECT_EQ(At(s.screen, 80 + 126 + 1, 451), 202);  // the label's first glyph, on the strip
  }
}

TEST_F(Media, FrameRailFollowsThePaddleAndAnimates) {
  Scene s(Folder());
  Renderer r(s.sprites, s.fonts);
  const struct { TPaddleSize size; SpriteId beam; } cases[] = {
      {psNormal, SpriteId::BeamBlue}, {psLarge, SpriteId::BeamGreen}, {psSmall, SpriteId::BeamRed}};
  for (const auto& k : cases) {
    s.c.paddle.size = k.size;
    s.c.animationCounter = 0;
    r.DrawField(s.screen, s.c);
    // Each DrawField advances animationCounter by one; sixteen more draws bring it back to 1, a
    // cycle of sixteen.
    EXPECT_EQ(s.c.animationCounter, 1);
    // The rail reads its tiles from source column 1 now (odd source columns carry the +100
    // shade); screen x 111 starts a tile.
    EXPECT_EQ(At(s.screen, 111, 420), s.Colour(k.beam) + 100);
    EXPECT_EQ(At(s.screen, 112, 420), s.Colour(k.beam));
  }
  // The gate uses BeamBlue although the last size set is psSmall, whose rail is BeamRed.
  EXPECT_EQ(At(s.screen, 448, 4), s.Colour(SpriteId::BeamBlue));  // gate, from column 0
  // WallRt2 shows at both top corners, screen x 81 and 545.
  EXPECT_EQ(At(s.screen, 81, 1), s.Colour(SpriteId::WallRt2));  // one file, loaded twice
  EXPECT_EQ(At(s.screen, 545, 1), s.Colour(SpriteId::WallRt2));
  EXPECT_EQ(At(s.screen, 81, 20), s.Colour(SpriteId::WallV));
  EXPECT_EQ(At(s.screen, 559, 20), s.Colour(SpriteId::WallV));
  EXPECT_EQ(At(s.screen, 97, 416), s.Colour(SpriteId::BeamerLeft));
  for (int i = 0; i < 16; ++i) r.DrawField(s.screen, s.c);
  EXPECT_EQ(s.c.animationCounter, 1);
}

TEST_F(Media, ObjectsDrawWhereThePlayfieldPutsThem) {
  Scene s(Folder());
  // A brick is drawn from its centre less 16 and 8, so (65, 41) has its corner at (49, 33); a
  // flashing brick shows the Mask picture.
  s.c.bricks.push_back(std::make_unique<CBrick>(65, 41, bcRed, bsNormal, bbNone));
  s.c.bricks.back()->flash = 2;
  s.c.bricks.push_back(std::make_unique<CBrick>(97, 41, bcGray, bsSolid, bbNone));
  // The ball is drawn 8 left of and 8 above its position with fractions dropped: 200.7 - 8 gives
  // 192, so 191 stays empty.
  s.c.balls.push_back(std::make_unique<CBall>(s.c, 200.7f, 300.2f, btFire));
  // The capsule's corner is 16 left and 8 up: (300, 200) gives (284, 192).
  s.c.bonuses.push_back(std::make_unique<CBonus>(300, 200, bbLife));
  Renderer(s.sprites, s.fonts).DrawObjects(s.screen, s.c);
  EXPECT_EQ(At(s.screen, 80 + 49, 33), s.Colour(SpriteId::Mask));
  EXPECT_EQ(At(s.screen, 80 + 81, 33), s.Colour(SpriteId::Solid));
  EXPECT_EQ(At(s.screen, 80 + 192, 292), s.Colour(SpriteId::BallFire));
  EXPECT_EQ(At(s.screen, 80 + 191, 292), 0);
  EXPECT_EQ(At(s.screen, 80 + 284, 192), s.Colour(SpriteId::BonusLife));
  // The paddle's left end is 34 left of its x, 240, on row 412.
  EXPECT_EQ(At(s.screen, 80 + 240 - 34, 412), s.Colour(SpriteId::Paddle));
}

TEST_F(Media, MovingThingsAreDrawnBetweenTheLastTwoSteps) {
  Scene s(Folder());
  s.c.balls.push_back(std::make_unique<CBall>(s.c, 208.0f, 300.0f, btNormal));
  s.c.balls.back()->previousX = 200.0f;
  s.c.balls.back()->previousY = 308.0f;
  s.c.paddle.previousX = 230;
  s.c.paddle.x = 240;
  // A stepFraction of 0.5 draws moving things half way from their previous position to their
  // current one.
  s.c.stepFraction = 0.5f;
  Renderer(s.sprites, s.fonts).DrawObjects(s.screen, s.c);
  // Half way: the ball's corner at (204 - 8, 304 - 8) (the fixture ball's corner pixel is
  // transparent), the paddle's left end at 235 - 34.
  EXPECT_EQ(At(s.screen, 80 + 197, 297), s.Colour(SpriteId::Ball));
  EXPECT_EQ(At(s.screen, 80 + 195, 297), 0);
  EXPECT_EQ(At(s.screen, 80 + 235 - 34, 412), s.Colour(SpriteId::Paddle));
  EXPECT_EQ(At(s.screen, 80 + 235 - 35, 412), 0);
}

TEST_F(Media, PauseDimsThePlayfieldAndShardsTakeTheBricksColour) {
  Scene s(Folder());
  Renderer renderer(s.sprites, s.fonts);
  // The fixture pictures are flat: spark pixels tinted for a brick change colour.
  s.c.effects.push_back(std::make_unique<CSpark>(100, 100, ParticleSprite::Spark, *s.c.random));
  s.c.effects.back()->tint = bcBlue;
  s.c.effects.push_back(std::make_unique<CSpark>(300, 300, ParticleSprite::Spark, *s.c.random));
  renderer.DrawParticles(s.screen, *s.c.effects[0]);
  renderer.DrawParticles(s.screen, *s.c.effects[1]);
  int tinted = 0, plain = 0;
  for (int y = 80; y < 120; ++y) {
    for (int x = 80 + 80; x < 80 + 120; ++x) tinted += At(s.screen, x, y) != 0 && At(s.screen, x, y) != s.Colour(SpriteId::Spark);
  }
  for (int y = 280; y < 320; ++y) {
    for (int x = 80 + 280; x < 80 + 320; ++x) plain += At(s.screen, x, y) == s.Colour(SpriteId::Spark);
  }
  EXPECT_GT(tinted, 0);
  EXPECT_GT(plain, 0);

  // Paused: every playfield pixel outside the box is darker than it was.
  SDL_SetClipRect(s.screen, nullptr);
  // With the clip removed the whole screen becomes 200; PrepareScreen then restores the palette
  // and the playfield clip.
  SDL_FillRect(s.screen, nullptr, 200);
  PrepareScreen(s.screen, s.sprites[SpriteId::Hud]);
  renderer.DrawPaused(s.screen);
  const SDL_Color was = FixturePalette(200), now = FixturePalette(At(s.screen, 80 + 10, 10));
  EXPECT_LT(now.r + now.g + now.b, was.r + was.g + was.b);
  // Pixels of the same colour at opposite corners of the field dim to the same index.
  EXPECT_EQ(At(s.screen, 80 + 10, 10), At(s.screen, 80 + 470, 470));
  EXPECT_EQ(At(s.screen, 5, 10), 200);  // outside the playfield: untouched
  // The paused box sits at tile column 8, row 14, with its top edge tile, 101, not dimmed.
  EXPECT_EQ(At(s.screen, 80 + 8 * 20 + 30, 14 * 20 + 5), 101);  // the box's top edge tile
}

// The menu redrawn only where its stars moved must be the very picture the whole menu
// gives, frame after frame and page after page, and the areas it reports must hold every
// pixel that changed, or the display keeps stale stars.
TEST_F(Media, MenuRedrawnWhereItsStarsMovedMatchesTheWholeMenu) {
  Scene s(Folder());
  s.c.programState = psMenu;
  s.c.stars = std::make_unique<CStars>(ParticleSprite::Star, *s.c.random);
  HighScore entry;
  entry.name = "Zed";
  entry.score = 1200;
  s.c.highScores.Insert(entry);
  // Two renderers: renderer keeps what it drew between frames in order to find the changes, while
  // whole draws the reference picture from scratch each frame.
  Renderer renderer(s.sprites, s.fonts), whole(s.sprites, s.fonts);
  SDL_Surface* expected = Screen(s.sprites[SpriteId::Hud]);
  std::vector<Uint8> last(640 * 480);
  // Copies rows without their pitch padding so two pictures compare as flat vectors.
  auto pixels = [](SDL_Surface* surface) {
    std::vector<Uint8> out(640 * 480);
    for (int y = 0; y < 480; ++y) std::memcpy(&out[y * 640], static_cast<Uint8*>(surface->pixels) + y * surface->pitch, 640);
    return out;
  };
  struct Page { TMenuState state; int cursor; };
  int partial = 0;
  for (const Page& page : {Page{msMain, 1}, Page{msMain, 4}, Page{msOptions, 2}, Page{msHighScores, 0}, Page{msHelp, 3}}) {
    s.c.menuState = page.state;
    s.c.menuCursor = page.cursor;
    for (int frame = 0; frame < 40; ++frame) {
      for (int k = 0; k < kMenuStarMovesPerStep; ++k) s.c.stars->Update();
      // Turning sound off changes the options page's look, so that frame must be drawn whole.
      if (page.state == msOptions && frame == 20) s.c.options[optSound].SetValue(false);
      // DrawChanges answers nullptr when it drew everything, and otherwise the areas it redrew.
      const std::vector<SDL_Rect>* areas = renderer.DrawChanges(s.screen, s.c);
      SDL_FillRect(expected, nullptr, 0);
      whole.DrawMenu(expected, s.c);
      const std::vector<Uint8> now = pixels(s.screen);
      ASSERT_EQ(now, pixels(expected)) << "page " << page.state << ", frame " << frame;
      if (frame == 0 || (page.state == msOptions && frame == 20)) {
        EXPECT_EQ(areas, nullptr) << "a new look is drawn whole";
      } else {
        ASSERT_NE(areas, nullptr) << "only the stars moved: page " << page.state << ", frame " << frame;
        ++partial;
        for (int y = 0; y < 480; ++y) {
          for (int x = 0; x < 640; ++x) {
            // Each pixel that differs from the previous frame must lie inside a reported area.
            if (now[y * 640 + x] == last[y * 640 + x]) continue;
            const bool inside = std::any_of(areas->begin(), areas->end(), [&](const SDL_Rect& r) {
              return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
            });
            ASSERT_TRUE(inside) << "changed pixel " << x << "," << y << " not reported";
          }
        }
      }
      last = now;
    }
    // A game frame in between: the menu after it is drawn whole again.
    s.c.programState = psGame;
    // A game frame makes the next menu frame a new look, drawn whole.
    renderer.DrawChanges(s.screen, s.c);
    s.c.programState = psMenu;
  }
  // Five pages of 40 frames make 200, less five first frames and the options change, so at most
  // 194 can be partial.
  EXPECT_GT(partial, 150);
  SDL_FreeSurface(expected);
}

TEST(ScreenScaler, FitsTheLargestFourByThreeCentred) {
  struct Case { int w, h; SDL_Rect fit; };
  for (const Case& k : {Case{1280, 1024, {0, 32, 1280, 960}}, Case{1920, 1080, {240, 0, 1440, 1080}},
                        Case{640, 480, {0, 0, 640, 480}}, Case{1366, 768, {171, 0, 1024, 768}}}) {
    // Fit answers the largest 4:3 rectangle inside the display, centred: 1366 by 768 gives 1024 by
    // 768 at x (1366 - 1024) / 2 = 171.
    const SDL_Rect r = ScreenScaler::Fit(k.w, k.h);
    EXPECT_EQ(r.x, k.fit.x) << k.w;
    EXPECT_EQ(r.y, k.fit.y) << k.w;
    EXPECT_EQ(r.w, k.fit.w) << k.w;
    EXPECT_EQ(r.h, k.fit.h) << k.w;
  }
}

TEST(ScreenScaler, ShowsThePictureScaledAndRedrawsOnlyWhatChanged) {
  SDL_Surface* picture = MakeIndexedSurface(640, 480, 0);
  for (int y = 0; y < 480; ++y) {
    // The pattern uses indexes 3..252, so the later write of 1 differs from the pixel it replaces.
    for (int x = 0; x < 640; ++x) static_cast<Uint8*>(picture->pixels)[y * picture->pitch + x] = static_cast<Uint8>((x / 7 + y / 5) % 250 + 3);
  }
  // A 1280 by 1024 display of 32-bit pixels, so the picture is doubled to 1280 by 960 and starts
  // 32 rows down.
  SDL_Surface* screen = SDL_CreateRGBSurface(SDL_SWSURFACE, 1280, 1024, 32, 0xff0000, 0xff00, 0xff, 0);
  ScreenScaler scaler;
  ChangedAreas changed;
  // The areas Find gives for a picture it has not seen are what Present draws; the samples below
  // find the whole picture shown.
  scaler.Present(picture, screen, changed.Find(picture));
  auto shown = [&](int x, int y) { return static_cast<Uint32*>(screen->pixels)[y * screen->pitch / 4 + x]; };
  auto colour = [&](int index) {
    const SDL_Color c = FixturePalette(index);
    return SDL_MapRGB(screen->format, c.r, c.g, c.b);
  };
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {639, 479}, {321, 17}, {77, 300}}) {
    const Uint8 index = static_cast<Uint8*>(picture->pixels)[y * picture->pitch + x];
    // Picture pixel (x, y) covers display pixels 2x..2x+1 across and 2y+32..2y+33 down.
    EXPECT_EQ(shown(2 * x, 2 * y + 32), colour(index)) << x << "," << y;
    EXPECT_EQ(shown(2 * x + 1, 2 * y + 33), colour(index)) << x << "," << y;
  }
  EXPECT_EQ(shown(600, 5), 0u);     // black above the picture
  EXPECT_EQ(shown(600, 1020), 0u);  // and below

  // Nothing changed: nothing to show. One pixel changed: its band alone is redrawn.
  EXPECT_TRUE(changed.Find(picture).empty());
  // A mark planted where the partial Present below must not write.
  static_cast<Uint32*>(screen->pixels)[(2 * 400 + 32) * screen->pitch / 4 + 2 * 100] = 0x123456;  // a stale mark
  static_cast<Uint8*>(picture->pixels)[10 * picture->pitch + 20] = 1;
  // Only the changed pixel at (20, 10) is reported, 1 wide.
  const std::vector<SDL_Rect> areas = changed.Find(picture);
  ASSERT_EQ(areas.size(), 1u);
  EXPECT_EQ(areas[0].x, 20);
  EXPECT_EQ(areas[0].y, 10);
  EXPECT_EQ(areas[0].w, 1);
  scaler.Present(picture, screen, areas);
  // That pixel shows at (2 * 20, 2 * 10 + 32) = (40, 52).
  EXPECT_EQ(shown(40, 52), colour(1));
  EXPECT_EQ(shown(2 * 100, 2 * 400 + 32), 0x123456u);  // outside the change: left alone
  SDL_FreeSurface(screen);
  SDL_FreeSurface(picture);
}

TEST_F(Media, FuzzedPicturesAndFontsNeverCrashTheLoaders) {
  std::ifstream in(*dir_ / "fonts" / "menu.fnt", std::ios::binary);
  const std::string original((std::istreambuf_iterator<char>(in)), {});
  // A fixed seed makes every run read the same damaged files.
  std::mt19937 rng(7);
  const fs::path file = *dir_ / "fuzz.fnt";
  for (int round = 0; round < 300; ++round) {
    std::string bytes = original;
    // A third of the rounds also cut the file short at a random length.
    if (rng() % 3 == 0) bytes.resize(rng() % bytes.size());
    // One to eight bytes get random values, all within the first 80 bytes.
    const int flips = 1 + static_cast<int>(rng() % 8);
    for (int i = 0; i < flips && !bytes.empty(); ++i) {
      bytes[rng() % std::min<size_t>(bytes.size(), 80)] = static_cast<char>(rng());  // mostly the headers
    }
    std::ofstream(file, std::ios::binary) << bytes;
    CFont font;
    if (LoadFont(file.string(), font)) {
      int total = 0;
      for (const SDL_Rect& g : font.glyphs) total += g.w;
      // A font that loads must have glyph widths that together fit its picture's width.
      ASSERT_LE(total, font.surface->w);
      TextWidth(font, "fuzz");
    }
    // LoadSprite reads the same damaged bytes and answers null or a surface to free.
    if (SDL_Surface* s = LoadSprite(file.string())) SDL_FreeSurface(s);
  }
}

TEST_F(Media, AudioPlaysSilentlyWhenFilesOrDeviceAreMissing) {
  ASSERT_EQ(SDL_Init(0), 0);
  {
    Audio audio;
    ASSERT_TRUE(audio.Open()) << SDL_GetError();  // the dummy driver
    audio.Load(Folder());
    EXPECT_TRUE(audio.HasSound(Sound::Ping));
    EXPECT_FALSE(audio.HasMusic());  // no music file here
    audio.Play(Sound::Ping);
    audio.PlayMusic();
    audio.Close();
  }
  // Audio is shut down so that the next Open starts it again under the driver name set below.
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  {
    const std::string saved = getenv("SDL_AUDIODRIVER") ? getenv("SDL_AUDIODRIVER") : "";
    // An unknown driver name makes Open fail; the calls that follow must still return without a
    // device.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    Audio audio;
    EXPECT_FALSE(audio.Open());
    audio.Load(Folder());
    audio.Play(Sound::Ping);
    audio.PlayMusic();
    audio.HaltMusic();
    // Restores the earlier driver name, or "dummy" when none was set.
    setenv("SDL_AUDIODRIVER", saved.empty() ? "dummy" : saved.c_str(), 1);
  }
  SDL_Quit();
}

}  // namespace
}  // namespace plinkadex::test

namespace plinkadex::test {
namespace {

// The help text stands on black with the stars passing around it, names "p", and a notice
// (a save that failed) shows in one line at the top of menu and game alike.
TEST_F(Media, HelpTextStandsClearOfTheStarsAndANoticeShowsOnScreen) {
  Scene s(Folder());
  s.c.programState = psMenu;
  s.c.menuState = msHelp;
  s.c.stars = std::make_unique<CStars>(ParticleSprite::Star, *s.c.random);
  Renderer renderer(s.sprites, s.fonts);
  // Star pixels are found by the Star fixture colour.
  const int star = s.Colour(SpriteId::Star);
  int inText = 0, outside = 0;
  for (int frame = 0; frame < 60; ++frame) {
    s.c.stars->Update();
    renderer.DrawMenu(s.screen, s.c);
    for (int y = 0; y < 480; ++y) {
      for (int x = 80; x < 560; ++x) {
        // Rows 186 to 449 hold the help text; over 60 frames, no star pixel may land there, while
        // some must land outside.
        if (At(s.screen, x, y) != star) continue;
        (y >= 186 && y < 450 ? inText : outside) += 1;
      }
    }
  }
  EXPECT_EQ(inText, 0);
  EXPECT_GT(outside, 0);
  int pauseLine = 0;
  // Row 405 must carry text in the score font's colour, 202.
  for (int x = 80; x < 560; ++x) pauseLine += At(s.screen, x, 405) == 202;  // the score font's colour
  EXPECT_GT(pauseLine, 0);

  for (TProgramState state : {psMenu, psGame}) {
    s.c.programState = state;
    s.c.notice.clear();
    renderer.Draw(s.screen, s.c);
    int before = 0;
    for (int x = 80; x < 560; ++x) before += At(s.screen, x, 8) == 202;
    // Tell cuts the path down to its file name for the notice line at the top.
    s.c.Tell("cannot write \"/some/long/folder/highscores.dat\": No space left on device");
    EXPECT_EQ(s.c.notice, "cannot write \"highscores.dat\": No space left on device");
    // "cannot write \"" is 14 characters, so the host's report keeps the folder right after it.
    EXPECT_EQ(s.host.reports.back().find("/some/long/folder/"), 14u);  // stderr keeps the whole path
    renderer.Draw(s.screen, s.c);
    int text = 0;
    for (int x = 80; x < 560; ++x) text += At(s.screen, x, 8) == 202;
    // The notice adds score-coloured pixels on row 8 in the menu and in the game.
    EXPECT_GT(text, before) << state;
  }
}

}  // namespace
}  // namespace plinkadex::test
