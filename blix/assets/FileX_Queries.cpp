// FileX_Load's questions about the meshes it holds: picking under a screen
// point, the highlighted draw, the point-in-box query, the name look-up and
// the triangle lists handed to the detection plane.
#include "FileX_Load.h"

namespace blix {

// Answers questions about the loaded models. Picking casts a ray under a screen point through each
// model's mesh, and the highlighted draw redraws whatever that pick found. The box query tests a
// cube around a point against every model's world box, and Vytvor_zoznam_trojuholnikov builds a
// model's triangle list from its mesh data so that Prenes_udaje can hand it on. Picking writes the
// selected face and hit values; the highlighted draw also writes the selected name and id.
// Prenes_udaje sends nothing for a model until Vytvor_zoznam_trojuholnikov has filled that model's
// list.
bool FileX_Load::hit_test(std::size_t k, std::int32_t x, std::int32_t y)
{
    const Viewport vp = device_.viewport();
    const Matrix& projection = device_.transform(TransformKind::Projection);
    const Matrix& view = device_.transform(TransformKind::View);
    // The ray runs from the near plane to the far plane (depth 1). A depth past
    // the far plane would unproject behind the camera and turn the ray round.
    const Vector3 near_point = vec3_unproject({float(x), float(y), 0.0f}, vp, projection, view, matrices_[k]);
    // Unprojecting with the model's slot matrix as the world matrix puts both points in that
    // model's own space, where its mesh vertices lie.
    const Vector3 far_point = vec3_unproject({float(x), float(y), 1.0f}, vp, projection, view, matrices_[k]);
    const Model& m = models_[k];
    if (!m.mesh)
        return false;
    std::uint32_t face = 0;
    float u = 0, v = 0, d = 0;
    // The direction is far minus near and is not normalized. On a miss the previous hit's face, u,
    // v and distance stay as they were.
    if (!m.mesh->intersect(near_point, far_point - near_point, face, u, v, d))
        return false;
    selected_face_ = std::int32_t(face);
    hit_u_ = u;
    hit_v_ = v;
    hit_distance_ = d;
    return true;
}

float FileX_Load::Zisti_oznaceny_objekt(std::int32_t l_new_x, std::int32_t l_new_y)
{
    float picked = -1;
    // Every model is tested and a later hit overwrites an earlier one, so the result is the
    // highest hit index rather than the nearest, and the hit values belong to that model; -1 means
    // nothing was hit.
    for (std::size_t k = 0; k < models_.size(); ++k)
        if (hit_test(k, l_new_x, l_new_y))
            picked = float(k);
    return picked;
}

void FileX_Load::Render_Selected_D3DXMesh(std::int32_t kurzorX, std::int32_t kurzorY, std::uint32_t Fillmode,
                                          bool Render_objekt, bool Render_boudingbox)
{
    // The selection is cleared first, so a miss leaves no name, id or face behind.
    selected_name_.clear();
    selected_id_ = -1;
    selected_face_ = -1;
    const float picked = Zisti_oznaceny_objekt(kurzorX, kurzorY);
    if (picked < 0)
        return;
    const auto k = std::size_t(picked);
    selected_name_ = models_[k].name;
    selected_id_ = picked;
    device_.set_render_state(RenderState::FillMode, Fillmode);
    if (Render_objekt)
        draw_model(k, true);
    else
        device_.set_transform(TransformKind::World, matrices_[k]);
    if (Render_boudingbox)
        Draw_Box_Outline(models_[k].box_min, models_[k].box_max);
}

bool FileX_Load::Detekcia_B_Boxu(const Vector3& p, float box, const std::string& neoveruj_objekt)
{
    for (const Model& m : models_) {
        // The overlap is strict. For example, p.x 5 with box 1 meets a box_min.x of 5.5 because 6
        // > 5.5, but faces that only touch do not count. The first matching model wins and sets
        // bbox_y_ just above its top.
        const float s[6] = {p.x + box, p.x - box, p.y + box, p.y - box, p.z + box, p.z - box};
        if (s[0] > m.box_min.x && s[1] < m.box_max.x && s[2] > m.box_min.y && s[3] < m.box_max.y &&
            s[4] > m.box_min.z && s[5] < m.box_max.z && m.name != neoveruj_objekt) {
            bbox_y_ = m.box_max.y + 0.001f;
            return true;
        }
    }
    bbox_y_ = 0;
    return false;
}

float FileX_Load::Hladaj_ID_Modelu(const std::string& temp_meno) const
{
    // The result is 0 both when no model has the name and when model 0 has it; with duplicate
    // names the last one wins.
    float found = 0;
    for (std::size_t k = 0; k < models_.size(); ++k)
        if (models_[k].name == temp_meno)
            found = float(k);
    return found;
}

const FileX_Load::Model* FileX_Load::model_at(float id) const
{
    long index = 0;
    // A failed conversion, a negative index or an index past the end gives null.
    if (!texture_index(id, index) || index < 0 || std::size_t(index) >= models_.size())
        return nullptr;
    return &models_[std::size_t(index)];
}

bool FileX_Load::Vytvor_zoznam_trojuholnikov(float id)
{
    const Model* found = model_at(id);
    if (!found || !found->mesh)
        return false;
    // The index is recovered by pointer difference, so the same model can be reached without
    // const.
    Model& m = models_[std::size_t(found - models_.data())];
    const Matrix& w = matrices_[std::size_t(found - models_.data())];
    const assets::MeshData& data = m.mesh->data();
    m.triangle_vertices.clear();
    m.triangle_vertices.reserve(data.indices.size());
    // One vertex is written per index, which expands the indexed mesh into a plain triangle list.
    // Only the slot's translation row is added; its rotation and scale are not applied, and the
    // texture coordinates fill both pairs.
    for (std::uint32_t i : data.indices) {
        const assets::Vertex274& v = data.vertices[i];
        m.triangle_vertices.push_back(
            {v.x + w.m[3][0], v.y + w.m[3][1], v.z + w.m[3][2], v.nx, v.ny, v.nz, v.u, v.v, v.u, v.v});
    }
    m.triangle_vertex_count = float(m.triangle_vertices.size());
    return true;
}

void FileX_Load::Prenes_udaje(float temp_ID_modelu, const std::function<void(float, float, float)>& pridaj_udaj) const
{
    const Model* m = model_at(temp_ID_modelu);
    if (!m || !pridaj_udaj)
        return;
    // A model whose list was never built sends nothing.
    for (const BatchVertex& v : m->triangle_vertices)
        pridaj_udaj(v.x, v.y, v.z);
}

} // namespace blix
