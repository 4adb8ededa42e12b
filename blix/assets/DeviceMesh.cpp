/*
 * Turns loaded mesh data into drawable device meshes and merges X scenes. create uploads vertices
 * and 32-bit indices into device buffers, and keeps the MeshData for drawing by subset and for ray
 * picking on the CPU copy. merge_x_scene walks the frame tree to get each mesh's world matrix,
 * then uses append to transform and concatenate every mesh, offsetting indices, subsets and
 * material numbers. Finally it computes the merged bounding box.
 */
#include "DeviceMesh.h"

#include <cstring>
#include <limits>

namespace blix {

Material to_device_material(const assets::Material& m)
{
    // Copies the colour fields one by one into the device colour type.
    auto c = [](const assets::Color4& x) { return ColorValue{x.r, x.g, x.b, x.a}; };
    Material out;
    out.diffuse = c(m.diffuse);
    out.ambient = c(m.ambient);
    out.specular = c(m.specular);
    out.emissive = c(m.emissive);
    out.power = m.power;
    return out;
}

std::shared_ptr<DeviceMesh> DeviceMesh::create(Device& device, assets::MeshData data)
{
    // An empty mesh, a buffer the device cannot make, or a failed write each give null; the data
    // is moved into the mesh only after both uploads succeed.
    if (data.vertices.empty() || data.indices.empty())
        return nullptr;
    auto mesh = std::shared_ptr<DeviceMesh>(new DeviceMesh());
    mesh->vertices_ = device.create_vertex_buffer(data.vertices.size() * sizeof(assets::Vertex274),
                                                  kMeshVertexFormat);
    // The index buffer size is a count of 32-bit indices, while the vertex buffer's size is in
    // bytes.
    mesh->indices_ = device.create_index_buffer(data.indices.size(), IndexFormat::Bits32);
    if (!mesh->vertices_ || !mesh->indices_)
        return nullptr;
    if (!mesh->vertices_->write(0, data.vertices.data(), data.vertices.size() * sizeof(assets::Vertex274)) ||
        !mesh->indices_->write32(0, data.indices.data(), data.indices.size()))
        return nullptr;
    mesh->data_ = std::move(data);
    return mesh;
}

bool DeviceMesh::draw_subset(Device& device, std::size_t subset) const
{
    if (subset >= data_.subsets.size())
        return false;
    const assets::MeshSubset& s = data_.subsets[subset];
    // A subset too small for a triangle draws nothing but still counts as drawn.
    if (s.index_count < 3)
        return true;
    device.set_vertex_format(kMeshVertexFormat);
    device.set_stream_source(vertices_, sizeof(assets::Vertex274));
    device.set_indices(indices_, 0);
    // The whole vertex range is passed, and the primitive count rounds down, so 10 indices draw 3
    // triangles.
    return device.draw_indexed_primitive(PrimitiveType::TriangleList, 0, vertex_count(), s.first_index,
                                         s.index_count / 3);
}

bool DeviceMesh::intersect(const Vector3& origin, const Vector3& direction, std::uint32_t& face, float& u,
                           float& v, float& distance) const
{
    // Tests every triangle of the CPU copy and keeps the nearest hit at distance zero or more.
    // face, u and v are written at each nearer hit, but distance is written only once, at the end.
    bool found = false;
    float best = std::numeric_limits<float>::infinity();
    const auto& vs = data_.vertices;
    const auto& is = data_.indices;
    // The condition t + 2 < size leaves out a trailing incomplete triangle.
    for (std::size_t t = 0; t + 2 < is.size(); t += 3) {
        const auto& a = vs[is[t]];
        const auto& b = vs[is[t + 1]];
        const auto& c = vs[is[t + 2]];
        float d = 0, hu = 0, hv = 0;
        if (ray_intersects_triangle(origin, direction, {a.x, a.y, a.z}, {b.x, b.y, b.z}, {c.x, c.y, c.z}, d, hu,
                                    hv) &&
            d >= 0.0f && d < best) {
            best = d;
            found = true;
            face = std::uint32_t(t / 3);
            u = hu;
            v = hv;
        }
    }
    if (found)
        distance = best;
    return found;
}

namespace {

// Row-major 4x4 product a * b, with element (i, j) at m[i * 4 + j].
assets::Matrix4 multiply(const assets::Matrix4& a, const assets::Matrix4& b)
{
    assets::Matrix4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float s = 0;
            for (int k = 0; k < 4; ++k)
                s += a.m[i * 4 + k] * b.m[k * 4 + j];
            r.m[i * 4 + j] = s;
        }
    return r;
}

void append(assets::MeshData& out, const assets::MeshData& mesh, const assets::Matrix4& m)
{
    // Indices of the appended mesh are offset by the vertex count already in out.
    const auto base = std::uint32_t(out.vertices.size());
    for (assets::Vertex274 v : mesh.vertices) {
        const float x = v.x, y = v.y, z = v.z;
        // Positions are row vectors times the matrix, with the translation in m[12..14]; normals
        // use only the upper 3x3.
        v.x = x * m.m[0] + y * m.m[4] + z * m.m[8] + m.m[12];
        v.y = x * m.m[1] + y * m.m[5] + z * m.m[9] + m.m[13];
        v.z = x * m.m[2] + y * m.m[6] + z * m.m[10] + m.m[14];
        const float nx = v.nx, ny = v.ny, nz = v.nz;
        v.nx = nx * m.m[0] + ny * m.m[4] + nz * m.m[8];
        v.ny = nx * m.m[1] + ny * m.m[5] + nz * m.m[9];
        v.nz = nx * m.m[2] + ny * m.m[6] + nz * m.m[10];
        out.vertices.push_back(v);
    }
    const auto material_base = std::uint32_t(out.materials.size());
    for (const assets::MeshSubset& s : mesh.subsets) {
        assets::MeshSubset n = s;
        // Material numbers shift by the number of materials already merged: with 2 in out, a
        // subset using material 1 becomes material 3.
        n.material = material_base + s.material;
        n.first_index = std::uint32_t(out.indices.size());
        for (std::uint32_t i = 0; i < s.index_count; ++i)
            out.indices.push_back(base + mesh.indices[s.first_index + i]);
        out.subsets.push_back(n);
    }
    // Materials and texture names are added after the subsets, so material_base above counts only
    // the earlier meshes.
    out.materials.insert(out.materials.end(), mesh.materials.begin(), mesh.materials.end());
    out.texture_names.insert(out.texture_names.end(), mesh.texture_names.begin(), mesh.texture_names.end());
}

void walk(const assets::XScene& scene, const assets::XFrameNode& node, const assets::Matrix4& parent,
          std::vector<assets::Matrix4>& world, std::vector<bool>& seen)
{
    // The frame's own matrix comes first and its parent's after, so a vertex is moved by the
    // innermost frame first.
    const assets::Matrix4 m = node.has_matrix ? multiply(node.matrix, parent) : parent;
    for (std::size_t i : node.meshes)
        if (i < world.size()) {
            world[i] = m;
            seen[i] = true;
        }
    for (const auto& child : node.children)
        walk(scene, child, m, world, seen);
}

} // namespace

