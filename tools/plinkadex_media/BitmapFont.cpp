#include "BitmapFont.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Palette.h"

namespace plinkmedia {
namespace {

constexpr int kFirst = 33, kLast = 126;

// One glyph drawn into its own cell; column 0 of the cell is the blank
// boundary column.
Canvas render_cell(const Typeface& face, const FontStyle& s, unsigned char code) {
  const GlyphBitmap g = (code == '0' && s.zero_face ? *s.zero_face : face).glyph(code, s.pixel_size);
  const int rows = s.height - 1;
  const bool outlined = s.outline.a > 0;
  const int pad = outlined ? 1 : 0;
  int width;
  int ink_x;
  if (s.fixed_advance > 0) {
    width = s.fixed_advance;
    ink_x = 1 + std::max(0, (width - 1 - g.width) / 2);
  } else {
    // Cells hug the ink: the blank boundary column is the letter gap, so the
    // text sets as tightly as a hand-drawn bitmap font. Narrow marks such as
    // '.' or '|' keep at least a third of the advance.
    const int advance = static_cast<int>(std::lround(g.advance));
    const int ink = g.width + 2 * pad + (s.shadow.a > 0 ? 1 : 0);
    width = 1 + std::max(ink, advance / 3);
    ink_x = 1 + pad + std::max(0, (width - 1 - ink) / 2);
  }
  const int ink_y = s.baseline - g.top;
  std::vector<float> cov(static_cast<std::size_t>(width) * rows, 0.0f);
  auto cover = [&](int x, int y) -> float {
    if (x < 0 || y < 0 || x >= width || y >= rows) return 0.0f;
    return cov[static_cast<std::size_t>(y) * width + x];
  };
  for (int y = 0; y < g.height; ++y)
    for (int x = 0; x < g.width; ++x) {
      const int cx = ink_x + x, cy = ink_y + y;
      if (cx >= 1 && cx < width && cy >= 0 && cy < rows)
        cov[static_cast<std::size_t>(cy) * width + cx] = g.cover[static_cast<std::size_t>(y) * g.width + x];
    }
  Canvas cell(width, rows);
  if (s.shadow.a > 0)
    for (int y = 0; y < rows; ++y)
      for (int x = 1; x < width; ++x) {
        const float c = outlined ? std::max({cover(x - 1, y - 1), cover(x - 2, y - 2), cover(x - 2, y - 1)})
                                 : cover(x - 1, y - 1);
        cell.blend(x, y, s.shadow, c);
      }
  if (outlined)
    for (int y = 0; y < rows; ++y)
      for (int x = 1; x < width; ++x) {
        float c = 0;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) c = std::max(c, cover(x + dx, y + dy) * ((dx && dy) ? 0.7f : 1.0f));
        cell.blend(x, y, s.outline, std::min(1.0f, c * 1.6f));
      }
  for (int y = 0; y < rows; ++y) {
    const Rgba paint = mix(s.top, s.bottom, static_cast<float>(y - (s.baseline - s.pixel_size * 3 / 4)) /
                                                 static_cast<float>(s.pixel_size * 3 / 4));
    for (int x = 1; x < width; ++x) cell.blend(x, y, paint, std::min(1.0f, cover(x, y) * 1.25f));
  }
  // The boundary column stays empty so neighbouring glyphs never bleed.
  for (int y = 0; y < rows; ++y) cell.at(0, y) = {};
  return cell;
}

}  // namespace

IndexedImage make_bitmap_font(const Typeface& face, const FontStyle& style) {
  std::vector<Canvas> cells;
  int total = 0;
  for (int code = kFirst; code <= kLast; ++code) {
    cells.push_back(render_cell(face, style, static_cast<unsigned char>(code)));
    total += cells.back().width();
  }
  // Every cell goes one column left of the running total: code 33 loses its
  // leading blank column (its boundary lies on its right), and each later
  // cell's blank column lands on its own marker.
  Canvas sheet(total, style.height);
  int x = -1;
  for (const Canvas& cell : cells) {
    for (int y = 0; y < cell.height(); ++y)
      for (int cx = 1; cx < cell.width(); ++cx) sheet.at(x + cx, y + 1) = cell.at(cx, y);
    x += cell.width();
  }
  IndexedImage img = quantize(sheet, Transparency::BlackKey);
  // Markers: m_1 = width(33) - 1, m_(k+1) = m_k + width(33 + k).
  std::fill(img.pixels.begin(), img.pixels.begin() + img.width, kBlack);
  const std::uint8_t mark = nearest_index(1.0f, 1.0f, 1.0f);
  int m = cells[0].width() - 1;
  img.pixels[static_cast<std::size_t>(m)] = mark;
  for (std::size_t i = 1; i < cells.size(); ++i) {
    m += cells[i].width();
    img.pixels[static_cast<std::size_t>(m)] = mark;
  }
  return img;
}

}  // namespace plinkmedia
