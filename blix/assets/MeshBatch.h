// MeshBatch: meshes that stay where they are (a level's walls and floor, the
// crates of a scene) drawn as one merged buffer per material and texture
// instead of one draw per mesh subset. The pieces are moved into world space
// when the batch is built (normals as the device would turn them, by the
// inverse transpose of the world matrix), so a batch draws with the identity
// world matrix and gives the same picture as drawing each piece with its own.
//
// Pieces of one material and texture are drawn together in the order of the
// first piece of each pair, so a batch is meant for opaque pieces, whose order
// does not show. The owner decides when the pieces changed and builds anew.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Device.h"
#include "DeviceMesh.h"
#include "TextureManager.h"

namespace blix {

class MeshBatch {
public:
    // Forgets the pieces and the buffers.
    void clear();
    // Subset `subset` of `mesh`, placed by `world`, drawn with `material` and
    // texture `texture_id` of `textures` (a subset the mesh does not have
    // adds nothing). False for an animated texture: its binds step frames, so
    // each draw must bind it itself.
    bool add(const DeviceMesh& mesh, std::size_t subset, const Matrix& world, const Material& material,
             Manazer_Textur& textures, float texture_id);
    // Makes the device buffers; false when nothing can be drawn.
    bool build(Device& device);
    // One draw per material and texture, with the identity world matrix and
    // the device's current fill mode and other states; the material and the
    // texture of the last piece added stay set, as after drawing piece by
    // piece (the world matrix is the owner's to put back).
    void draw(Device& device) const;
    bool built() const { return built_; }
    std::size_t group_count() const { return groups_.size(); }

private:
    struct Group {
        Material material;
        Manazer_Textur* textures = nullptr;
        float texture_id = 0;
        std::vector<assets::Vertex274> vertices;
        std::vector<std::uint32_t> indices;
        std::shared_ptr<VertexBuffer> vertex_buffer;
        std::shared_ptr<IndexBuffer> index_buffer;
    };
    std::vector<Group> groups_;
    bool built_ = false;
    Material last_material_;
    Manazer_Textur* last_textures_ = nullptr;
    float last_texture_id_ = 0;
};

} // namespace blix
