#pragma once
// Builds draw-ready meshes and the frame hierarchy out of a read X file.
#include <string>
#include <vector>

#include "MeshData.h"
#include "ReadResult.h"
#include "XFile.h"

namespace blix::assets {

// One Mesh data object as a triangle list in vertex format 274: faces with more
// than three corners are split into fans, vertices whose corners carry different
// normals are duplicated, and faces are grouped into one subset per material.
// A mesh without a material list gets one white material without a texture.
ReadResult<MeshData> build_x_mesh(const XDataObject& mesh, const std::string& label);

struct XFrameNode {
    std::string name;
    Matrix4 matrix;            // the frame's own transform (identity when it has none)
    bool has_matrix = false;
    std::vector<XFrameNode> children;
    std::vector<std::size_t> meshes;  // indices into XScene::meshes
};

struct XScene {
    // Meshes in the order the level loader walks them: top-level frames depth
    // first and top-level meshes, each where it stands in the file.
    std::vector<MeshData> meshes;
    // For each mesh, the transform the level loader gives it: the last frame
    // matrix read before the mesh, not multiplied with its parents; identity for
    // a mesh outside any frame or before any matrix.
    std::vector<Matrix4> loader_matrices;
    std::vector<XFrameNode> frames;   // top-level frames
};

ReadResult<XScene> build_x_scene(const XFile& file, const std::string& label);
ReadResult<XScene> load_x_scene(const std::string& path);

} // namespace blix::assets
