// Any bytes through the image reader the texture manager uses: BMP and JPEG
// checked and then decoded by stb_image, DDS decoded by us, all else refused.
#include <cstddef>
#include <cstdint>

#include "Image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace blix::assets;
    // A small side limit keeps each run quick; the checks are the same at any limit.
    auto image = read_image(std::span<const std::uint8_t>(data, size), "fuzz.img", 512);
    if (image && image->pixels.size() != std::size_t(image->width) * std::size_t(image->height) * 4) __builtin_trap();
    if (image && (image->width > 512 || image->height > 512)) __builtin_trap();
    return 0;
}
