/*
 * Renders a PNG contact sheet of the generated media: six mock screens two across and three down,
 * a gallery of every sprite, samples of the three fonts and a thumbnail of each level. Sheet is an
 * RGB canvas with a clip rectangle that turns palette indices into colours. Screen places one
 * 640×480 screen on the sheet, with an 80-pixel margin either side of the 480-wide playfield. Font
 * pairs a font image with glyph rectangles read from its marker row. The sheet's height is found
 * by laying out the sprite gallery before anything is drawn.
 */
#include "Preview.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>

#include "Icons.h"
#include "Palette.h"
#include "Sprites.h"

namespace plinkmedia {

// Each nonzero pixel in row 0 closes the glyph for the next code, from 33 up to 126. The glyph's x
// is the previous marker's column (0 for the first), its width is the number of columns scanned
// since then including the closing marker, and its rows run from 1 to the bottom. Codes past the
// last marker keep all-zero rectangles.
std::array<GlyphRect, 94> read_font_glyphs(const IndexedImage& font) {
  std::array<GlyphRect, 94> glyphs{};
  int start = 0, width = 0, code = 33;
  for (int c = 0; c < font.width && code <= 126; ++c) {
    if (font.at(c, 0) != 0) {
      ++width;
      glyphs[static_cast<std::size_t>(code - 33)] = {start, 1, width, font.height - 1};
      start = c;
      width = 0;
      ++code;
    } else {
      ++width;
    }
  }
  return glyphs;
}

namespace {

// Selects which colour blit skips: magenta for sprites, black for font images, or nothing.
enum class Key { Magenta, Black, None };

// A canvas of w×h RGB bytes. put ignores pixels outside the clip rectangle, which starts out as
// the whole canvas.
class Sheet {
 public:
  Sheet(int w, int h) : w_(w), h_(h), rgb_(static_cast<std::size_t>(w) * h * 3, 0) { unclip(); }

  void clip(int x, int y, int w, int h) { cx0_ = x, cy0_ = y, cx1_ = x + w, cy1_ = y + h; }
  void unclip() { cx0_ = 0, cy0_ = 0, cx1_ = w_, cy1_ = h_; }

  void put(int x, int y, Rgb c) {
    if (x < cx0_ || y < cy0_ || x >= cx1_ || y >= cy1_) return;
    auto* p = &rgb_[(static_cast<std::size_t>(y) * w_ + x) * 3];
    p[0] = c.r, p[1] = c.g, p[2] = c.b;
  }
  void fill(int x, int y, int w, int h, Rgb c) {
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i) put(x + i, y + j, c);
  }
  // Draws a source rectangle; scale > 0 enlarges, scale < 0 shrinks by -scale.
  void blit(const IndexedImage& img, int sx, int sy, int sw, int sh, int x, int y, Key key, int scale = 1) {
    // Transparency is tested on the palette colour rather than the index, so any entry equal to
    // pure magenta or black is skipped. Scale -2 draws every second source pixel once, while scale
    // 2 turns each pixel into a 2×2 block. Source pixels outside the image are skipped.
    const Palette& pal = game_palette();
    const int step = scale < 0 ? -scale : 1, grow = scale > 0 ? scale : 1;
    for (int j = 0; j * step < sh; ++j)
      for (int i = 0; i * step < sw; ++i) {
        const int px = sx + i * step, py = sy + j * step;
        if (px < 0 || py < 0 || px >= img.width || py >= img.height) continue;
        const std::uint8_t v = img.at(px, py);
        if ((key == Key::Magenta && pal[v] == Rgb{255, 0, 255}) || (key == Key::Black && pal[v] == Rgb{0, 0, 0}))
          continue;
        for (int gy = 0; gy < grow; ++gy)
          for (int gx = 0; gx < grow; ++gx) put(x + i * grow + gx, y + j * grow + gy, pal[v]);
      }
  }
  // Draws the whole image at x, y, using the magenta key unless told otherwise.
  void blit(const IndexedImage& img, int x, int y, Key key = Key::Magenta, int scale = 1) {
    blit(img, 0, 0, img.width, img.height, x, y, key, scale);
  }

  std::vector<std::uint8_t> png() const { return encode_png(w_, h_, 3, rgb_); }

