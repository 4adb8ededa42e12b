#pragma once
// Texture images decoded to 8-bit RGBA, rows top to bottom.
// DDS (uncompressed RGB/RGBA/luminance and DXT1/3/5, top mip level only) is
// decoded here; BMP, JPEG and the other common formats go through stb_image.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "ReadResult.h"

namespace blix::assets {

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4 bytes
};

// Images larger than this on either side are refused.
inline constexpr int kMaxImageSide = 16384;

ReadResult<RgbaImage> read_dds(std::span<const std::uint8_t> bytes, const std::string& label);
// Any supported image; the format is told by the file's first bytes, not its name.
ReadResult<RgbaImage> read_image(std::span<const std::uint8_t> bytes, const std::string& label);
ReadResult<RgbaImage> load_image(const std::string& path);

} // namespace blix::assets
