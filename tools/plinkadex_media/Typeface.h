// A system font opened through fontconfig and drawn with FreeType: lettering
// for the bitmap fonts, the title, the logo and the HUD labels.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Canvas.h"

namespace plinkmedia {

struct GlyphBitmap {
  int width = 0, height = 0;
  int left = 0, top = 0;     // ink offset from the pen position and baseline
  float advance = 0;         // pen advance in pixels
  std::vector<float> cover;  // width * height coverage, 0..1
};

class Typeface {
 public:
  // pattern is a fontconfig name such as "DejaVu Sans:bold". Throws
  // std::runtime_error naming the pattern when no font file can be opened.
  explicit Typeface(const std::string& pattern);
  ~Typeface();
  Typeface(const Typeface&) = delete;
  Typeface& operator=(const Typeface&) = delete;

  const std::string& file() const { return file_; }
  GlyphBitmap glyph(unsigned char code, int pixel_size) const;
  float text_width(const std::string& text, int pixel_size) const;
  // Draws text with its pen starting at x on the baseline y; returns the width.
  float draw(Canvas& canvas, const std::string& text, int pixel_size, float x, float baseline, const Paint& paint) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string file_;
};

}  // namespace plinkmedia
