#pragma once
// Device-independent mesh data shared by the X and MD2 readers.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace blix::assets {

// Flexible vertex format 274: position, normal, one texture pair (32 bytes).
struct Vertex274 {
    float x, y, z;
    float nx, ny, nz;
    float u, v;
};
static_assert(sizeof(Vertex274) == 32);
inline constexpr std::uint32_t kVertexFormat274 = 274;

struct Color4 {
    float r = 0, g = 0, b = 0, a = 0;
};

// The device's material layout: diffuse, ambient, specular, emissive, power (68 bytes).
struct Material {
    Color4 diffuse;
    Color4 ambient;
    Color4 specular;
    Color4 emissive;
    float power = 0;
};
static_assert(sizeof(Material) == 68);

// Row-vector 4x4 matrix, translation in elements 12..14.
struct Matrix4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    static Matrix4 identity() { return {}; }
};

// Indices [first_index, first_index + index_count) of the triangle list drawn with material `material`.
struct MeshSubset {
    std::uint32_t material = 0;
    std::uint32_t first_index = 0;
    std::uint32_t index_count = 0;
};

struct MeshData {
    std::string name;
    std::vector<Vertex274> vertices;
    std::vector<std::uint32_t> indices;       // triangle list, grouped by subset
    std::vector<MeshSubset> subsets;          // one per material, in material order
    std::vector<Material> materials;          // ambient already set equal to diffuse
    std::vector<std::string> texture_names;   // one per material, as written in the file ("" when none)
    std::array<float, 3> box_min{0, 0, 0};    // positions as read
    std::array<float, 3> box_max{0, 0, 0};

    std::size_t triangle_count() const { return indices.size() / 3; }
    // Subsets that draw at least one triangle.
    std::size_t used_subset_count() const {
        std::size_t n = 0;
        for (const MeshSubset& s : subsets) n += s.index_count > 0;
        return n;
    }
};

} // namespace blix::assets
