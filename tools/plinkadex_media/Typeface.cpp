/*
 * Finds a font file through fontconfig, opens it as a FreeType face and renders single characters
 * into coverage bitmaps, which text_width sums by advance and draw blends onto a Canvas. Impl
 * keeps the library and face alive for the object's lifetime. Every glyph call sets the pixel size
 * and renders afresh, so nothing is cached between characters.
 */
#include "Typeface.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <stdexcept>

namespace plinkmedia {

struct Typeface::Impl {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
};

namespace {

// Returns the path of fontconfig's best match for pattern and throws when no match yields a file
// path; the config is built and destroyed on each call.
std::string find_font_file(const std::string& pattern) {
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) throw std::runtime_error("fontconfig could not be initialised");
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
  std::string file;
  if (pat) {
    FcConfigSubstitute(config, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(config, pat, &result)) {
      FcChar8* path = nullptr;
      if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
        file = reinterpret_cast<const char*>(path);
      FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
  }
  FcConfigDestroy(config);
  if (file.empty()) throw std::runtime_error("no font matches \"" + pattern + "\"");
  return file;
}

}  // namespace

Typeface::Typeface(const std::string& pattern) : impl_(std::make_unique<Impl>()) {
  file_ = find_font_file(pattern);
  if (FT_Init_FreeType(&impl_->library) != 0) throw std::runtime_error("FreeType could not be initialised");
  if (FT_New_Face(impl_->library, file_.c_str(), 0, &impl_->face) != 0) {
    // A throwing constructor skips the destructor, so the library is released here.
    FT_Done_FreeType(impl_->library);
    impl_->library = nullptr;
    throw std::runtime_error("cannot open font file " + file_ + " for \"" + pattern + "\"");
  }
}

Typeface::~Typeface() {
  if (impl_->face) FT_Done_Face(impl_->face);
  if (impl_->library) FT_Done_FreeType(impl_->library);
}

GlyphBitmap Typeface::glyph(unsigned char code, int pixel_size) const {
  GlyphBitmap g;
  FT_Face face = impl_->face;
  // On failure the glyph stays empty with zero advance, so the character adds no width and draws
  // nothing.
  if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixel_size)) != 0) return g;
  if (FT_Load_Char(face, code, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) return g;
  const FT_GlyphSlot slot = face->glyph;
  const FT_Bitmap& bm = slot->bitmap;
  g.width = static_cast<int>(bm.width);
  g.height = static_cast<int>(bm.rows);
  g.left = slot->bitmap_left;
  g.top = slot->bitmap_top;
  // FreeType advances are 26.6 fixed point, so an advance of 640 becomes 10 pixels.
  g.advance = static_cast<float>(slot->advance.x) / 64.0f;
  g.cover.resize(static_cast<std::size_t>(g.width) * g.height);
  for (int y = 0; y < g.height; ++y)
    for (int x = 0; x < g.width; ++x)
      g.cover[static_cast<std::size_t>(y) * g.width + x] = bm.buffer[y * bm.pitch + x] / 255.0f;
  return g;
}

float Typeface::text_width(const std::string& text, int pixel_size) const {
  float w = 0;
  for (unsigned char c : text) w += glyph(c, pixel_size).advance;
  return w;
}

float Typeface::draw(Canvas& canvas, const std::string& text, int pixel_size, float x, float baseline,
                     const Paint& paint) const {
  float pen = x;
  for (unsigned char c : text) {
    const GlyphBitmap g = glyph(c, pixel_size);
    const int ox = static_cast<int>(std::lround(pen)) + g.left;
    // Image y grows downward, so the ink's top row sits top pixels above the rounded baseline.
    const int oy = static_cast<int>(std::lround(baseline)) - g.top;
    for (int y = 0; y < g.height; ++y)
      for (int gx = 0; gx < g.width; ++gx) {
        const float cov = g.cover[static_cast<std::size_t>(y) * g.width + gx];
        if (cov > 0) canvas.blend(ox + gx, oy + y, paint(ox + gx + 0.5f, oy + y + 0.5f), cov);
      }
    pen += g.advance;
  }
  // The sum of advances, which matches text_width for the same text and size.
  return pen - x;
}

}  // namespace plinkmedia