 private:
  int w_, h_;
  std::vector<std::uint8_t> rgb_;
  int cx0_ = 0, cy0_ = 0, cx1_ = 0, cy1_ = 0;
};

// image points into the MediaSet, which must outlive the Font.
struct Font {
  const IndexedImage* image;
  std::array<GlyphRect, 94> glyphs;
};

// Adds the glyph widths for codes 33 to 126 and 8 pixels for a space; other bytes add nothing.
// This matches how far draw_text moves at scale 1.
int text_width(const Font& f, const std::string& text) {
  int w = 0;
  for (unsigned char b : text) {
    if (b >= 33 && b <= 126) w += f.glyphs[b - 33].w;
    else if (b == 32) w += 8;
  }
  return w;
}

void draw_text(Sheet& s, const Font& f, int x, int y, const std::string& text, int scale = 1) {
  for (unsigned char b : text) {
    if (b >= 33 && b <= 126) {
      const GlyphRect& g = f.glyphs[b - 33];
      s.blit(*f.image, g.x, g.y, g.w, g.h, x, y, Key::Black, scale);
      x += g.w * scale;
    } else if (b == 32) {
      x += 8 * scale;
    }
  }
}

// One 640×480 screen on the sheet at ox_, oy_. draw and text take playfield coordinates and add
// the 80-pixel margin. draw_screen, draw_part and box take screen coordinates, and box adds the
// margin itself. Drawing belongs between begin and end so it stays inside the playfield.
class Screen {
 public:
  Screen(Sheet& sheet, int x, int y, std::map<std::string, const IndexedImage*>& sprites)
      : s_(sheet), ox_(x), oy_(y), sprites_(sprites) {}
  // Sprites are looked up under sprites/<name>.bmp; map::at throws for a name that was never
  // generated.
  const IndexedImage& sprite(const std::string& name) { return *sprites_.at("sprites/" + name + ".bmp"); }
  // Playfield coordinates.
  void draw(const std::string& name, int x, int y) { s_.blit(sprite(name), ox_ + 80 + x, oy_ + y); }
  void draw_screen(const std::string& name, int x, int y) { s_.blit(sprite(name), ox_ + x, oy_ + y); }
  void draw_part(const std::string& name, int sx, int sy, int w, int h, int x, int y) {
    s_.blit(sprite(name), sx, sy, w, h, ox_ + x, oy_ + y, Key::Magenta);
  }
  void text(const Font& f, int x, int y, const std::string& t) { draw_text(s_, f, ox_ + 80 + x, oy_ + y, t); }
  // Builds a frame of 20-pixel tiles, columns wide and rows high, at the given cell of the
  // playfield. The corners come from the sprite's four corner tiles, the edges from (20,0),
  // (20,40), (0,20) and (40,20), and the inside from (20,20). rows comes before columns in the
  // argument list.
  void box(const std::string& name, int column, int row, int rows, int columns) {
    const IndexedImage& img = sprite(name);
    const int X = 20 * column + 80, Y = 20 * row, n = columns, m = rows;
    const auto tile = [&](int sx, int sy, int x, int y) { draw_part(name, sx, sy, 20, 20, x, y); };
    tile(0, 0, X, Y);
    tile(img.width - 20, 0, X + 20 * (n - 1), Y);
    tile(img.width - 20, img.height - 20, X + 20 * (n - 1), Y + 20 * (m - 1));
    tile(0, img.height - 20, X, Y + 20 * (m - 1));
    for (int k = 1; k <= n - 2; ++k) {
      tile(20, 0, X + 20 * k, Y);
      tile(20, 40, X + 20 * k, Y + 20 * (m - 1));
    }
    for (int j = 1; j <= m - 2; ++j) {
      tile(0, 20, X, Y + 20 * j);
      tile(40, 20, X + 20 * (n - 1), Y + 20 * j);
      for (int k = 1; k <= n - 2; ++k) tile(20, 20, X + 20 * k, Y + 20 * j);
    }
  }
  // Clears the whole screen to black but clips drawing to screen x 80..560, the playfield, until
  // end.
  void begin() {
    s_.fill(ox_, oy_, 640, 480, {0, 0, 0});
    s_.clip(ox_ + 80, oy_, 480, 480);
  }
  void end() { s_.unclip(); }
  // Places 64 stars using a linear congruential generator, taking x and y from bit 8 upward modulo
  // 480. The same seed always gives the same field.
  void stars(int seed) {
    unsigned v = static_cast<unsigned>(seed);
    for (int i = 0; i < 64; ++i) {
      v = v * 1103515245u + 12345u;
      const int x = static_cast<int>((v >> 8) % 480);
      v = v * 1103515245u + 12345u;
      const int y = static_cast<int>((v >> 8) % 480);
      draw("star", x - 1, y - 1);
    }
  }

