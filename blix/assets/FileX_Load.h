// FileX_Load: a level's fixed geometry read from one X file as a flat table of
// static meshes, each with the transform of the frame it sits in, its
// materials, texture ids and a world box; drawn every frame, optionally culled
// against the camera's view fan. Also answers picking, box and name queries
// and hands a mesh's triangles to the detection plane.
//
// Flattening: frame matrices are not multiplied together. A transform matrix
// met while k meshes have been loaded is written into slot k, so mesh k takes
// the last matrix read before it; a mesh outside any frame gets the identity.
// Boxes are the mesh's vertex box moved by the slot's translation only.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Device.h"
#include "DeviceMesh.h"
#include "MeshBatch.h"
#include "TextureManager.h"

namespace blix {

namespace assets { class XDataObject; }

class FileX_Load {
public:
    struct Model {
        std::string name;
        std::shared_ptr<DeviceMesh> mesh;      // null when the mesh could not be built
        std::vector<BatchVertex> triangle_vertices; // filled by Vytvor_zoznam_trojuholnikov
        float triangle_vertex_count = 0;
        std::vector<Material> materials;
        std::int32_t material_count = 0;
        std::vector<float> texture_ids;
        Vector3 box_min{1.0e8f, 1.0e8f, 1.0e8f};
        Vector3 box_max{-1.0e8f, -1.0e8f, -1.0e8f};
    };

    // `texture_folder` is where the meshes' texture names are looked for.
    FileX_Load(Device& device, Manazer_Textur& textures, std::string texture_folder);

    // Appends the meshes of the X file `subor`. With `Vytvorit_BBox` each
    // mesh's box also goes into the collision library's box database. False
    // (with a reason in last_error()) when the file cannot be read or its frame
    // tree is broken; the models read before the fault stay. A frame or mesh
    // named by reference is walked again, but a mesh is built once and shared;
    // models and frame entries together may number at most the body's size / 16
    // + 65536, so references cannot make a small file load for ever.
    bool Load(const std::string& subor, bool Vytvorit_BBox);
    // Without culling and boxes the models go as one batch (MeshBatch.h).
    void Render_D3DXMesh(std::uint32_t Fillmode, bool Render_objekt, bool Render_boudingbox,
                         bool detekcia_vykreslovania);
    void Uvolni_pamet_FileX();

    // --- picking and queries ---
    float Zisti_oznaceny_objekt(std::int32_t l_new_x, std::int32_t l_new_y);
    void Render_Selected_D3DXMesh(std::int32_t kurzorX, std::int32_t kurzorY, std::uint32_t Fillmode,
                                  bool Render_objekt, bool Render_boudingbox);
    const std::string& Meno_oznaceneho_objektu() const { return selected_name_; }
    float ID_oznaceneho_objektu() const { return selected_id_; }
    std::int32_t ID_face_oznaceneho_objektu() const { return selected_face_; }
    // Barycentric coordinates and distance of the latest hit.
    float Hit_U() const { return hit_u_; }
    float Hit_V() const { return hit_v_; }
    float Hit_Distance() const { return hit_distance_; }
    bool Detekcia_B_Boxu(const Vector3& l_pozicia, float box, const std::string& neoveruj_objekt);
    float Bbox_Y() const { return bbox_y_; }
    float Hladaj_ID_Modelu(const std::string& temp_meno) const;
    // Builds model k's triangle vertex list (positions moved by the slot's
    // translation). False for an index outside the table or a mesh without data.
    bool Vytvor_zoznam_trojuholnikov(float model);
    // Hands every position of model k's triangle vertex list, in order, to
    // `pridaj_udaj` (the detection plane's Pridaj_udaj).
    void Prenes_udaje(float temp_ID_modelu, const std::function<void(float, float, float)>& pridaj_udaj) const;

    // --- state ---
    float model_count() const { return float(models_.size()); }
    const std::vector<Model>& models() const { return models_; }
    const std::vector<Matrix>& matrices() const { return matrices_; }
    // The fan points P0..P5 of the latest Render_D3DXMesh.
    const std::array<Vector3, 6>& view_fan() const { return fan_; }
    // Whether a point (y ignored) lies in the current view fan.
    bool In_View_Fan(const Vector3& p) const;
    // The view-fan culling decision for model k against the current camera.
    bool Model_In_View(std::size_t k) const;
    const std::string& last_error() const { return error_; }

private:
    // A mesh object built once per Load, whatever the number of references to it.
    struct BuiltMesh {
        std::shared_ptr<DeviceMesh> mesh;
        std::vector<Material> materials;
        std::vector<float> texture_ids;
        std::string error;
    };
    bool walk_frame(const assets::XDataObject& frame, bool boxes, const std::string& label, int depth);
    bool load_mesh(const assets::XDataObject& mesh, bool boxes, const std::string& label);
    bool load_file(const std::string& subor, bool boxes);
    bool spend(std::uint64_t units, const std::string& label);
    void ensure_slot(std::size_t k);
    void compute_fan();
    void draw_model(std::size_t k, bool blend);
    // Draws every model through the batch; false when they cannot go as one.
    bool draw_batch();
    void draw_box(std::size_t k) const;
    bool hit_test(std::size_t k, std::int32_t x, std::int32_t y);
    const Model* model_at(float id) const;

    Device& device_;
    Manazer_Textur& textures_;
    std::string texture_folder_;
    std::vector<Model> models_;
    std::vector<Matrix> matrices_;
    std::vector<bool> written_;        // slots written during the current Load
    Matrix last_matrix_ = matrix_identity();
    std::array<Vector3, 6> fan_{};
    float fan_quarter_ = 24.0f;
    std::string selected_name_;
    float selected_id_ = -1;
    std::int32_t selected_face_ = -1;
    float hit_u_ = 0, hit_v_ = 0, hit_distance_ = 0;
    float bbox_y_ = 0;
    std::string error_;
    // Every model's subsets merged for the draws without culling or boxes;
    // made at the first such draw after a load.
    MeshBatch batch_;
    bool batch_tried_ = false;
    std::unordered_map<const assets::XDataObject*, BuiltMesh> built_;  // during Load only
    std::uint64_t budget_ = 0;                                          // during Load only
};

// The texture id of a texture name from a model file. The name, and then the
// same name ending in "jpg", are looked for inside `folder` (ending in '/')
// only, through the one check that keeps names from leading out of it (by
// "..", absolute names or symbolic links); a name found in neither form gets
// the folder's "nic.bmp".
float Load_Mesh_Texture(Manazer_Textur& textures, const std::string& folder, const std::string& name);
// Appends a mesh's materials as the device draws them (ambient = diffuse)
// and the texture id of each, loaded through Load_Mesh_Texture.
void Load_Mesh_Materials(Manazer_Textur& textures, const std::string& folder, const assets::MeshData& mesh,
                         std::vector<Material>& materials, std::vector<float>& texture_ids);

// The 12 edges of the box (low, high) as white lines.
void Draw_Box_Outline(const Vector3& low, const Vector3& high);

} // namespace blix
