/*
 * Turns a float canvas into palette indices and writes those indices as an 8-bit BMP. quantize
 * picks each pixel's nearest palette entry through nearest_index, or the transparent key for
 * mostly empty pixels. encode_bmp writes the headers, the palette from game_palette and the pixel
 * rows. put16 and put32 append values least significant byte first, as BMP headers require.
 */
#include "IndexedImage.h"

#include "Palette.h"

namespace plinkmedia {
namespace {

void put16(std::vector<std::uint8_t>& out, unsigned v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xff));
  out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xff));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xff));
}

}  // namespace

IndexedImage quantize(const Canvas& canvas, Transparency key, bool dither) {
  // Each entry becomes (v/16 - 0.47) * 0.05, an offset of about -0.024 to +0.023 added to all
  // three channels alike.
  static const float bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  IndexedImage img;
  img.width = canvas.width();
  img.height = canvas.height();
  img.pixels.resize(static_cast<std::size_t>(img.width) * img.height);
  for (int y = 0; y < img.height; ++y) {
    for (int x = 0; x < img.width; ++x) {
      const Rgba& c = canvas.at(x, y);
      std::uint8_t index;
      if (c.a < 0.5f) {
        index = key == Transparency::MagentaKey ? kMagenta : kBlack;
      } else {
        const float d = dither ? (bayer[y & 3][x & 3] / 16.0f - 0.47f) * 0.05f : 0.0f;
        index = nearest_index(c.r + d, c.g + d, c.b + d);
        // In a font, black means "nothing here": keep real ink visible.
        if (key == Transparency::BlackKey && index == kBlack) index = nearest_index(0.06f, 0.06f, 0.08f);
      }
      img.pixels[static_cast<std::size_t>(y) * img.width + x] = index;
    }
  }
  return img;
}

std::vector<std::uint8_t> encode_bmp(const IndexedImage& image) {
  // Rows are padded to a multiple of 4 bytes: width 13 gives stride 16.
  const std::uint32_t stride = (static_cast<std::uint32_t>(image.width) + 3u) & ~3u;
  // 14-byte file header, 40-byte info header and 1024 bytes of palette (256 entries of 4 bytes).
  const std::uint32_t data_offset = 14 + 40 + 256 * 4;
  const std::uint32_t data_size = stride * static_cast<std::uint32_t>(image.height);
  std::vector<std::uint8_t> out;
  out.reserve(data_offset + data_size);
  out.push_back('B');
  out.push_back('M');
  put32(out, data_offset + data_size);
  put32(out, 0);
  put32(out, data_offset);
  put32(out, 40);
  put32(out, static_cast<std::uint32_t>(image.width));
  // A positive height marks bottom-up rows, which is why rows are written from the last one up.
  put32(out, static_cast<std::uint32_t>(image.height));
  put16(out, 1);
  put16(out, 8);
  put32(out, 0);  // no compression
  put32(out, data_size);
  put32(out, 2835);  // 72 dpi
  put32(out, 2835);
  put32(out, 256);
  put32(out, 0);
  // Palette entries go out as blue, green, red and a zero byte.
  for (const Rgb& c : game_palette()) {
    out.push_back(c.b);
    out.push_back(c.g);
    out.push_back(c.r);
    out.push_back(0);
  }
  for (int y = image.height - 1; y >= 0; --y) {
    const auto row = image.pixels.begin() + static_cast<std::ptrdiff_t>(y) * image.width;
    out.insert(out.end(), row, row + image.width);
    for (std::uint32_t pad = static_cast<std::uint32_t>(image.width); pad < stride; ++pad) out.push_back(0);
  }
  return out;
}

}  // namespace plinkmedia
