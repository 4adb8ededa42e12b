// Manazer_Objektov_3D: the library of reusable models. Each entry is one X
// file loaded whole as a single mesh under a short name ("bedna", "bomba",
// "BonusA"...). Names are held and compared as 25-character fields (cut or
// padded with spaces); callers pass them in that form.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Device.h"
#include "DeviceMesh.h"
#include "MeshBatch.h"
#include "TextureManager.h"

namespace blix {

// A text cut or padded with spaces to exactly 25 characters.
std::string Fit_Name(const std::string& text);

class Manazer_Objektov_3D {
public:
    struct Model {
        std::string file;
        std::string name;  // 25 characters
        std::shared_ptr<DeviceMesh> mesh;
        std::int32_t material_count = 0;
        std::vector<Material> materials;
        std::vector<float> texture_ids;
        Vector3 box_min{1.0e8f, 1.0e8f, 1.0e8f};
        Vector3 box_max{-1.0e8f, -1.0e8f, -1.0e8f};
    };

    Manazer_Objektov_3D(Device& device, Manazer_Textur& textures, std::string texture_folder);

    // Adds the X file `ModelSubor` as one model named `IDObjektu`. A file that
    // cannot be read adds nothing (last_error() says why). The count stops at
    // 255: further adds overwrite the one record after the counted ones.
    void PridajModel(const std::string& ModelSubor, const std::string& IDObjektu);
    // Index of the first model whose 25-character name equals `meno`; 0 when none.
    float Hladaj_model(const std::string& meno) const;
    // The 25-character name; empty for an index outside the table.
    std::string Meno_objektu(float index) const;
    std::string ID_Meno_objektu(float index) const;
    std::uint8_t Pocet_objektov() const { return count_; }
    // Texture id of the model's first material; 0 for an index outside the table.
    float ID_textury(float index) const;
    // The model's mesh; null for an index outside the table.
    std::shared_ptr<DeviceMesh> model(float index) const;
    Vector3 Zisti_BBoxMin(float index) const;
    Vector3 Zisti_BBoxMax(float index) const;
    // Draws the model with the current world transform. The outline is the
    // box scaled by `Mierka` and moved to `pozicia` (no rotation); with it a
    // line from (0, 1, 0) towards `heading_point` when one is given (the
    // game passes the point ahead of the first player).
    void Render_D3DXMesh(float index, const Vector3& pozicia, float Mierka, std::uint32_t Fillmode, bool Render_objekt,
                         bool Render_boudingbox, const Vector3* heading_point = nullptr);

    // Adds the model's subsets, placed by `world`, to `batch` as
    // Render_D3DXMesh would draw them. False when the model cannot go into a
    // batch (see MeshBatch::add); an index outside the table adds nothing.
    bool Add_To_Batch(float index, const Matrix& world, MeshBatch& batch) const;
    // Bumped by every add: a batch made from the models is stale after it.
    std::uint64_t generation() const { return generation_; }
    const std::string& last_error() const { return error_; }
    // Records held, the uncounted one after a full table included.
    std::size_t record_count() const { return models_.size(); }

private:
    void add(const std::string& ModelSubor, const std::string& IDObjektu);
    const Model* at(float index) const;

    Device& device_;
    Manazer_Textur& textures_;
    std::string texture_folder_;
    std::vector<Model> models_;
    std::uint8_t count_ = 0;
    std::uint64_t generation_ = 0;
    std::string error_;
};

} // namespace blix
