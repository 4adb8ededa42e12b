// The flexible vertex formats the engine draws with, as plain structs whose
// layout is the byte layout the device reads. A format value is a set of
// `fvf` bits; the device derives the stride and the attributes from it.
#pragma once

#include <cstdint>

namespace blix {

namespace fvf {
constexpr std::uint32_t kXyz = 0x002;      // position x, y, z
constexpr std::uint32_t kXyzRhw = 0x004;   // screen x, y (pixels), depth z (0..1), reciprocal w
constexpr std::uint32_t kNormal = 0x010;   // normal x, y, z
constexpr std::uint32_t kDiffuse = 0x040;  // packed 0xAARRGGBB
constexpr std::uint32_t kSpecular = 0x080; // packed 0xAARRGGBB
constexpr std::uint32_t kTex1 = 0x100;     // one u, v pair
constexpr std::uint32_t kTex2 = 0x200;     // two u, v pairs
constexpr std::uint32_t kTexCountMask = 0xF00;
constexpr std::uint32_t kPositionMask = 0x00E;
} // namespace fvf

// 274 (0x112): position, normal, one texture pair. Meshes, MD2 characters, lines.
struct MeshVertex {
    float x, y, z;
    float nx, ny, nz;
    float u, v;
};
constexpr std::uint32_t kMeshVertexFormat = fvf::kXyz | fvf::kNormal | fvf::kTex1;

// 452 (0x1C4): pre-transformed screen position, diffuse and specular colours,
// one texture pair. 2D overlays and the lens flare. Never lit or transformed.
struct ScreenVertex {
    float x, y, z, rhw;
    std::uint32_t diffuse, specular;
    float u, v;
};
constexpr std::uint32_t kScreenVertexFormat = fvf::kXyzRhw | fvf::kDiffuse | fvf::kSpecular | fvf::kTex1;

// 530 (0x212): position, normal, two texture pairs. 3D triangle batches.
struct BatchVertex {
    float x, y, z;
    float nx, ny, nz;
    float u0, v0;
    float u1, v1;
};
constexpr std::uint32_t kBatchVertexFormat = fvf::kXyz | fvf::kNormal | fvf::kTex2;

// 0x142: position, diffuse colour, one texture pair. Particles (point sprites).
struct ParticleVertex {
    float x, y, z;
    std::uint32_t diffuse;
    float u, v;
};
constexpr std::uint32_t kParticleVertexFormat = fvf::kXyz | fvf::kDiffuse | fvf::kTex1;

static_assert(sizeof(MeshVertex) == 32 && kMeshVertexFormat == 274);
static_assert(sizeof(ScreenVertex) == 32 && kScreenVertexFormat == 452);
static_assert(sizeof(BatchVertex) == 40 && kBatchVertexFormat == 530);
static_assert(sizeof(ParticleVertex) == 24 && kParticleVertexFormat == 0x142);

// Where each attribute sits inside one vertex of a format; -1 = absent.
struct VertexLayout {
    std::uint32_t stride = 0;
    int position = -1;   // 3 floats (4 with kXyzRhw)
    bool pretransformed = false;
    int normal = -1;     // 3 floats
    int diffuse = -1;    // uint32 ARGB
    int specular = -1;   // uint32 ARGB
    int texcoord[2] = {-1, -1};
    int texcoord_count = 0;
};

// The layout of a format, or a layout with stride 0 when the format is not one
// the device can draw (no position, more than two texture pairs, unknown bits).
VertexLayout vertex_layout(std::uint32_t format);

} // namespace blix
