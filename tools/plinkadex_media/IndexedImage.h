// An 8-bit picture against the shared palette, and its BMP form.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Canvas.h"

namespace plinkmedia {

struct IndexedImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // row-major, top row first
  std::uint8_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

enum class Transparency { MagentaKey, BlackKey };

// Maps each pixel to the nearest palette colour. Pixels less than half covered
// become the transparent key (magenta for sprites, black for fonts); with
// dither set, a 4 x 4 ordered dither softens gradients.
IndexedImage quantize(const Canvas& canvas, Transparency key, bool dither = false);

// A Windows BMP: 40-byte info header, 256-entry palette, bottom-up rows.
std::vector<std::uint8_t> encode_bmp(const IndexedImage& image);

}  // namespace plinkmedia