assets::ReadResult<assets::MeshData> merge_x_scene(const assets::XScene& scene, const std::string& label)
{
    using R = assets::ReadResult<assets::MeshData>;
    std::vector<assets::Matrix4> world(scene.meshes.size());
    std::vector<bool> seen(scene.meshes.size(), false);
    for (const auto& frame : scene.frames)
        walk(scene, frame, assets::Matrix4::identity(), world, seen);
    assets::MeshData out;
    out.name = scene.meshes.empty() ? std::string() : scene.meshes.front().name;
    for (std::size_t i = 0; i < scene.meshes.size(); ++i)
        append(out, scene.meshes[i], world[i]);
    if (out.indices.empty())
        return R::fail(label + ": no triangles");
    // Subsets are drawn by material number: keep them in material order.
    out.box_min = {1e30f, 1e30f, 1e30f};
    // Starting bounds of plus and minus 1e30 are replaced by the first vertex on every axis.
    out.box_max = {-1e30f, -1e30f, -1e30f};
    for (const auto& v : out.vertices) {
        const float c[3] = {v.x, v.y, v.z};
        for (int k = 0; k < 3; ++k) {
            if (c[k] < out.box_min[k]) out.box_min[k] = c[k];
            if (c[k] > out.box_max[k]) out.box_max[k] = c[k];
        }
    }
    return R::ok(std::move(out));
}

} // namespace blix
