// Any bytes through the DDS decoder.
#include <cstddef>
#include <cstdint>

#include "Image.h"

// Feeds any bytes to read_dds and traps when a decoded image's pixel count is not width times
// height times four.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace blix::assets;
    auto image = read_dds(std::span<const std::uint8_t>(data, size), "fuzz.dds");
    if (image && image->pixels.size() != std::size_t(image->width) * std::size_t(image->height) * 4) __builtin_trap();
    return 0;
}
