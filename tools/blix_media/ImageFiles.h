// Picture file formats the game reads (BMP, DDS) and the PNG of the contact sheet.
// Writers return the complete file as bytes; readers take bytes and never read
// outside them: a malformed file gives an empty optional and a message.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Image.h"

namespace blixmedia {

using Bytes = std::vector<uint8_t>;

enum class DdsFormat { Bgra32, Dxt1, Dxt5 };

// 24-bit BMP; alpha is dropped.
Bytes encodeBmp24(const Image& img);
// 32-bit BMP with an explicit alpha mask (BITMAPV4HEADER, BI_BITFIELDS).
Bytes encodeBmp32(const Image& img);
// DDS without mip maps; Dxt formats need width and height divisible by 4.
Bytes encodeDds(const Image& img, DdsFormat format);
Bytes encodePng(const Image& img);
// The same with the alpha channel kept.
Bytes encodePngRgba(const Image& img);

struct DecodeResult {
  std::optional<Image> image;
  std::string error;
};

DecodeResult decodeBmp(const Bytes& file);
DecodeResult decodeDds(const Bytes& file);

}  // namespace blixmedia
