// Bitmap fonts: a BMP whose first row marks glyph boundaries, glyphs for codes 33..126 side
// by side below it, black transparent.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace plinkadex {

constexpr int kFirstGlyph = 33, kLastGlyph = 126, kGlyphCount = 94;

struct CFont {
  CFont() { glyphs.fill(SDL_Rect{0, 0, 0, 0}); }
  ~CFont() { SDL_FreeSurface(surface); }
  CFont(const CFont&) = delete;
  CFont& operator=(const CFont&) = delete;

  const SDL_Rect& Glyph(unsigned char code) const { return glyphs[code - kFirstGlyph]; }

  SDL_Surface* surface = nullptr;
  std::array<SDL_Rect, kGlyphCount> glyphs;  // all zero where the picture has no glyph
};

// Glyph rectangles from the marker row (raw pixel values of row 0) of a picture of the given
// height. The first glyph spans column 0 up to its marker; each later one starts at its left
// marker and ends before the next.
std::array<SDL_Rect, kGlyphCount> ScanGlyphs(const std::vector<uint32_t>& markerRow, int height);
// Reads a font; false (with SDL's message) when the picture cannot be loaded.
bool LoadFont(const std::string& path, CFont& font);
// Top-left at playfield (x, y); a space advances 8 pixels; bytes outside 32..126 are skipped.
void DrawText(SDL_Surface* screen, const CFont& font, int x, int y, const std::string& text);
int TextWidth(const CFont& font, const std::string& text);

// A framed box on the 20-pixel grid from a 3 x 3 tile picture, at column and row of the
// playfield grid (screen x = 20 * column + 80).
void DrawBox(SDL_Surface* screen, SDL_Surface* tiles, int column, int row, int rows, int columns);

}  // namespace plinkadex
