/*
 * Turns Mesh data objects into indexed triangle lists and walks the top-level Frame and Mesh
 * objects of an XFile into an XScene. build_mesh reads the Mesh's packed data with a ByteCursor.
 * It then takes the first MeshNormals, MeshTextureCoords and MeshMaterialList children and
 * range-checks SkinWeights. Next it duplicates vertices by normal, fans faces into triangles and
 * sorts them into one subset per material. SceneWalk recurses through frames, building each mesh
 * where it is met and tracking the last frame matrix read so far.
 */
#include "XMesh.h"

#include <bit>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "ByteCursor.h"

namespace blix::assets {
namespace {

// Upper bound on a mesh's materials, whether they are counted from Material children or from the
// list's declared count; 0x10000 is 65536.
constexpr std::size_t kMaxMaterials = 0x10000;

// A face list in compressed form: face f owns corners[start[f]] up to but not including
// corners[start[f + 1]], so a quad starting at 6 owns corners 6 to 9 and start[f + 1] is 10.
struct Faces {
    std::vector<std::uint32_t> start;    // nFaces + 1 offsets into corners
    std::vector<std::uint32_t> corners;
};

// Prefix for error messages: label "ship.x" and a Mesh named Hull give "ship.x: Mesh 'Hull'".
std::string where(const std::string& label, const XDataObject& obj) {
    return label + ": " + obj.type() + " '" + obj.name() + "'";
}

// Reads `count` MeshFace records; every index must be below `limit`.
bool read_faces(ByteCursor& cur, std::uint32_t count, std::uint32_t limit, Faces& out, std::string& error,
                const char* what) {
    // Each face takes at least its own 4-byte corner count, so a count that could not fit even
    // with empty faces is refused before resize allocates count + 1 offsets.
    if (count > cur.remaining() / 4) {
        error = std::string(what) + " count " + std::to_string(count) + " is larger than the data";
        return false;
    }
    out.start.resize(std::size_t(count) + 1);
    out.corners.clear();
    out.corners.reserve(std::size_t(count) * 3);
    for (std::uint32_t f = 0; f < count; ++f) {
        out.start[f] = std::uint32_t(out.corners.size());
        std::uint32_t n = cur.u32();
        // The check also catches a failed read of the corner count itself, and it keeps all n
        // 4-byte indices within what remains.
        if (cur.failed() || n > cur.remaining() / 4) {
            error = std::string(what) + " " + std::to_string(f) + ": corner count " + std::to_string(n) + " runs past the data";
            return false;
        }
        // The count check above keeps all n indices inside the data: read them in place.
        const std::uint8_t* at = cur.data() + cur.position();
        // The cursor moves past the indices first, and the loop then reads them through at, which
        // still points at their start.
        cur.skip(std::size_t(n) * 4);
        for (std::uint32_t c = 0; c < n; ++c) {
            std::uint32_t index;
            // memcpy rather than a pointer cast, because the indices can sit at any byte offset in
            // the data.
            std::memcpy(&index, at + 4 * std::size_t(c), 4);
            if (index >= limit) {
                error = std::string(what) + " " + std::to_string(f) + ": index " + std::to_string(index) +
                        " out of range (" + std::to_string(limit) + ")";
                return false;
            }
            out.corners.push_back(index);
        }
    }
    // The closing offset gives the last face its corner count as start[count] - start[count - 1];
    // with count 0, start holds a single 0.
    out.start[count] = std::uint32_t(out.corners.size());
    return !cur.failed();
}

struct Vec3 { float x, y, z; };

bool read_vectors(ByteCursor& cur, std::uint32_t count, std::vector<Vec3>& out) {
    // Each vector takes 12 bytes, so a count larger than the remaining bytes divided by 12 fails
    // before anything is allocated.
    if (count > cur.remaining() / 12) return false;
    // Three little-endian floats each, laid out as Vec3 is: one copy.
    static_assert(sizeof(Vec3) == 12 && std::endian::native == std::endian::little);
    out.resize(count);
    cur.bytes(out.data(), std::size_t(count) * 12);
    return !cur.failed();
}

// A position keeps the first normal it is used with; each further normal it is
// used with gets a copy of the vertex, numbered in the order the corners first
// use it. Linear in corners + vertices + normals: corners are grouped by
// position with a counting sort, and within a group a table indexed by normal
// (stamped with the position) finds the corner that first used that pair.
void split_by_normal(const std::vector<std::uint32_t>& corners, const std::vector<std::uint32_t>& corner_normals,
                     const std::vector<Vec3>& normals, std::vector<Vertex274>& vertices,
                     std::vector<std::uint32_t>& corner_vertex) {
    // kNone marks a normal slot that no position has stamped yet; position indices are below nv,
    // which is at most 0xffffffff, so they never equal it.
    constexpr std::uint32_t kNone = 0xffffffffu;
    const std::size_t nv = vertices.size();
    const std::size_t nc = corners.size();
    // Counting sort by position: group_start[v + 1] first counts the corners that use position v,
    // and the prefix sum then turns the counts into group starts. It relies on every corner being
    // below nv, which read_faces enforces with limit nv.
    std::vector<std::uint32_t> group_start(nv + 1, 0);
    for (std::uint32_t v : corners) ++group_start[v + 1];
    for (std::size_t v = 0; v < nv; ++v) group_start[v + 1] += group_start[v];
    std::vector<std::uint32_t> by_position(nc);
    {
        // fill is a write cursor for each group. k rises, so each group lists its corners in
        // ascending order, which keeps first_use[k] at or below k.
        std::vector<std::uint32_t> fill(group_start.begin(), group_start.end() - 1);
        for (std::size_t k = 0; k < nc; ++k) by_position[fill[corners[k]]++] = std::uint32_t(k);
    }
    // first_use[k]: the earliest corner with the same position and normal as corner k.
    std::vector<std::uint32_t> first_use(nc);
    // stamp[n] holds the position whose group last touched normal n, so the table never needs
    // clearing between groups; first_of_normal[n] is then the earliest corner of that group with
    // normal n.
    std::vector<std::uint32_t> stamp(normals.size(), kNone), first_of_normal(normals.size(), 0);
    // Example: position 5 is used by corners 0 and 4 with normal 2 and by corner 7 with normal 3,
    // so first_use is 0, 0 and 7 for those corners.
    for (std::size_t v = 0; v < nv; ++v) {
        for (std::uint32_t i = group_start[v]; i < group_start[v + 1]; ++i) {
            const std::uint32_t k = by_position[i];
            const std::uint32_t n = corner_normals[k];
            if (stamp[n] != v) {
                stamp[n] = std::uint32_t(v);
                first_of_normal[n] = k;
            }
            first_use[k] = first_of_normal[n];
        }
    }
    std::vector<bool> position_used(nv, false);
    // Corners are visited in ascending order, so corner_vertex[first] is already final when a
    // later corner copies it. New vertices are numbered in the order their first corner appears.
    // In the example, corner 0 keeps vertex 5 with normal 2, corner 4 reuses it, and corner 7 gets
    // a new vertex with normal 3.
    for (std::size_t k = 0; k < nc; ++k) {
        const std::uint32_t first = first_use[k];
        if (first != k) {
            corner_vertex[k] = corner_vertex[first];
            continue;
        }
        const std::uint32_t vi = corners[k];
        const Vec3& n = normals[corner_normals[k]];
        if (!position_used[vi]) {
            position_used[vi] = true;
            vertices[vi].nx = n.x;
            vertices[vi].ny = n.y;
            vertices[vi].nz = n.z;
            corner_vertex[k] = vi;
            continue;
        }
        // The copy keeps the position and the texture coordinates that build_mesh set before the
        // split; only the normal differs.
        Vertex274 copy = vertices[vi];
        copy.nx = n.x;
        copy.ny = n.y;
        copy.nz = n.z;
        corner_vertex[k] = std::uint32_t(vertices.size());
        vertices.push_back(copy);
    }
}

// Reads the Material fields in packed order: four floats of face colour, the power, three floats
// of specular and three of emissive. Ambient has no field here and takes the diffuse colour. The
// texture is the first string of the first TextureFilename child that has one; without such a
// child it is left as the caller passed it.
Material read_material(const XDataObject& obj, std::string& texture) {
    ByteCursor cur(obj.data());
    Material m;
    m.diffuse = {cur.f32(), cur.f32(), cur.f32(), cur.f32()};
    m.power = cur.f32();
    m.specular = {cur.f32(), cur.f32(), cur.f32(), 1.0f};
    m.emissive = {cur.f32(), cur.f32(), cur.f32(), 1.0f};
    m.ambient = m.diffuse;
    for (const XChild& c : obj.children()) {
        if (c.object && c.object->is("TextureFilename") && !c.object->strings().empty()) {
            texture = c.object->strings().front();
            break;
        }
    }
    return m;
}

// Opaque white diffuse and ambient, black specular and emissive; power keeps whatever value
// Material starts with.
Material default_material() {
    Material m;
    m.diffuse = {1, 1, 1, 1};
    m.ambient = m.diffuse;
    m.specular = {0, 0, 0, 1};
    m.emissive = {0, 0, 0, 1};
    return m;
}

ReadResult<MeshData> build_mesh(const XDataObject& obj, const std::string& label) {
    using R = ReadResult<MeshData>;
    MeshData mesh;
    mesh.name = obj.name();
    ByteCursor cur(obj.data());
    std::string error;

    // A Mesh packs nVertices, the vertex array, nFaces and the MeshFace records in that order, and
    // every face index must be below nv.
    std::uint32_t nv = cur.u32();
    std::vector<Vec3> positions;
    if (!read_vectors(cur, nv, positions))
        return R::fail(where(label, obj) + ": vertex count " + std::to_string(nv) + " is larger than the data");
    std::uint32_t nf = cur.u32();
    Faces faces;
    // A missing face count is reported here, so read_faces only ever sees a count that was
    // actually read.
    if (cur.failed()) return R::fail(where(label, obj) + ": face count missing");
    if (!read_faces(cur, nf, nv, faces, error, "face")) return R::fail(where(label, obj) + ": " + error);

    std::vector<Vec3> normals;
    Faces normal_faces;
    bool has_normals = false;
    std::vector<float> uvs;  // two per vertex
    std::vector<std::uint32_t> face_material;
    std::uint32_t material_count = 0;

    // Each kind of child counts once, the first one given; skin weights are
    // checked once per object. A child named again and again by reference so
    // costs nothing more than the reference itself.
    bool seen_normals = false, seen_coords = false, seen_materials = false;
    std::unordered_set<const XDataObject*> seen_weights;
    // Null children are ignored here; only a material reference inside MeshMaterialList that names
    // nothing is an error.
    for (const XChild& child : obj.children()) {
        const XDataObject* c = child.object;
        if (!c) continue;
        bool repeated = false;
        // std::exchange returns the flag's old value, so the first child of each kind sees false
        // and any later one is skipped before its data is read.
        if (c->is("MeshNormals")) repeated = std::exchange(seen_normals, true);
        else if (c->is("MeshTextureCoords")) repeated = std::exchange(seen_coords, true);
        else if (c->is("MeshMaterialList")) repeated = std::exchange(seen_materials, true);
        else if (c->is("SkinWeights")) repeated = !seen_weights.insert(c).second;
        if (repeated) continue;
        ByteCursor cc(c->data());
        if (c->is("MeshNormals")) {
            std::uint32_t nn = cc.u32();
            if (!read_vectors(cc, nn, normals))
                return R::fail(where(label, *c) + ": normal count " + std::to_string(nn) + " is larger than the data");
            std::uint32_t nfn = cc.u32();
            if (!read_faces(cc, nfn, nn, normal_faces, error, "normal face"))
                return R::fail(where(label, *c) + ": " + error);
            // The normal faces must match the faces one for one and corner for corner, because
            // split_by_normal pairs normal_faces.corners[k] with faces.corners[k].
            if (nfn != nf)
                return R::fail(where(label, *c) + ": " + std::to_string(nfn) + " normal faces for " + std::to_string(nf) + " faces");
            for (std::uint32_t f = 0; f < nf; ++f)
                if (normal_faces.start[f + 1] - normal_faces.start[f] != faces.start[f + 1] - faces.start[f])
                    return R::fail(where(label, *c) + ": normal face " + std::to_string(f) + " has a different corner count than its face");
            // has_normals is set only after every check has passed, so a rejected MeshNormals
            // returns before any split happens.
            has_normals = true;
        } else if (c->is("MeshTextureCoords")) {
            std::uint32_t nt = cc.u32();
            if (nt > cc.remaining() / 8)
                return R::fail(where(label, *c) + ": coordinate count " + std::to_string(nt) + " is larger than the data");
            // One pair per vertex, zero-filled: a shorter list leaves the remaining vertices at
            // (0, 0), and coordinates beyond nv are never read.
            uvs.assign(std::size_t(nv) * 2, 0.0f);
            std::uint32_t used = nt < nv ? nt : nv;
            for (std::uint32_t i = 0; i < used; ++i) {
                uvs[2 * i] = cc.f32();
                uvs[2 * i + 1] = cc.f32();
            }
        } else if (c->is("MeshMaterialList")) {
            std::uint32_t nm = cc.u32();
            std::uint32_t nfi = cc.u32();
            // This check also covers a failed read of nMaterials or of nFaceIndexes.
            if (cc.failed() || nfi > cc.remaining() / 4)
                return R::fail(where(label, *c) + ": face index count " + std::to_string(nfi) + " is larger than the data");
            // A material named by several references is read once and copied.
            std::unordered_map<const XDataObject*, std::size_t> read_before;
            for (const XChild& mc : c->children()) {
                if (!mc.object) {
                    if (mc.reference)
                        return R::fail(where(label, *c) + ": material reference '" + mc.reference_name + "' names no object");
                    continue;
                }
                if (!mc.object->is("Material")) continue;
                if (mesh.materials.size() >= kMaxMaterials)
                    return R::fail(where(label, *c) + ": more than " + std::to_string(kMaxMaterials) + " materials");
                // try_emplace records the slot where a material was first read. A repeat copies
                // that slot's material and texture name, so each Material object is read once
                // while each reference still takes its own index.
                auto [at, fresh] = read_before.try_emplace(mc.object, mesh.materials.size());
                if (!fresh) {
                    mesh.materials.push_back(mesh.materials[at->second]);
                    mesh.texture_names.push_back(mesh.texture_names[at->second]);
                    continue;
                }
                std::string texture;
                mesh.materials.push_back(read_material(*mc.object, texture));
                mesh.texture_names.push_back(std::move(texture));
            }
            // The count is the larger of nMaterials and the materials found. For example,
            // nMaterials 3 with two Material children pads one default material, while nMaterials
            // 1 with two children keeps both.
            material_count = std::max<std::uint32_t>(nm, std::uint32_t(mesh.materials.size()));
            if (material_count > kMaxMaterials)
                return R::fail(where(label, *c) + ": material count " + std::to_string(nm) + " is too large");
            while (mesh.materials.size() < material_count) {
                mesh.materials.push_back(default_material());
                mesh.texture_names.emplace_back();
            }
            // Faces start at material 0, and every face keeps it when nFaceIndexes is 0.
            face_material.assign(nf, 0);
            // Every index that is read must name an existing material, including indices past nf;
            // only the first nf are stored.
            for (std::uint32_t i = 0; i < nfi; ++i) {
                std::uint32_t m = cc.u32();
                if (m >= material_count)
                    return R::fail(where(label, *c) + ": face " + std::to_string(i) + " material " + std::to_string(m) +
                                   " out of range (" + std::to_string(material_count) + ")");
                if (i < nf) face_material[i] = m;
            }
            // A shorter list repeats its last entry for the remaining faces.
            for (std::uint32_t i = nfi; i < nf && nfi > 0; ++i) face_material[i] = face_material[nfi - 1];
        } else if (c->is("SkinWeights")) {
            // The bone name is a STRING member, stored as a 4-byte index into strings(), so
            // skipping 4 bytes reaches nWeights. SkinWeights adds nothing to the mesh; its vertex
            // indices are only range-checked.
            cc.skip(4);  // bone name
            std::uint32_t nw = cc.u32();
            if (cc.failed() || nw > cc.remaining() / 4)
                return R::fail(where(label, *c) + ": weight count " + std::to_string(nw) + " is larger than the data");
            for (std::uint32_t i = 0; i < nw; ++i) {
                std::uint32_t vi = cc.u32();
                if (vi >= nv)
                    return R::fail(where(label, *c) + ": vertex index " + std::to_string(vi) + " out of range (" +
                                   std::to_string(nv) + " vertices)");
            }
        }
    }
    // This covers a mesh with no MeshMaterialList and also a list that declared and held no
    // materials; every face then uses one default material.
    if (mesh.materials.empty()) {
        mesh.materials.push_back(default_material());
        mesh.texture_names.emplace_back();
        material_count = 1;
        face_material.assign(nf, 0);
    }

    // Vertices: one per position, plus a copy for every further normal a position is used with.
    mesh.vertices.resize(nv);
    for (std::uint32_t i = 0; i < nv; ++i) {
        Vertex274& v = mesh.vertices[i];
        // Every field after the position starts at zero, so a mesh without MeshNormals keeps zero
        // normals.
        v = Vertex274{positions[i].x, positions[i].y, positions[i].z, 0, 0, 0, 0, 0};
        if (!uvs.empty()) {
            v.u = uvs[2 * i];
            v.v = uvs[2 * i + 1];
        }
    }
    // Without normals each corner uses its position's vertex directly; split_by_normal rewrites
    // these entries and may append vertices.
    std::vector<std::uint32_t> corner_vertex(faces.corners);
    if (has_normals) split_by_normal(faces.corners, normal_faces.corners, normals, mesh.vertices, corner_vertex);

    // Triangles grouped by material (a counting sort keeps file order inside each subset).
    std::vector<std::uint32_t> per_material(material_count, 0);
    // A face of n corners becomes a fan of n - 2 triangles, that is 3(n - 2) indices, and a face
    // with fewer than three corners produces none. For example, a quad and a triangle on material
    // 1 give per_material[1] = 6 + 3 = 9.
    for (std::uint32_t f = 0; f < nf; ++f) {
        std::uint32_t n = faces.start[f + 1] - faces.start[f];
        if (n >= 3) per_material[face_material[f]] += 3 * (n - 2);
    }
    mesh.subsets.resize(material_count);
    std::uint32_t offset = 0;
    for (std::uint32_t m = 0; m < material_count; ++m) {
        // Subsets cover consecutive index ranges in material order, and unused materials get empty
        // subsets.
        mesh.subsets[m] = MeshSubset{m, offset, per_material[m]};
        offset += per_material[m];
    }
    mesh.indices.resize(offset);
    std::vector<std::uint32_t> fill(material_count);
    for (std::uint32_t m = 0; m < material_count; ++m) fill[m] = mesh.subsets[m].first_index;
    for (std::uint32_t f = 0; f < nf; ++f) {
        std::uint32_t s = faces.start[f];
        std::uint32_t n = faces.start[f + 1] - s;
        std::uint32_t& at = fill[face_material[f]];
        // The fan starts at the first corner: corners a, b, c, d give (a, b, c) and then (a, c,
        // d).
        for (std::uint32_t i = 1; i + 1 < n; ++i) {
            mesh.indices[at++] = corner_vertex[s];
            mesh.indices[at++] = corner_vertex[s + i];
            mesh.indices[at++] = corner_vertex[s + i + 1];
        }
    }

    // The box spans the positions as read; duplicated vertices share those positions, so they
    // cannot widen it. With no vertices the box keeps MeshData's initial values.
    if (nv > 0) {
        mesh.box_min = {positions[0].x, positions[0].y, positions[0].z};
        mesh.box_max = mesh.box_min;
        for (const Vec3& p : positions) {
            const float c[3] = {p.x, p.y, p.z};
            for (int k = 0; k < 3; ++k) {
                if (c[k] < mesh.box_min[k]) mesh.box_min[k] = c[k];
                if (c[k] > mesh.box_max[k]) mesh.box_max[k] = c[k];
            }
        }
    }
    return R::ok(std::move(mesh));
}

// last_matrix is carried across the whole walk, not per frame. A mesh therefore takes the most
// recent FrameTransformMatrix read anywhere before it, even one from a sibling frame or from a
// nested frame already left. error holds the message of the failure that stopped the walk.
struct SceneWalk {
    const std::string& label;
    XScene& scene;
    Matrix4 last_matrix;
    std::string error;

