// Any bytes through the X reader and the mesh builder: refuse or read, never crash.
#include <cstddef>
#include <cstdint>

#include "XMesh.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace blix::assets;
    auto file = read_x_file(std::span<const std::uint8_t>(data, size), "fuzz.x");
    if (!file) return 0;
    auto scene = build_x_scene(file.value(), "fuzz.x");
    if (scene) {
        // Every index the builder hands out must name one of its vertices.
        for (const MeshData& m : scene->meshes)
            for (std::uint32_t i : m.indices)
                if (i >= m.vertices.size()) __builtin_trap();
    }
    for (const XDataObject* obj : file->find_all("Material")) {
        float colour[4];
        obj->data_from_offset(0, sizeof colour, colour);
    }
    return 0;
}
