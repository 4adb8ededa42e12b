// The ".fnt" bitmap fonts: one picture with the glyphs for codes 33..126 side
// by side. Row 0 is the marker row: a non-zero pixel in column m_k marks a
// glyph boundary. Code 33 spans columns 0..m_1, code 33 + k spans m_k up to
// m_(k+1) - 1. Every marker column is left blank below row 0, so it serves as
// the letter gap. Black is transparent.
#pragma once
#include <string>

#include "Canvas.h"
#include "IndexedImage.h"
#include "Typeface.h"

namespace plinkmedia {

struct FontStyle {
  int pixel_size = 16;
  int height = 25;        // picture height including the marker row
  int baseline = 18;      // baseline row within the glyph rows
  int fixed_advance = 0;  // 0: proportional; otherwise the cell width per glyph
  Rgba top, bottom;       // fill gradient over the glyph rows
  Rgba outline;           // alpha 0 for none
  Rgba shadow;            // 1 pixel down-right; alpha 0 for none
  // Face for the digit zero, when the main face's zero would be misread (a dotted zero
  // reads as an eight at small sizes); nullptr for the main face.
  const Typeface* zero_face = nullptr;
};

IndexedImage make_bitmap_font(const Typeface& face, const FontStyle& style);

}  // namespace plinkmedia