    bool mesh(const XDataObject& obj, const Matrix4& matrix, XFrameNode* frame) {
        auto built = build_x_mesh(obj, label);
        if (!built) {
            error = built.error();
            return false;
        }
        // The index is taken before the push, so it names the mesh about to be appended.
        if (frame) frame->meshes.push_back(scene.meshes.size());
        scene.meshes.push_back(std::move(built).value());
        scene.loader_matrices.push_back(matrix);
        return true;
    }

    bool frame(const XDataObject& obj, XFrameNode& node) {
        node.name = obj.name();
        for (const XChild& c : obj.children()) {
            // References inside a frame are skipped, so an object named by reference is not built
            // again here.
            if (c.reference || !c.object) continue;
            const XDataObject& child = *c.object;
            if (child.is("Frame")) {
                node.children.emplace_back();
                // The recursion fills node.children.back() in place and appends only to that
                // child's own vectors.
                if (!frame(child, node.children.back())) return false;
            } else if (child.is("Mesh")) {
                if (!mesh(child, last_matrix, &node)) return false;
            } else if (child.is("FrameTransformMatrix")) {
                Matrix4 m;
                // The matrix is 16 packed floats (64 bytes) copied straight into m; an object with
                // less data fails rather than leaving m partly set.
                if (!child.data_from_offset(0, 64, m.m.data())) {
                    error = label + ": FrameTransformMatrix of frame '" + node.name + "': fewer than 16 values";
                    return false;
                }
                node.matrix = m;
                node.has_matrix = true;
                // Meshes that came earlier in this frame keep the matrix they were given; only
                // meshes walked after this point see this one.
                last_matrix = m;
            }
        }
        return true;
    }
};

ReadResult<XScene> build_scene(const XFile& file, const std::string& label) {
    XScene scene;
    // The walk starts from identity, so meshes met before any frame matrix get identity.
    SceneWalk walk{label, scene, Matrix4::identity(), {}};
    for (const XDataObject* obj : file.objects()) {
        bool ok = true;
        if (obj->is("Frame")) {
            scene.frames.emplace_back();
            ok = walk.frame(*obj, scene.frames.back());
        } else if (obj->is("Mesh")) {
            // Top-level meshes always get identity and belong to no frame; other top-level
            // templates are ignored.
            ok = walk.mesh(*obj, Matrix4::identity(), nullptr);
        }
        // The first failure ends the walk, and no partial scene is returned.
        if (!ok) return ReadResult<XScene>::fail(walk.error);
    }
    return ReadResult<XScene>::ok(std::move(scene));
}

} // namespace

ReadResult<MeshData> build_x_mesh(const XDataObject& obj, const std::string& label) {
    return without_abort(label, [&] { return build_mesh(obj, label); });
}

ReadResult<XScene> build_x_scene(const XFile& file, const std::string& label) {
    return without_abort(label, [&] { return build_scene(file, label); });
}

ReadResult<XScene> load_x_scene(const std::string& path) {
    auto file = load_x_file(path);
    // A failure from load_x_file is passed on with its own message.
    if (!file) return ReadResult<XScene>::fail(file.error());
    return build_x_scene(file.value(), file_label(path));
}

} // namespace blix::assets
