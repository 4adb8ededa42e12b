// A mesh as the engine draws it: the triangle list of one X mesh (or of a
// whole X file merged into one) in device buffers, drawn one subset per
// material, plus the ray test that picking uses.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Device.h"
#include "MeshData.h"
#include "XMesh.h"

namespace blix {

class DeviceMesh {
public:
    // Null when the device cannot hold the buffers (an empty mesh included).
    static std::shared_ptr<DeviceMesh> create(Device& device, assets::MeshData data);

    const assets::MeshData& data() const { return data_; }
    std::uint32_t vertex_count() const { return std::uint32_t(data_.vertices.size()); }
    std::uint32_t face_count() const { return std::uint32_t(data_.indices.size() / 3); }
    std::size_t subset_count() const { return data_.subsets.size(); }

    // Draws the triangles of material `subset` with the current states;
    // false for a subset the mesh does not have.
    bool draw_subset(Device& device, std::size_t subset) const;

    // The nearest triangle the ray (origin, direction; the direction need not
    // be a unit vector) meets, both faces counted: its index, the barycentric
    // u (towards the second corner) and v (towards the third) and the distance
    // in units of the direction. False when nothing is hit in front of the origin.
    bool intersect(const Vector3& origin, const Vector3& direction, std::uint32_t& face, float& u, float& v,
                   float& distance) const;

private:
    assets::MeshData data_;
    std::shared_ptr<VertexBuffer> vertices_;
    std::shared_ptr<IndexBuffer> indices_;
};

// The device material of a mesh material (same layout).
Material to_device_material(const assets::Material& m);

// Every mesh of an X scene merged into one, each moved by the product of the
// matrices of the frames around it (innermost first); materials and subsets are
// appended mesh after mesh. Fails when the scene holds no triangles.
assets::ReadResult<assets::MeshData> merge_x_scene(const assets::XScene& scene, const std::string& label);

} // namespace blix
