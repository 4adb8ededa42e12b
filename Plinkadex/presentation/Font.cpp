/*
 * Loads a bitmap font whose top row marks where each glyph ends, and draws text with it.
 * ScanGlyphs turns the marker row into one rectangle per character code. DrawText and TextWidth
 * advance by the same widths, with 8 pixels per space.
 */
#include "Font.h"

#include "Sprites.h"

namespace plinkadex {

std::array<SDL_Rect, kGlyphCount> ScanGlyphs(const std::vector<uint32_t>& markerRow, int height) {
  std::array<SDL_Rect, kGlyphCount> glyphs;
  glyphs.fill(SDL_Rect{0, 0, 0, 0});
  int start = 0, width = 0, code = kFirstGlyph;
  const Uint16 glyphHeight = static_cast<Uint16>(height > 1 ? height - 1 : 0);
  // Stops at the end of the row or once every glyph is found; codes past the last marker keep an
  // empty rectangle.
  for (size_t c = 0; c < markerRow.size() && code <= kLastGlyph; ++c) {
    ++width;
    if (markerRow[c] != 0) {
      // Each glyph starts at the previous marker's column and below the marker row. With markers
      // at columns 5 and 12, the first two glyphs are x 0 width 6 and x 5 width 7.
      glyphs[static_cast<size_t>(code - kFirstGlyph)] =
          SDL_Rect{static_cast<Sint16>(start), 1, static_cast<Uint16>(width), glyphHeight};
      start = static_cast<int>(c);
      width = 0;
      ++code;
    }
  }
  return glyphs;
}

namespace {

uint32_t RawPixel(const SDL_Surface* s, int x, int y) {
  const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
  // Bytes are joined low byte first whatever the format, which serves because the value is only
  // tested against zero.
  switch (s->format->BytesPerPixel) {
    case 1: return p[0];
    case 2: return static_cast<uint32_t>(p[0] | (p[1] << 8));
    case 3: return static_cast<uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16));
    default: return static_cast<uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16)) | (static_cast<uint32_t>(p[3]) << 24);
  }
}

}  // namespace

bool LoadFont(const std::string& path, CFont& font) {
  SDL_Surface* s = LoadBmpFile(path);
  if (!s) return false;
  if (s->w < 1 || s->h < 1 || !s->pixels || s->pitch < s->w * s->format->BytesPerPixel) {
    SDL_FreeSurface(s);
    SDL_SetError("the font picture \"%s\" has no glyph rows", path.c_str());
    return false;
  }
  SDL_SetColorKey(s, SDL_SRCCOLORKEY, SDL_MapRGB(s->format, 0, 0, 0));
  std::vector<uint32_t> row(static_cast<size_t>(s->w));
  // If the lock fails, the row stays all zero and no glyph is found.
  if (SDL_LockSurface(s) == 0) {
    for (int c = 0; c < s->w; ++c) row[static_cast<size_t>(c)] = RawPixel(s, c, 0);
    SDL_UnlockSurface(s);
  }
  // The old surface is freed only once the new one has passed the checks.
  SDL_FreeSurface(font.surface);
  font.surface = s;
  font.glyphs = ScanGlyphs(row, s->h);
  return true;
}

void DrawText(SDL_Surface* screen, const CFont& font, int x, int y, const std::string& text) {
  // Text starts 80 pixels right of x, the same offset DrawBox adds.
  int pen = x + 80;
  for (unsigned char b : text) {
    if (b == ' ') {
      pen += 8;
    } else if (b >= kFirstGlyph && b <= kLastGlyph) {
      SDL_Rect src = font.Glyph(b);
      if (src.w > 0 && src.h > 0 && font.surface) {
        SDL_Rect dst{static_cast<Sint16>(pen), static_cast<Sint16>(y), 0, 0};
        SDL_BlitSurface(font.surface, &src, screen, &dst);
      }
      // Codes outside the glyph range neither draw nor advance, as in TextWidth.
      pen += font.Glyph(b).w;
    }
  }
}

int TextWidth(const CFont& font, const std::string& text) {
  int width = 0;
  for (unsigned char b : text) {
    if (b == ' ') {
      width += 8;
    } else if (b >= kFirstGlyph && b <= kLastGlyph) {
      width += font.Glyph(b).w;
    }
  }
  return width;
}

void DrawBox(SDL_Surface* screen, SDL_Surface* s, int column, int row, int rows, int columns) {
  if (!s) return;
  const int X = 20 * column + 80, Y = 20 * row, n = columns, m = rows;
  auto tile = [&](int sx, int sy, int x, int y) {
    SDL_Rect src{static_cast<Sint16>(sx), static_cast<Sint16>(sy), 20, 20};
    SDL_Rect dst{static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
    SDL_BlitSurface(s, &src, screen, &dst);
  };
  // Corners come from the picture's corner cells, edges from cells at 20 and 40, and the fill from
  // the cell at (20, 20).
  const int right = s->w - 20, bottom = s->h - 20;
  tile(0, 0, X, Y);
  tile(right, 0, X + 20 * (n - 1), Y);
  tile(right, bottom, X + 20 * (n - 1), Y + 20 * (m - 1));
  tile(0, bottom, X, Y + 20 * (m - 1));
  // With fewer than 3 columns or rows, the edges and fill are skipped and only the corners are
  // drawn.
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

}  // namespace plinkadex
