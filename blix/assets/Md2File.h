#pragma once
// Reader of MD2 keyframe models (identifier "IDP2", version 8). Everything the
// header claims is checked against the file before use: counts, offsets, frame
// size and every triangle's vertex and texture indices.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "MeshData.h"
#include "ReadResult.h"

namespace blix::assets {

struct Md2Header {
    std::int32_t version = 0;
    std::int32_t skin_width = 0, skin_height = 0;
    std::int32_t frame_size = 0;
    std::int32_t num_skins = 0, num_vertices = 0, num_st = 0, num_triangles = 0, num_glcmds = 0, num_frames = 0;
    std::int32_t ofs_skins = 0, ofs_st = 0, ofs_triangles = 0, ofs_frames = 0, ofs_glcmds = 0, ofs_end = 0;
};

struct Md2Triangle {
    std::array<std::uint16_t, 3> vertex;
    std::array<std::uint16_t, 3> st;
};

struct Md2Frame {
    std::string name;                       // up to 16 characters
    std::array<float, 3> scale;             // file axes (x, y, z; z is up)
    std::array<float, 3> translate;
};

struct Md2Model {
    Md2Header header;
    std::vector<std::string> skins;
    std::vector<std::array<float, 2>> uv;   // s / skin width, t / skin height
    std::vector<Md2Triangle> triangles;
    std::vector<Md2Frame> frames;
    // Every frame's vertices, frame after frame, four bytes each: x, y, z, normal index.
    std::vector<std::uint8_t> vertex_bytes;

    std::span<const std::uint8_t> frame_vertices(std::size_t frame) const {
        const std::size_t n = 4 * std::size_t(header.num_vertices);
        return std::span<const std::uint8_t>(vertex_bytes).subspan(frame * n, n);
    }
};

// Normal indices run 0..161; larger ones in a file are clamped when expanding.
inline constexpr int kMd2NormalCount = 162;
// Keyframes are expanded to 3 vertices per triangle per frame; models whose
// expansion would pass this size are refused.
inline constexpr std::uint64_t kMd2ExpandedLimit = 256ull << 20;

ReadResult<Md2Model> read_md2(std::span<const std::uint8_t> bytes, const std::string& label);
ReadResult<Md2Model> load_md2(const std::string& path);

// Frame `frame` as a triangle list in vertex format 274 and in the game's axes:
// position (x, z, y) of the file, so the file's z becomes the vertical axis.
// Normals come from `normals` (indexed by the vertex's normal index) when it is
// given, else they are zero.
void expand_md2_frame(const Md2Model& model, std::size_t frame, std::span<const std::array<float, 3>> normals,
                      std::vector<Vertex274>& out);

} // namespace blix::assets