 private:
  Sheet& s_;
  int ox_, oy_;
  std::map<std::string, const IndexedImage*>& sprites_;
};

// Indexed by brick colour 1 to 8; every caller skips 0, which means no brick.
const char* const kBrickNames[] = {"", "gray", "blue", "green", "purple", "red", "yellow", "white", "cracked"};

// The playfield frame in screen coordinates: walls, the exit gate's beam at the
// top (animation offset `gate_offset`) and the bottom rail of `rail` sprites.
void draw_frame(Screen& sc, int gate_offset, const char* rail, int rail_offset) {
  // The side walls tile down from y 16 at x 80 and at the right edge 560. The top wall leaves x
  // 448..528 for the gate, which is drawn in 8-pixel cells taken gate_offset pixels into the beam
  // sprite.
  const IndexedImage& wv = sc.sprite("wall_v");
  const IndexedImage& wh = sc.sprite("wall_h");
  for (int y = 16; y < 480; y += wv.height) {
    sc.draw_screen("wall_v", 80, y);
    sc.draw_screen("wall_v", 560 - wv.width, y);
  }
  for (int x = 96; x < 448; x += wh.height) sc.draw_screen("wall_h", x, 0);
  for (int x = 448; x < 528; x += 8) sc.draw_part("beam_blue", gate_offset, 0, 8, 8, x, 4);
  for (int x = 528; x < 544; x += wh.height) sc.draw_screen("wall_h", x, 0);
  sc.draw_screen("wall_rt", 80, 0);
  sc.draw_screen("wall_rt", 544, 0);
  // The rail runs in 8-pixel cells along y 416 between the two beamers; rail_offset picks which 8
  // source columns are used.
  for (int x = 95; x < 536; x += 8) sc.draw_part(rail, rail_offset, 0, 8, 8, x, 416);
  sc.draw_screen("beamer_left", 96, 416);
  sc.draw_screen("beamer_right", 536, 416);
}

// Needs at least one level. Bricks are placed by their centres at x = 32c + 33 and y = 16r + 25,
// so the top-left brick's corner lands at 17, 17 on the playfield.
void game_screen(Screen& sc, const MediaSet& media, const Font& menu, const Font& score) {
  sc.begin();
  sc.draw("background", 0, 240);
  sc.stars(7);
  draw_frame(sc, 3, "beam_blue", 4);
  // Objects: the first level with a few bricks knocked out.
  const MapLayout& level = media.levels[0];
  for (int r = 0; r < kMapRows; ++r)
    for (int c = 0; c < kMapColumns; ++c) {
      int colour = level.colour[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
      // Row 5, columns 5 and 6 are left out, and row 4, columns 4 to 7, use the cracked sprite
      // (index 8). Gray bricks (1) also get the solid overlay.
      if (colour == 0 || (r == 5 && (c == 5 || c == 6))) continue;
      if (r == 4 && c >= 4 && c <= 7) colour = 8;
      const int x = 32 * c + 33, y = 16 * r + 25;
      sc.draw(kBrickNames[colour], x - 16, y - 8);
      if (colour == 1) sc.draw("solid", x - 16, y - 8);
      if (r == 3 && c == 9) sc.draw("mask", x - 16, y - 8);
    }
  sc.draw("floater", 300 - 12, 190 - 12);
  const int hw = kPaddleWidth / 2 + 2;
  sc.draw("paddle", 250 - hw, 412);
  sc.draw("ball", 190 - 8, 260 - 8);
  sc.draw("ball_fire", 330 - 8, 320 - 8);
  sc.draw("bonus", 90 - 16, 370 - 8);
  sc.draw("bonus_paddlelarge", 90 - 16, 370 - 8);
  for (int i = 0; i < 6; ++i) sc.draw("fall", 88, 334 + 6 * i);
  for (int i = 0; i < 8; ++i) sc.draw("spark", 180 + (i % 3) * 9 - 9, 110 + (i / 3) * 7);
  // Status strip.
  sc.draw("hud", 0, 432);
  // %8d right-aligns to eight characters, so with 8-pixel score digits the number's right edge
  // stays fixed.
  char digits[16];
  std::snprintf(digits, sizeof digits, "%8d", 12475);
  sc.text(score, 43, 447, digits);
  for (int i = 0; i < 13; ++i) sc.draw("energy_bar", 244 + 5 * i, 447);
  for (int k = 0; k < 3; ++k) sc.draw("life", 405 - 10 * k, 433);
  // The level box as it shows before the first ball.
  const std::string label = "newbie-1", name = level.title;
  const int wl = text_width(menu, label), wt = text_width(menu, name);
  // The box is measured in 20-pixel cells: n is the wider text's cell count rounded up to even,
  // plus two cells on each side, centred in the playfield's 24 cells. A 100-pixel title gives n =
  // 6, column 7 and 10 cells, which span cells 7 to 16.
  int n = std::max(wl, wt) / 20;
  if (n % 2) ++n;
  sc.box("message", (24 - n) / 2 - 2, 12, 5, n + 4);
  // Each line is centred by its width on the 480-pixel playfield.
  sc.text(menu, (480 - wl) / 2, 259, label);
  sc.text(menu, (480 - wt) / 2, 299, name);
  sc.end();
}

void menu_screen(Screen& sc, const Font& menu, const Font& dark) {
  sc.begin();
  sc.stars(11);
  sc.draw("plinkadex", 40, 48);
  sc.box("menu", 6, 2 * 1 + 10, 2, 12);
  sc.text(dark, 200, 208, "continue");
  sc.text(menu, 196, 248, "new game");
  sc.text(menu, 205, 288, "options");
  sc.text(menu, 219, 328, "help");
  sc.text(menu, 204, 368, "credits");
  sc.text(menu, 219, 408, "exit");
  sc.end();
}

void help_screen(Screen& sc, const Font& score) {
  sc.begin();
  sc.stars(5);
  sc.draw("plinkadex", 40, 48);
  sc.text(score, 80, 192, "Left/right cursor keys or mouse move paddle");
  sc.text(score, 80, 208, "Spacebar or left mouse button release ball");
  const char* left[6][2] = {{"ball", "extra ball"},          {"normal", "reset powers"},
                            {"paddlelarge", "large paddle"}, {"paddlesmall", "small paddle"},
                            {"fire", "fire ball"},           {"reverse", "reverse paddle"}};
  const char* right[6][2] = {{"magnet", "magnet (sticky ball)"}, {"question", "mystery powerup"},
                             {"speedup", "speed up ball"},       {"speeddown", "slow down ball"},
                             {"life", "extra life"},             {"paddlespeed", "slow down paddle"}};
  for (int i = 0; i < 6; ++i) {
    const int y = 240 + 16 * i;
    sc.draw("bonus", 80, y);
    sc.draw(std::string("bonus_") + left[i][0], 80, y);
    sc.text(score, 116, y, left[i][1]);
    sc.draw("bonus", 240, y);
    sc.draw(std::string("bonus_") + right[i][0], 240, y);
    sc.text(score, 276, y, right[i][1]);
  }
  sc.draw("floater", 90, 352);
  sc.text(score, 116, 352, "bubble (bounces ball)");
  sc.text(score, 80, 384, "You lose powerups when energy bar is depleted");
  sc.text(score, 80, 416, "Escape enters/exits menu");
  sc.text(score, 80, 432, "Pressing N advances map but resets score");
  sc.end();
}

void options_screen(Screen& sc, const Font& menu) {
  sc.begin();
  sc.stars(3);
  sc.box("menu", 6, 2 * 2 + 8, 2, 12);
  const char* labels[6] = {"fullscreen", "music", "sound", "background", "stars", "explosions"};
  for (int i = 0; i < 6; ++i) {
    sc.text(menu, 136, 168 + 40 * i, labels[i]);
    // Only fullscreen is shown unchecked.
    sc.draw(i == 0 ? "check_off" : "check_on", 328, 168 + 40 * i + 4);
  }
  sc.end();
}

void intro_screen(Screen& sc, const Font& score) {
  sc.begin();
  const IndexedImage& logo = sc.sprite("logo");
  sc.draw("logo", (480 - logo.width) / 2, (480 - logo.height) / 2);
  sc.text(score, 200, 320, "PRESENTS");
  sc.end();
}

// A later level in play: magnet paddle with its field lines, a fire ball,
// floaters and the "get ready" box.
void later_level_screen(Screen& sc, const MediaSet& media, const Font& menu, const Font& score) {
  // Needs at least 28 levels. This screen shows index 27 with every brick present.
  sc.begin();
  sc.draw("background", 0, 240);
  sc.stars(23);
  draw_frame(sc, 9, "beam_green", 6);
  const MapLayout& level = media.levels[27];
  for (int r = 0; r < kMapRows; ++r)
    for (int c = 0; c < kMapColumns; ++c) {
      const int colour = level.colour[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
      if (colour == 0) continue;
      const int x = 32 * c + 33, y = 16 * r + 25;
      sc.draw(kBrickNames[colour], x - 16, y - 8);
      if (colour == 1) sc.draw("solid", x - 16, y - 8);
    }
  sc.draw("floater", 410 - 12, 60 - 12);
  sc.draw("floater", 150 - 12, 330 - 12);
  const int hw = kPaddleLargeWidth / 2 + 2;
  sc.draw("paddle_large", 240 - hw, 412);
  // draw_screen takes screen coordinates, so the 80-pixel margin is added here by hand to line the
  // magnet up with the paddle.
  sc.draw_screen("paddle_large_magnet", 240 + 80 - hw + 2, 420 - 24 + 9);
  sc.draw("ball", 240 - 8, 404 - 8);
  sc.draw("ball_fire", 300 - 8, 250 - 8);
  for (int i = 0; i < 8; ++i) sc.draw("zapp", 380 + (i % 3) * 10, 300 + (i / 3) * 8);
  sc.draw("hud", 0, 432);
  char digits[16];
  std::snprintf(digits, sizeof digits, "%8d", 1048575);
  sc.text(score, 43, 447, digits);
  for (int i = 0; i < 20; ++i) sc.draw("energy_bar", 244 + 5 * i, 447);
  for (int k = 0; k < 5; ++k) sc.draw("life", 405 - 10 * k, 433);
  sc.box("message", 8, 14, 3, 8);
  sc.text(menu, 198, 299, "get ready");
  sc.end();
}

// A 240×160 tile with bricks shrunk to half size on a 16×8 grid, offset by 8, 4. A white square
// with a dark centre marks cells whose bonus is nonzero.
void level_thumbnail(Sheet& s, std::map<std::string, const IndexedImage*>& sprites, const MapLayout& level, int x,
                     int y) {
  s.fill(x, y, 240, 160, {8, 10, 24});
  for (int r = 0; r < kMapRows; ++r)
    for (int c = 0; c < kMapColumns; ++c) {
      const int colour = level.colour[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
      if (colour == 0) continue;
      const int bx = x + 8 + 16 * c, by = y + 4 + 8 * r;
      s.blit(*sprites.at(std::string("sprites/") + kBrickNames[colour] + ".bmp"), bx, by, Key::Magenta, -2);
      if (colour == 1) s.blit(*sprites.at("sprites/solid.bmp"), bx, by, Key::Magenta, -2);
      if (level.bonus[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] != 0) {
        s.fill(bx + 6, by + 2, 4, 4, {255, 255, 255});
        s.fill(bx + 7, by + 3, 2, 2, {20, 20, 20});
      }
    }
}

}  // namespace

// Needs fonts in the order menu, menudark, score. The sprite map holds pointers into media, so
// media must stay alive until the PNG is returned.
std::vector<std::uint8_t> render_contact_sheet(const MediaSet& media) {
  std::map<std::string, const IndexedImage*> sprites;
  for (const NamedImage& s : media.sprites) sprites[s.path] = &s.image;
  const Font menu{&media.fonts[0].image, read_font_glyphs(media.fonts[0].image)};
  const Font dark{&media.fonts[1].image, read_font_glyphs(media.fonts[1].image)};
  const Font score{&media.fonts[2].image, read_font_glyphs(media.fonts[2].image)};

  // Two 640-wide screens with 16-pixel gaps outside and between make 1328 pixels. Three rows of
  // screens take 3 × 480 + 2 × 16 = 1472.
  const int width = 2 * 640 + 3 * 16;
  int y = 16;
  const int screens_h = 3 * 480 + 2 * 16;
  // Sprite gallery height is worked out by laying it out once without drawing.
  const int gallery_top = y + screens_h + 24;
  int gx = 16, gy = gallery_top + 16, row_h = 0;
  std::vector<std::pair<const NamedImage*, std::pair<int, int>>> placed;
  for (const NamedImage& s : media.sprites) {
    // Sprites wider than 200 pixels stay at full size and the rest are doubled. Each entry is as
    // wide as the larger of its image and its caption at 8 pixels a character, so sprites/ball.bmp
    // gets 32 pixels for "ball".
    const int scale = s.image.width > 200 ? 1 : 2;
    const int w = s.image.width * scale, h = s.image.height * scale + 18;
    // A new row starts when the next entry would pass the right margin; rows are spaced by their
    // tallest entry plus 12.
    if (gx + std::max(w, 80) > width - 16) {
      gx = 16;
      gy += row_h + 12;
      row_h = 0;
    }
    placed.push_back({&s, {gx, gy}});
    gx += std::max(w, 8 * static_cast<int>(s.path.size() - 12)) + 16;
    row_h = std::max(row_h, h);
  }
  const int fonts_top = gy + row_h + 24;
  const int levels_top = fonts_top + 3 * 60 + 24;
  // Eight rows of five thumbnails, 184 pixels apart, make room for 40 levels.
  const int height = levels_top + 8 * (160 + 24) + 16;

  Sheet s(width, height);
  s.fill(0, 0, width, height, {28, 30, 40});
  // Screens sit two across at x 16 and 672, with rows 496 apart.
  Screen game(s, 16, y, sprites), menu_sc(s, 16 + 640 + 16, y, sprites);
  game_screen(game, media, menu, score);
  menu_screen(menu_sc, menu, dark);
  Screen help(s, 16, y + 480 + 16, sprites), options(s, 16 + 640 + 16, y + 480 + 16, sprites);
  help_screen(help, score);
  options_screen(options, menu);
  Screen intro(s, 16, y + 2 * (480 + 16), sprites), later(s, 16 + 640 + 16, y + 2 * (480 + 16), sprites);
  intro_screen(intro, score);
  later_level_screen(later, media, menu, score);

  draw_text(s, score, 16, gallery_top, "SPRITES (twice size; magenta shown as background)");
  for (const auto& [img, pos] : placed) {
    const int scale = img->image.width > 200 ? 1 : 2;
    // A purple frame 2 pixels larger on each side shows the sprite's extent, and the magenta key
    // lets it show through.
    s.fill(pos.first - 2, pos.second - 2, img->image.width * scale + 4, img->image.height * scale + 4, {60, 20, 60});
    s.blit(img->image, pos.first, pos.second, Key::Magenta, scale);
    // substr(8, size - 12) strips the sprites/ prefix and the .bmp suffix.
    draw_text(s, score, pos.first, pos.second + img->image.height * scale + 4, img->path.substr(8, img->path.size() - 12));
  }

  draw_text(s, score, 16, fonts_top, "FONTS");
  const std::string sample = "!\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~";
  draw_text(s, menu, 16, fonts_top + 20, sample);
  draw_text(s, dark, 16, fonts_top + 48, sample);
  draw_text(s, score, 16, fonts_top + 78, sample);
  draw_text(s, score, 16, fonts_top + 96, "   12475    98765 (each digit 8 pixels: %8d lines up)");

  draw_text(s, score, 16, levels_top - 20, "LEVELS (white dot: stored bonus)");
  for (std::size_t i = 0; i < media.levels.size(); ++i) {
    // Five thumbnails per row at 264-pixel steps; a new row starts every five levels.
    const int x = 16 + static_cast<int>(i % 5) * 264, ly = levels_top + static_cast<int>(i / 5) * 184;
    level_thumbnail(s, sprites, media.levels[i], x, ly);
    char caption[80];
    std::string title = media.levels[i].title;
    // Titles longer than 26 characters are cut to 24 followed by "..".
    if (title.size() > 26) title = title.substr(0, 24) + "..";
    // The level number is 1-based and padded to two characters.
    std::snprintf(caption, sizeof caption, "%2zu %s", i + 1, title.c_str());
    draw_text(s, score, x, ly + 162, caption);
  }
  return s.png();
}

}  // namespace plinkmedia
