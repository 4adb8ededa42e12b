/*
 * Gathers mesh subsets into groups keyed by texture manager, texture id and material, and moves
 * each used vertex into world space as it is added. build uploads each group's vertices and
 * indices to device buffers, and draw issues one indexed triangle-list draw per built group. Calls
 * must run add, then build, then draw: any successful add clears built_, so draw does nothing
 * until build runs again. clear drops every group and the remembered last texture manager, so a
 * cleared batch stops restoring a texture after drawing.
 */
#include "MeshBatch.h"

namespace blix {

void MeshBatch::clear()
{
    groups_.clear();
    last_textures_ = nullptr;
    built_ = false;
}

bool MeshBatch::add(const DeviceMesh& mesh, std::size_t subset, const Matrix& world, const Material& material,
                    Manazer_Textur& textures, float texture_id)
{
    // Animated texture ids step a frame at every bind.
    if (texture_id >= Manazer_Textur::kAnimationBase)
        return false;
    // Drawing piece by piece sets the material and the texture even for a
    // subset that draws nothing.
    last_material_ = material;
    last_textures_ = &textures;
    last_texture_id_ = texture_id;
    const assets::MeshData& data = mesh.data();
    // A missing subset, one of fewer than three indices, one running past the index array, or one
    // with any index past the vertex array adds nothing, yet still counts as success.
    if (subset >= data.subsets.size())
        return true;
    const assets::MeshSubset& s = data.subsets[subset];
    if (s.index_count < 3 || std::size_t(s.first_index) + s.index_count > data.indices.size())
        return true;
    for (std::uint32_t i = 0; i < s.index_count; ++i)
        if (data.indices[s.first_index + i] >= data.vertices.size())
            return true;
    // The groups are about to change, so buffers made earlier no longer match them.
    built_ = false;
    Group* group = nullptr;
    for (Group& g : groups_)
        if (g.textures == &textures && g.texture_id == texture_id && g.material == material) {
            group = &g;
            break;
        }
    if (!group) {
        groups_.emplace_back();
        group = &groups_.back();
        group->material = material;
        group->textures = &textures;
        group->texture_id = texture_id;
    }
    // Normals go through the inverse transpose, as the device turns them;
    // a world that cannot be inverted flattens everything anyway.
    Matrix inverse;
    // When the world matrix cannot be inverted, normals fall back to the world matrix itself.
    const Matrix normals = matrix_inverse(world, inverse) ? matrix_transpose(inverse) : world;
    const auto& w = world.m;
    const auto& n = normals.m;
    // Only the vertices the subset uses, each once.
    std::vector<std::uint32_t> moved(data.vertices.size(), UINT32_MAX);
    for (std::uint32_t i = 0; i < s.index_count; ++i) {
        const std::uint32_t source = data.indices[s.first_index + i];
        if (moved[source] == UINT32_MAX) {
            assets::Vertex274 v = data.vertices[source];
            const float x = v.x, y = v.y, z = v.z;
            // Row-vector product: the position is a row times the matrix, and row 3 adds the
            // translation.
            v.x = x * w[0][0] + y * w[1][0] + z * w[2][0] + w[3][0];
            v.y = x * w[0][1] + y * w[1][1] + z * w[2][1] + w[3][1];
            v.z = x * w[0][2] + y * w[1][2] + z * w[2][2] + w[3][2];
            const float nx = v.nx, ny = v.ny, nz = v.nz;
            // Normals use only the upper 3x3 part, so translation does not touch them.
            v.nx = nx * n[0][0] + ny * n[1][0] + nz * n[2][0];
            v.ny = nx * n[0][1] + ny * n[1][1] + nz * n[2][1];
            v.nz = nx * n[0][2] + ny * n[1][2] + nz * n[2][2];
            // The new vertex's group index is the group's size before the push.
            moved[source] = std::uint32_t(group->vertices.size());
            group->vertices.push_back(v);
        }
        group->indices.push_back(moved[source]);
    }
    return true;
}

bool MeshBatch::build(Device& device)
{
    built_ = false;
    for (Group& g : groups_) {
        // Old buffers are dropped first, so a group is never left holding buffers from an earlier
        // build.
        g.vertex_buffer.reset();
        g.index_buffer.reset();
        if (g.indices.empty())
            continue;
        const std::size_t bytes = g.vertices.size() * sizeof(assets::Vertex274);
        g.vertex_buffer = device.create_vertex_buffer(bytes, kMeshVertexFormat);
        g.index_buffer = device.create_index_buffer(g.indices.size(), IndexFormat::Bits32);
        // Any failed creation or write ends the build with built_ false, so draw skips the whole
        // batch.
        if (!g.vertex_buffer || !g.index_buffer || !g.vertex_buffer->write(0, g.vertices.data(), bytes) ||
            !g.index_buffer->write32(0, g.indices.data(), g.indices.size()))
            return false;
    }
    // A batch with no groups is never built.
    built_ = !groups_.empty();
    return built_;
}

void MeshBatch::draw(Device& device) const
{
    if (!built_)
        return;
    device.set_transform(TransformKind::World, matrix_identity());
    for (const Group& g : groups_) {
        if (!g.vertex_buffer)
            continue;
        device.set_material(g.material);
        g.textures->Nastav_texturu(g.texture_id);
        device.set_vertex_format(kMeshVertexFormat);
        device.set_stream_source(g.vertex_buffer, sizeof(assets::Vertex274));
        device.set_indices(g.index_buffer, 0);
        // The primitive count rounds down, so with 7 indices 2 triangles are drawn.
        device.draw_indexed_primitive(PrimitiveType::TriangleList, 0, std::uint32_t(g.vertices.size()), 0,
                                      std::uint32_t(g.indices.size() / 3));
    }
    // What drawing piece after piece would have left behind.
    device.set_material(last_material_);
    if (last_textures_)
        last_textures_->Nastav_texturu(last_texture_id_);
}

} // namespace blix
