/*
 * Loads X model files into a list of models, each with a device mesh, its materials, texture ids,
 * world matrix and box, and draws them. Load resets the per-load state and calls load_file, which
 * walks the file's top-level frames and meshes. walk_frame recurses into children and stores each
 * transform matrix in the slot of the next model, while load_mesh builds each distinct mesh object
 * once per load and then appends a model. Models accumulate across loads until Uvolni_pamet_FileX
 * clears them. Rendering either draws everything as one batch or goes model by model, optionally
 * culled by the camera square, the frustum and a view fan.
 */
#include "FileX_Load.h"

#include <cmath>

#include "Help.h"
#include "QuarvikLibrary.h"
#include "TexturePath.h"
#include "XFile.h"
#include "XMesh.h"
#include "view_frustum.h"

namespace blix {

namespace {

// Frames nested deeper than this (or a reference that leads back into its own
// frame) end the load instead of the stack.
constexpr int kMaxFrameDepth = 256;

// Copies 16 floats in row order into the 4x4 matrix.
Matrix to_matrix(const float* m)
{
    Matrix out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out.m[r][c] = m[r * 4 + c];
    return out;
}

} // namespace

void Draw_Box_Outline(const Vector3& lo, const Vector3& hi)
{
    // Corners 0 to 3 are the bottom face and 4 to 7 the top face in the same order, so the edge
    // table draws both rings and the four uprights.
    const Vector3 c[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z},
                          {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    static constexpr int kEdges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                          {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (const auto& e : kEdges)
        Draw_Line(c[e[0]], c[e[1]], 1.0f, 1.0f, 1.0f);
}

FileX_Load::FileX_Load(Device& device, Manazer_Textur& textures, std::string texture_folder)
    : device_(device), textures_(textures), texture_folder_(std::move(texture_folder))
{
}

void FileX_Load::ensure_slot(std::size_t k)
{
    // Matrix slots grow to index k and are filled with identity, and written flags are filled with
    // false; existing slots are kept.
    if (matrices_.size() <= k)
        matrices_.resize(k + 1, matrix_identity());
    if (written_.size() <= k)
        written_.resize(k + 1, false);
}

bool FileX_Load::Load(const std::string& subor, bool Vytvorit_BBox)
{
    error_.clear();
    batch_.clear();
    batch_tried_ = false;
    bool ok = false;
    try {
        ok = load_file(subor, Vytvorit_BBox);
    } catch (const std::bad_alloc&) {
        error_ = assets::printable(assets::file_label(subor)) + ": not enough memory to load the meshes";
    }
    // Built meshes are shared only within one load; clearing drops the map entries, which are
    // keyed by the addresses of objects in that file.
    built_.clear();
    return ok;
}

bool FileX_Load::spend(std::uint64_t units, const std::string& label)
{
    // Each spend draws from the budget set in load_file. The first overdraft records the error,
    // and every later spend fails too.
    if (units <= budget_) {
        budget_ -= units;
        return true;
    }
    if (error_.empty())
        error_ = assets::printable(label) + ": the file names its objects by reference more often than its size allows";
    return false;
}

bool FileX_Load::load_file(const std::string& subor, bool Vytvorit_BBox)
{
    // Flags are cleared but slots are kept, so the slots for new models start unwritten.
    written_.assign(written_.size(), false);
    last_matrix_ = matrix_identity();
    built_.clear();
    auto file = assets::load_x_file(subor);
    if (!file) {
        error_ = file.error();
        return false;
    }
    // References let a small file name the same frames and meshes over and
    // over: each model and frame child walked costs from a budget in
    // proportion to the file, so loading stays linear in its size.
    budget_ = file->body_size() / 16 + 65536;
    const std::string label = assets::file_label(subor);
    for (const assets::XDataObject* object : file->objects()) {
        if (object->is("Frame")) {
            if (!walk_frame(*object, Vytvorit_BBox, label, 0))
                return false;
        } else if (object->is("Mesh")) {
            // A top-level mesh sits in no frame, so its slot is set to identity before loading.
            const std::size_t k = models_.size();
            ensure_slot(k);
            matrices_[k] = matrix_identity();
            written_[k] = true;
            if (!load_mesh(*object, Vytvorit_BBox, label))
                return false;
        }
    }
    return true;
}

bool FileX_Load::walk_frame(const assets::XDataObject& frame, bool boxes, const std::string& label, int depth)
{
    // Depth counts frames from the top-level one at 0, so 256 nested levels are the limit.
    if (depth >= kMaxFrameDepth) {
        error_ = assets::printable(label + ": frame '" + frame.name() + "' nested too deeply");
        return false;
    }
    for (const assets::XChild& c : frame.children()) {
        if (!spend(1, label))
            return false;
        // A reference stands for the object it names; one that names nothing
        // in the file is a broken frame tree.
        if (!c.object) {
            error_ = assets::printable(label + ": frame '" + frame.name() + "' refers to '" + c.reference_name +
                                       "', which the file does not hold");
            return false;
        }
        const assets::XDataObject& child = *c.object;
        if (child.is("Frame")) {
            if (!walk_frame(child, boxes, label, depth + 1))
                return false;
        } else if (child.is("Mesh")) {
            if (!load_mesh(child, boxes, label))
                return false;
        } else if (child.is("FrameTransformMatrix")) {
            // The matrix goes in the slot of the model that will be appended next. It also becomes
            // last_matrix_ for later meshes that find their slot unwritten.
            const std::size_t k = models_.size();
            ensure_slot(k);
            matrices_[k] = matrix_identity();
            float m[16];
            if (!child.data_from_offset(0, sizeof m, m)) {
                error_ = assets::printable(label + ": transform matrix of frame '" + frame.name() + "' holds fewer than 16 values");
                return false;
            }
            matrices_[k] = to_matrix(m);
            last_matrix_ = matrices_[k];
            written_[k] = true;
        }
    }
    return true;
}

bool FileX_Load::load_mesh(const assets::XDataObject& object, bool boxes, const std::string& label)
{
    // try_emplace keys on the object's address, so a mesh reached again by reference reuses the
    // first build, its error included, without building or loading textures again.
    auto [found, fresh] = built_.try_emplace(&object);
    BuiltMesh& built = found->second;
    if (fresh) {
        auto data = assets::build_x_mesh(object, label);
        if (data) {
            built.mesh = DeviceMesh::create(device_, std::move(data).value());
            if (!built.mesh)
                built.error = assets::printable(label + ": mesh '" + object.name() + "' has no triangles to draw");
        } else {
            built.error = data.error();
        }
        if (built.mesh)
            Load_Mesh_Materials(textures_, texture_folder_, built.mesh->data(), built.materials, built.texture_ids);
    }
    // Every placement of the mesh costs one unit plus one per material, whether or not it was
    // built this time.
    if (!spend(1 + built.materials.size(), label))
        return false;

    const std::size_t k = models_.size();
    ensure_slot(k);
    // A mesh no matrix was read for in its own slot keeps the last one read
    // (several meshes in one frame share its transform).
    if (!written_[k]) {
        matrices_[k] = last_matrix_;
        written_[k] = true;
    }
    models_.emplace_back();
    Model& model = models_.back();
    model.name = object.name();
    // Only the first error of a load is kept. A mesh that failed to build still appends a model,
    // with no mesh and its box untouched by this mesh.
    if (!built.error.empty() && error_.empty())
        error_ = built.error;
    if (built.mesh) {
        model.mesh = built.mesh;
        model.material_count = std::int32_t(built.materials.size());
        model.materials = built.materials;
        model.texture_ids = built.texture_ids;
        // Adding the translation keeps the order of floats, so the moved box of
        // the vertices is the mesh's own box moved.
        const Matrix& w = matrices_[k];
        const assets::MeshData& mesh = built.mesh->data();
        float* lo[3] = {&model.box_min.x, &model.box_min.y, &model.box_min.z};
        float* hi[3] = {&model.box_max.x, &model.box_max.y, &model.box_max.z};
        for (int a = 0; a < 3; ++a) {
            // Only the translation row is added to the mesh box: a box from 0 to 2 on x under a
            // translation of 5 gives 5 to 7, and the model box only widens to cover it.
            const float low = mesh.box_min[std::size_t(a)] + w.m[3][a];
            const float high = mesh.box_max[std::size_t(a)] + w.m[3][a];
            if (low < *lo[a]) *lo[a] = low;
            if (high > *hi[a]) *hi[a] = high;
        }
    }
    // The box goes to the external box database only when boxes are requested and that function
    // pointer is set.
    if (boxes && quarvik().DatabazaBBoxuADD) {
        const QuarvikVector lo{model.box_min.x, model.box_min.y, model.box_min.z};
        const QuarvikVector hi{model.box_max.x, model.box_max.y, model.box_max.z};
        quarvik().DatabazaBBoxuADD(&lo, &hi);
    }
    return true;
}

float Load_Mesh_Texture(Manazer_Textur& textures, const std::string& folder, const std::string& name)
{
    // Names come from the model file: every file tried goes through the one
    // check that keeps it inside the texture folder, the ".jpg" stand-in
    // included. A name that leads nowhere there gets the fallback image.
    std::string path = folder + "nic.bmp";
    // The name is tried as given first; otherwise its last three characters are swapped for jpg,
    // so wall.bmp is tried as wall.jpg.
    if (auto found = assets::resolve_texture_path(folder, name)) {
        path = found->string();
    } else if (name.size() >= 3) {
        std::string jpg = name;
        jpg.replace(jpg.size() - 3, 3, "jpg");
        if (auto stand_in = assets::resolve_texture_path(folder, jpg))
            path = stand_in->string();
    }
    // The resolved path is loaded under the name from the file, and the texture id comes back as a
    // float.
    return textures.Nacitaj_texturu(path, name);
}

void Load_Mesh_Materials(Manazer_Textur& textures, const std::string& folder, const assets::MeshData& mesh,
                         std::vector<Material>& materials, std::vector<float>& texture_ids)
{
    for (std::size_t i = 0; i < mesh.materials.size(); ++i) {
        Material m = to_device_material(mesh.materials[i]);
        // Ambient is taken from diffuse, overriding the file's ambient colour.
        m.ambient = m.diffuse;
        materials.push_back(m);
        // Materials beyond the texture name list get an empty name, which goes through the same
        // lookup.
        const std::string& name = i < mesh.texture_names.size() ? mesh.texture_names[i] : std::string();
        texture_ids.push_back(Load_Mesh_Texture(textures, folder, name));
    }
}

void FileX_Load::Uvolni_pamet_FileX()
{
    // Drops all models and the batch; matrix slots stay allocated but unwritten.
    models_.clear();
    batch_.clear();
    batch_tried_ = false;
    written_.assign(written_.size(), false);
}

void FileX_Load::compute_fan()
{
    constexpr float k = kDegreesToRadians;
    // Builds a horizontal fan around the camera from its yaw. It has one point 10 units away and
    // five points 35 units away, the outer four at 90 plus or minus q and 2q degrees from the yaw,
    // where q is 24.
    const float h = Camera_Yaw * k;
    const Vector3 c = Camera_Position;
    auto at = [&](float r, float a) { return Vector3{c.x + r * std::cos(a), 0.0f, c.z - r * std::sin(a)}; };
    const float q = 96.0f / 4.0f;
    fan_quarter_ = q;
    fan_[0] = at(10.0f, h - 4.712389f);
    fan_[1] = at(35.0f, h - (90.0f + 2 * q) * k);
    fan_[2] = at(35.0f, h - (90.0f + q) * k);
    fan_[3] = at(35.0f, h - 1.5707964f);
    fan_[4] = at(35.0f, h - (90.0f - q) * k);
    fan_[5] = at(35.0f, h - (90.0f - 2 * q) * k);
}

bool FileX_Load::In_View_Fan(const Vector3& p) const
{
    const Vector3 flat{p.x, 0.0f, p.z};
    // The four triangles share fan_[0] and together cover the fan from fan_[1] to fan_[5]; only x
    // and z are compared.
    return Point_In_Triangle(flat, fan_[0], fan_[2], fan_[3]) || Point_In_Triangle(flat, fan_[0], fan_[3], fan_[4]) ||
           Point_In_Triangle(flat, fan_[0], fan_[1], fan_[2]) || Point_In_Triangle(flat, fan_[0], fan_[4], fan_[5]);
}

bool FileX_Load::Model_In_View(std::size_t k) const
{
    if (k >= models_.size())
        return false;
    const Model& m = models_[k];
    const Vector3 c = Camera_Position;
    // Footprint against the 70 x 70 square around the camera; a shared edge is no overlap.
    const float view[4] = {c.x - 35.0f, c.z - 35.0f, c.x + 35.0f, c.z + 35.0f};
    const float foot[4] = {m.box_min.x, m.box_min.z, m.box_max.x, m.box_max.z};
    if (!(foot[0] < view[2] && view[0] < foot[2] && foot[1] < view[3] && view[1] < foot[3]))
        return false;
    // After the square test the box must pass Box_Visible. Then at least one of five ground
    // points, the model's translation or one of its footprint corners, must fall in the view fan.
    if (!Box_Visible(m.box_min, m.box_max))
        return false;
    const Matrix& w = matrices_[k];
    const Vector3 points[5] = {{w.m[3][0], 0, w.m[3][2]},
                               {m.box_min.x, 0, m.box_min.z},
                               {m.box_min.x, 0, m.box_max.z},
                               {m.box_max.x, 0, m.box_max.z},
                               {m.box_max.x, 0, m.box_min.z}};
    for (const Vector3& p : points)
        if (In_View_Fan(p))
            return true;
    return false;
}

void FileX_Load::draw_model(std::size_t k, bool blend)
{
    const Model& m = models_[k];
    // The world transform is set even for a model without a mesh.
    device_.set_transform(TransformKind::World, matrices_[k]);
    if (!m.mesh)
        return;
    for (std::size_t i = 0; i < m.materials.size(); ++i) {
        device_.set_material(m.materials[i]);
        textures_.Nastav_texturu(m.texture_ids[i]);
        // With blend on, the blending states are set again before each subset is drawn.
        if (blend) {
            device_.set_render_state(RenderState::SrcBlend, blend::kSrcColor);
            device_.set_render_state(RenderState::DestBlend, blend::kDestAlpha);
            device_.set_render_state(RenderState::AlphaBlendEnable, 1);
        }
        m.mesh->draw_subset(device_, i);
    }
}

bool FileX_Load::draw_batch()
{
    if (models_.empty())
        return false;
    // The batch is attempted once per load or clear. A rejected add or a failed build empties it,
    // and later calls then go straight to the per-model path.
    if (!batch_tried_) {
        batch_tried_ = true;
        batch_.clear();
        bool whole = true;
        for (std::size_t k = 0; k < models_.size() && whole; ++k) {
            const Model& m = models_[k];
            if (!m.mesh)
                continue;
            for (std::size_t i = 0; i < m.materials.size() && whole; ++i)
                whole = batch_.add(*m.mesh, i, matrices_[k], m.materials[i], textures_, m.texture_ids[i]);
        }
        if (!whole || !batch_.build(device_))
            batch_.clear();
    }
    if (!batch_.built())
        return false;
    batch_.draw(device_);
    // Leaves the world transform as the last model's, as the per-model loop does when it reaches
    // that model.
    device_.set_transform(TransformKind::World, matrices_[models_.size() - 1]);
    return true;
}

void FileX_Load::Render_D3DXMesh(std::uint32_t Fillmode, bool Render_objekt, bool Render_boudingbox,
                                 bool detekcia_vykreslovania)
{
    device_.set_render_state(RenderState::FillMode, Fillmode);
    // The fan is refreshed on every call because Model_In_View reads it.
    compute_fan();
    // The batch is used only when drawing objects without boxes or view tests. Otherwise, or when
    // the batch is not built, models are drawn one by one.
    if (Render_objekt && !Render_boudingbox && !detekcia_vykreslovania && draw_batch())
        return;
    for (std::size_t k = 0; k < models_.size(); ++k) {
        if (Render_objekt && (!detekcia_vykreslovania || Model_In_View(k)))
            draw_model(k, false);
        if (Render_boudingbox)
            Draw_Box_Outline(models_[k].box_min, models_[k].box_max);
    }
}

} // namespace blix
