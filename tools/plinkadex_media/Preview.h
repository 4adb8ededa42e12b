// The contact sheet: a mock game screen and menu built from the real sprites
// and fonts, every sprite at twice its size, the three fonts, and a thumbnail
// of every level. Written as PNG.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "IndexedImage.h"
#include "Media.h"

namespace plinkmedia {

struct GlyphRect {
  int x = 0, y = 0, w = 0, h = 0;
};

// Glyph rectangles for codes 33..126 by the marker-row rule the game uses.
std::array<GlyphRect, 94> read_font_glyphs(const IndexedImage& font);

std::vector<std::uint8_t> render_contact_sheet(const MediaSet& media);

}  // namespace plinkmedia
