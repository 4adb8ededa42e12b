// The program's icon for desktops: a paddle, a ball and a wall of bricks,
// drawn at each size of its own so that it stays readable at 16 pixels.
#pragma once
#include <cstdint>
#include <vector>

#include "Canvas.h"

namespace plinkmedia {

// The sizes desktops ask the hicolor theme for.
inline constexpr int kIconSizes[] = {16, 32, 48, 64, 128, 256};

Canvas game_icon(int size);
// RGBA PNG of a canvas.
std::vector<std::uint8_t> encode_png(const Canvas& canvas);
// PNG of 8-bit pixels, rows packed, 3 (RGB) or 4 (RGBA) channels.
std::vector<std::uint8_t> encode_png(int width, int height, int channels, const std::vector<std::uint8_t>& pixels);

}  // namespace plinkmedia
