#pragma once
// Texture images decoded to 8-bit RGBA, rows top to bottom. The engine reads
// three formats and no others: BMP and JPEG (checked here, decoded by
// stb_image) and DDS (uncompressed RGB/RGBA/luminance and DXT1/3/5, top mip
// level only, decoded here). The format is told by the file's first bytes, not
// its name. A file is refused, with a reason, when its pixel data is not all
// there or its size is above what the caller can hold; nothing is allocated
// for pixels before that is known.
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
    const char* format = "";           // "BMP", "JPEG" or "DDS"
};

// The largest side any image may have unless the caller says otherwise (the
// device's texture limit).
inline constexpr int kMaxImageSide = 8192;

ReadResult<RgbaImage> read_dds(std::span<const std::uint8_t> bytes, const std::string& label,
                               int max_side = kMaxImageSide);
ReadResult<RgbaImage> read_image(std::span<const std::uint8_t> bytes, const std::string& label,
                                 int max_side = kMaxImageSide);
ReadResult<RgbaImage> load_image(const std::string& path, int max_side = kMaxImageSide);

} // namespace blix::assets
