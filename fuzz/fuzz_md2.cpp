// Any bytes through the MD2 reader, expanding the first and last frames of what it accepts.
#include <cstddef>
#include <cstdint>

#include "Md2File.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace blix::assets;
    auto model = read_md2(std::span<const std::uint8_t>(data, size), "fuzz.md2");
    if (!model) return 0;
    static const std::array<float, 3> normals[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    std::vector<Vertex274> out;
    expand_md2_frame(model.value(), 0, normals, out);
    expand_md2_frame(model.value(), model->frames.size() - 1, {}, out);
    return 0;
}
