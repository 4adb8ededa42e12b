/*
 * Draws UTF-8 text into an Image with FreeType faces that fontconfig finds. The Font constructor
 * turns a family name into a font file and refuses a substitute family, so a missing font stops
 * the run early. measure adds up kerned glyph advances. draw renders the line into a coverage mask
 * and then paints glow, shadow, outline and a vertical gradient fill, in that order, so each later
 * layer covers the earlier ones. Both measure and draw set the pixel size on the one shared face
 * before using it.
 */
#include "Text.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace blixmedia {

namespace {

// The lead byte sets the number of continuation bytes, and each one adds its low six bits without
// checking. For example C5 BD gives (0x05 << 6) | 0x3D = 0x17D. A stray byte from 0x80 to 0xBF
// passes through as its own value, and a sequence cut off at the end keeps its partial bits.
std::vector<uint32_t> decodeUtf8(const std::string& s) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < s.size();) {
    auto c = static_cast<unsigned char>(s[i]);
    uint32_t cp = c;
    int extra = 0;
    if (c >= 0xF0) { cp = c & 0x07; extra = 3; }
    else if (c >= 0xE0) { cp = c & 0x0F; extra = 2; }
    else if (c >= 0xC0) { cp = c & 0x1F; extra = 1; }
    ++i;
    for (int k = 0; k < extra && i < s.size(); ++k, ++i) cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
    out.push_back(cp);
  }
  return out;
}

// Coverage mask of one line of text, with the pen origin at (originX, baseline).
struct Mask {
  // The coverage values are stored row by row, w × h of them, from 0 to 1. get returns 0 outside
  // the mask, so dilate and blur can read past the edges without bounds checks.
  int w = 0, h = 0;
  float originX = 0, baseline = 0;
  std::vector<float> a;
  float get(int x, int y) const { return x < 0 || y < 0 || x >= w || y >= h ? 0.0f : a[static_cast<size_t>(y) * w + x]; }
};

}  // namespace

// Owns the FreeType library and face. The destructor frees the face before the library that
// created it.
struct Font::Impl {
  FT_Library lib = nullptr;
  FT_Face face = nullptr;
  ~Impl() {
    if (face) FT_Done_Face(face);
    if (lib) FT_Done_FreeType(lib);
  }
};

namespace {

// The file of the best match for a family, from a configuration of our own.
std::string findFontFile(const std::string& family, bool bold, std::string& foundFamily) {
  // Builds a fresh configuration on every call and destroys it at the end.
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) throw std::runtime_error("fontconfig cannot load its configuration");
  FcPattern* pat = FcPatternCreate();
  FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pat, FC_SLANT, FC_SLANT_ROMAN);
  FcPatternAddInteger(pat, FC_WIDTH, FC_WIDTH_NORMAL);
  FcConfigSubstitute(config, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result;
  // FcFontMatch returns the closest font, not an exact one. That is why the family name of the
  // match is also returned.
  FcPattern* match = FcFontMatch(config, pat, &result);
  FcPatternDestroy(pat);
  std::string file;
  if (match) {
    FcChar8* fam = nullptr;
    FcChar8* path = nullptr;
    FcPatternGetString(match, FC_FAMILY, 0, &fam);
    FcPatternGetString(match, FC_FILE, 0, &path);
    foundFamily = fam ? reinterpret_cast<char*>(fam) : "";
    file = path ? reinterpret_cast<char*>(path) : "";
    FcPatternDestroy(match);
  }
  FcConfigDestroy(config);
  if (file.empty()) throw std::runtime_error("fontconfig found no font for " + family);
  return file;
}

}  // namespace

// If FreeType fails here, impl_ still frees whatever was already created, because ~Impl checks
// each handle for null.
Font::Font(const std::string& family, bool bold) : impl_(std::make_unique<Impl>()) {
  std::string foundFamily;
  file_ = findFontFile(family, bold, foundFamily);
  if (foundFamily != family)
    throw std::runtime_error("font family " + family + " is not installed (fontconfig offered " + foundFamily + ")");
  if (FT_Init_FreeType(&impl_->lib) || FT_New_Face(impl_->lib, file_.c_str(), 0, &impl_->face))
    throw std::runtime_error("FreeType cannot open " + file_);
}

