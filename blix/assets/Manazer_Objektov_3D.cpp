/*
 * Keeps the model table. add loads an X file, merges it into one device mesh and stores it under a
 * 25-character name with its materials, texture ids and bounding box; if any step fails it adds
 * nothing. Every lookup goes through at, which turns the float index into a held record or null.
 * Drawing binds one material and texture per subset.
 */
#include "Manazer_Objektov_3D.h"

#include "FileX_Load.h"
#include "Help.h"
#include "XFile.h"
#include "XMesh.h"

namespace blix {

std::string Fit_Name(const std::string& text)
{
    // The text is cut first and then padded: "bedna" becomes "bedna" followed by 20 spaces, and a
    // 30-character text keeps its first 25.
    std::string out = text.substr(0, 25);
    out.resize(25, ' ');
    return out;
}

Manazer_Objektov_3D::Manazer_Objektov_3D(Device& device, Manazer_Textur& textures, std::string texture_folder)
    : device_(device), textures_(textures), texture_folder_(std::move(texture_folder))
{
}

void Manazer_Objektov_3D::PridajModel(const std::string& ModelSubor, const std::string& IDObjektu)
{
    // Cleared first so last_error() describes only this call; only running out of memory is caught
    // here, and any other exception reaches the caller.
    error_.clear();
    try {
        add(ModelSubor, IDObjektu);
    } catch (const std::bad_alloc&) {
        error_ = assets::printable(assets::file_label(ModelSubor)) + ": not enough memory to load the model";
    }
}

void Manazer_Objektov_3D::add(const std::string& ModelSubor, const std::string& IDObjektu)
{
    // Reading, merging and device upload run in that order; the first failure sets the error and
    // returns before the table is touched.
    auto scene = assets::load_x_scene(ModelSubor);
    if (!scene) {
        error_ = scene.error();
        return;
    }
    auto merged = merge_x_scene(scene.value(), assets::file_label(ModelSubor));
    if (!merged) {
        error_ = merged.error();
        return;
    }
    auto mesh = DeviceMesh::create(device_, std::move(merged).value());
    if (!mesh) {
        error_ = assets::printable(assets::file_label(ModelSubor)) + ": the device cannot hold the mesh";
        return;
    }
    Model model;
    model.file = ModelSubor;
    model.name = Fit_Name(IDObjektu);
    model.mesh = mesh;
    const assets::MeshData& data = mesh->data();
    model.material_count = std::int32_t(data.materials.size());
    Load_Mesh_Materials(textures_, texture_folder_, data, model.materials, model.texture_ids);
    // A model without materials still gets one texture id 0, so ID_textury has a value to return.
    if (model.texture_ids.empty())
        model.texture_ids.push_back(0);
    // The box starts at plus and minus 1e8, so the first vertex replaces both ends; a mesh without
    // vertices keeps the inverted box.
    for (const assets::Vertex274& v : data.vertices) {
        if (v.x < model.box_min.x) model.box_min.x = v.x;
        if (v.y < model.box_min.y) model.box_min.y = v.y;
        if (v.z < model.box_min.z) model.box_min.z = v.z;
        if (v.x > model.box_max.x) model.box_max.x = v.x;
        if (v.y > model.box_max.y) model.box_max.y = v.y;
        if (v.z > model.box_max.z) model.box_max.z = v.z;
    }
    // Keeps the window answering while a level's models load.
    Pump_Messages();
    // The count is 8-bit: once it is full, the record after the counted ones
    // is overwritten by every further add.
    ++generation_;
    // True only when 255 records are counted and an extra one is held: the 256th add pushes it,
    // and every later add overwrites index 255.
    if (models_.size() > count_)
        models_[count_] = std::move(model);
    else
        models_.push_back(std::move(model));
    if (count_ < 255)
        ++count_;
}

const Manazer_Objektov_3D::Model* Manazer_Objektov_3D::at(float index) const
{
    long i = 0;
    // Bounded by the held records, not the count, so the uncounted record after a full table is
    // reachable here.
    if (!texture_index(index, i) || i < 0 || std::size_t(i) >= models_.size())
        return nullptr;
    return &models_[std::size_t(i)];
}

float Manazer_Objektov_3D::Hladaj_model(const std::string& meno) const
{
    // Only counted records are searched, so the uncounted one is never found by name; a match at
    // index 0 and no match both return 0.
    for (std::size_t i = 0; i < count_ && i < models_.size(); ++i)
        if (models_[i].name == meno)
            return float(i);
    return 0;
}

std::string Manazer_Objektov_3D::Meno_objektu(float index) const
{
    const Model* m = at(index);
    return m ? m->name : std::string();
}

std::string Manazer_Objektov_3D::ID_Meno_objektu(float index) const
{
    const Model* m = at(index);
    return m ? m->name : std::string();
}

float Manazer_Objektov_3D::ID_textury(float index) const
{
    const Model* m = at(index);
    return m && !m->texture_ids.empty() ? m->texture_ids.front() : 0.0f;
}

std::shared_ptr<DeviceMesh> Manazer_Objektov_3D::model(float index) const
{
    const Model* m = at(index);
    return m ? m->mesh : nullptr;
}

Vector3 Manazer_Objektov_3D::Zisti_BBoxMin(float index) const
{
    const Model* m = at(index);
    return m ? m->box_min : Vector3{};
}

Vector3 Manazer_Objektov_3D::Zisti_BBoxMax(float index) const
{
    const Model* m = at(index);
    return m ? m->box_max : Vector3{};
}

bool Manazer_Objektov_3D::Add_To_Batch(float index, const Matrix& world, MeshBatch& batch) const
{
    const Model* m = at(index);
    if (!m || !m->mesh)
        return true;
    for (std::size_t i = 0; i < m->materials.size(); ++i)
        if (!batch.add(*m->mesh, i, world, m->materials[i], textures_, m->texture_ids[i]))
            return false;
    return true;
}

void Manazer_Objektov_3D::Render_D3DXMesh(float index, const Vector3& pozicia, float Mierka, std::uint32_t Fillmode,
                                          bool Render_objekt, bool Render_boudingbox, const Vector3* heading_point)
{
    const Model* m = at(index);
    if (!m)
        return;
    // The fill mode is set even when neither the object nor the box is drawn.
    device_.set_render_state(RenderState::FillMode, Fillmode);
    if (Render_objekt && m->mesh) {
        for (std::size_t i = 0; i < m->materials.size(); ++i) {
            device_.set_material(m->materials[i]);
            textures_.Nastav_texturu(m->texture_ids[i]);
            m->mesh->draw_subset(device_, i);
        }
    }
    if (Render_boudingbox) {
        // Each box corner is scaled by Mierka and then moved by pozicia: a box from (-1,0,-1) to
        // (1,2,1) with Mierka 2 at (10,0,0) spans (8,0,-2) to (12,4,2).
        Draw_Box_Outline(m->box_min * Mierka + pozicia, m->box_max * Mierka + pozicia);
        if (heading_point)
            Draw_Line({0, 1, 0}, *heading_point, 1, 1, 1);
    }
}

} // namespace blix
