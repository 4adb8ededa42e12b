#include "Image.h"

#include <stb_image.h>

#include <climits>
#include <cstring>

namespace blix::assets {

ReadResult<RgbaImage> read_image(std::span<const std::uint8_t> bytes, const std::string& label) {
    using R = ReadResult<RgbaImage>;
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "DDS ", 4) == 0) return read_dds(bytes, label);
    if (bytes.size() > std::size_t(INT_MAX)) return R::fail(label + ": file too large");
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    int len = int(bytes.size());
    int w = 0, h = 0, n = 0;
    if (!stbi_info_from_memory(data, len, &w, &h, &n))
        return R::fail(label + ": not a readable image (" + std::string(stbi_failure_reason()) + ")");
    if (w <= 0 || h <= 0 || w > kMaxImageSide || h > kMaxImageSide)
        return R::fail(label + ": header: size " + std::to_string(w) + "x" + std::to_string(h) + " out of range");
    stbi_uc* pixels = stbi_load_from_memory(data, len, &w, &h, &n, 4);
    if (!pixels) return R::fail(label + ": pixel data: " + std::string(stbi_failure_reason()));
    RgbaImage img;
    img.width = w;
    img.height = h;
    img.pixels.assign(pixels, pixels + std::size_t(w) * std::size_t(h) * 4);
    stbi_image_free(pixels);
    return R::ok(std::move(img));
}

ReadResult<RgbaImage> load_image(const std::string& path) {
    auto bytes = read_file_bytes(path);
    if (!bytes) return ReadResult<RgbaImage>::fail(bytes.error());
    return read_image(bytes.value(), file_label(path));
}

} // namespace blix::assets