Font::~Font() = default;

float Font::measure(const std::string& utf8, float size) const {
  FT_Face f = impl_->face;
  // FreeType gets whole pixel sizes, and lround rounds halves away from zero. So 15.5 becomes 16,
  // and 15.0 and 14.5 both become 15, which means fit's half-point steps change the width only
  // every other step.
  FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(std::lround(size)));
  float pen = 0;
  FT_UInt prev = 0;
  for (uint32_t cp : decodeUtf8(utf8)) {
    FT_UInt gi = FT_Get_Char_Index(f, cp);
    // Kerning applies only between two found glyphs. A missing glyph (index 0) leaves prev
    // unchanged for the next kerning check.
    if (prev && gi && FT_HAS_KERNING(f)) {
      FT_Vector k;
      FT_Get_Kerning(f, prev, gi, FT_KERNING_DEFAULT, &k);
      pen += k.x / 64.0f;
    }
    if (FT_Load_Glyph(f, gi, FT_LOAD_DEFAULT)) continue;
    // FreeType advances are 26.6 fixed point, so dividing by 64 gives pixels.
    pen += f->glyph->advance.x / 64.0f;
    prev = gi;
  }
  return pen;
}

float Font::draw(Image& img, const std::string& utf8, float x, float y, const TextStyle& st, Align align) const {
  FT_Face f = impl_->face;
  float advance = measure(utf8, st.size);
  if (align == Align::Centre) x -= advance / 2;
  if (align == Align::Right) x -= advance;
  FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(std::lround(st.size)));

  // The padding covers the farthest reach of any active effect, plus 2, so the layers are not
  // clipped at the mask edge. Example: titleStyle(62) gives outline 2.8 + 2 = 4.8, glow 10.3 and
  // shadow 2.2 + 3.1 + 3.1 = 8.4, so ceil(10.3) + 2 = 13.
  int pad = static_cast<int>(std::ceil(std::max({st.outlineWidth + 2, st.glow.a > 0 ? st.glowSpread : 0.0f,
                                                 st.shadow.a > 0 ? std::fabs(st.shadowDx) + std::fabs(st.shadowDy) + st.shadowSoft : 0.0f}))) + 2;
  float ascent = f->size->metrics.ascender / 64.0f, descent = -f->size->metrics.descender / 64.0f;
  Mask m;
  m.w = static_cast<int>(std::ceil(advance)) + 2 * pad + 4;
  m.h = static_cast<int>(std::ceil(ascent + descent)) + 2 * pad;
  m.originX = static_cast<float>(pad);
  m.baseline = pad + ascent;
  m.a.assign(static_cast<size_t>(m.w) * m.h, 0.0f);

  float pen = m.originX;
  FT_UInt prev = 0;
  for (uint32_t cp : decodeUtf8(utf8)) {
    FT_UInt gi = FT_Get_Char_Index(f, cp);
    if (prev && gi && FT_HAS_KERNING(f)) {
      FT_Vector k;
      FT_Get_Kerning(f, prev, gi, FT_KERNING_DEFAULT, &k);
      pen += k.x / 64.0f;
    }
    if (FT_Load_Glyph(f, gi, FT_LOAD_DEFAULT) || FT_Render_Glyph(f->glyph, FT_RENDER_MODE_NORMAL)) continue;
    const FT_Bitmap& bm = f->glyph->bitmap;
    // Each glyph bitmap is placed by its bearing against the rounded pen. Where glyphs overlap,
    // the larger coverage wins.
    int gx = static_cast<int>(std::lround(pen)) + f->glyph->bitmap_left;
    int gy = static_cast<int>(std::lround(m.baseline)) - f->glyph->bitmap_top;
    for (unsigned r = 0; r < bm.rows; ++r)
      for (unsigned c = 0; c < bm.width; ++c) {
        int mx = gx + static_cast<int>(c), my = gy + static_cast<int>(r);
        if (mx < 0 || my < 0 || mx >= m.w || my >= m.h) continue;
        float& dst = m.a[static_cast<size_t>(my) * m.w + mx];
        dst = std::max(dst, bm.buffer[r * bm.pitch + c] / 255.0f);
      }
    pen += f->glyph->advance.x / 64.0f;
    prev = gi;
  }

  // Distance-ish field by dilation: for outline, glow and shadow.
  auto dilate = [&](float radius) {
    // For each pixel, takes the largest neighbour coverage scaled by a falloff that reaches zero
    // at radius + 1. The row loop stops early once full coverage is found.
    Mask d = m;
    int r = static_cast<int>(std::ceil(radius));
    for (int yy = 0; yy < m.h; ++yy)
      for (int xx = 0; xx < m.w; ++xx) {
        float best = 0;
        for (int j = -r; j <= r && best < 1; ++j)
          for (int i = -r; i <= r; ++i) {
            float dist = std::sqrt(static_cast<float>(i * i + j * j));
            if (dist > radius + 1) continue;
            float v = m.get(xx + i, yy + j) * clamp01(radius + 1 - dist);
            best = std::max(best, v);
          }
        d.a[static_cast<size_t>(yy) * m.w + xx] = best;
      }
    return d;
  };
  auto blur = [&](const Mask& src, float radius) {
    Mask d = src;
    // The weights are Gaussian-like and normalised by their sum. The kernel reaches at least one
    // pixel even for a zero radius.
    int r = std::max(1, static_cast<int>(std::ceil(radius)));
    for (int yy = 0; yy < src.h; ++yy)
      for (int xx = 0; xx < src.w; ++xx) {
        float sum = 0, n = 0;
        for (int j = -r; j <= r; ++j)
          for (int i = -r; i <= r; ++i) {
            float wgt = std::exp(-static_cast<float>(i * i + j * j) / (radius * radius));
            sum += src.get(xx + i, yy + j) * wgt;
            n += wgt;
          }
        d.a[static_cast<size_t>(yy) * src.w + xx] = sum / n;
      }
    return d;
  };

  // Places the mask so that its pen origin falls on (x, y), the left end of the baseline.
  int ox = static_cast<int>(std::lround(x - m.originX)), oy = static_cast<int>(std::lround(y - m.baseline));
  // When an outline is drawn, the shadow is blurred from this widened shape, so the shadow also
  // falls under the outline.
  Mask body = st.outline.a > 0 && st.outlineWidth > 0 ? dilate(st.outlineWidth) : m;
  if (st.glow.a > 0) {
    // The glow is the glyphs widened by a third of the spread and then blurred by half of it.
    Mask g = blur(dilate(st.glowSpread / 3), st.glowSpread / 2);
    for (int yy = 0; yy < m.h; ++yy)
      for (int xx = 0; xx < m.w; ++xx) img.blend(ox + xx, oy + yy, st.glow, g.get(xx, yy));
  }
  if (st.shadow.a > 0) {
    Mask s = blur(body, st.shadowSoft);
    int sdx = static_cast<int>(std::lround(st.shadowDx)), sdy = static_cast<int>(std::lround(st.shadowDy));
    for (int yy = 0; yy < m.h; ++yy)
      for (int xx = 0; xx < m.w; ++xx) img.blend(ox + xx + sdx, oy + yy + sdy, st.shadow, s.get(xx, yy));
  }
  if (st.outline.a > 0 && st.outlineWidth > 0)
    for (int yy = 0; yy < m.h; ++yy)
      for (int xx = 0; xx < m.w; ++xx) img.blend(ox + xx, oy + yy, st.outline, body.get(xx, yy));
  // The gradient runs from three quarters of the ascent above the baseline down to the baseline.
  // Pixels above that span get top, and descenders get bottom.
  float top = m.baseline - ascent * 0.75f;
  for (int yy = 0; yy < m.h; ++yy) {
    float t = clamp01((yy - top) / std::max(1.0f, m.baseline - top));
    Color c = mix(st.top, st.bottom, t);
    for (int xx = 0; xx < m.w; ++xx) img.blend(ox + xx, oy + yy, c, m.get(xx, yy));
  }
  // Returns the unpadded advance width in pixels, from measure at the rounded size.
  return advance;
}

}  // namespace blixmedia
