// MD2_Load: one animated character read from an MD2 file and played. Every
// keyframe is expanded at load into a ready-to-draw triangle list; each draw
// blends two keyframes through the collision library's AnimateLinearDLL and
// uploads the result into one vertex buffer.
//
// The keyframes that follow each other are the frames whose names begin with
// FramePrefix ("run", "stand"), walked forward with three frames of
// look-ahead. A prefix no frame has ends the search after one full cycle and
// keeps the last look-ahead frame; models with fewer than four frames have
// their look-ahead clamped to the last frame. Characters are lit with smooth
// normals worked out from each keyframe's own triangles.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Device.h"
#include "Md2File.h"
#include "TextureManager.h"

namespace blix {

// Smooth vertex normals of one expanded keyframe (3 vertices per triangle):
// each model vertex gets the normalised sum of the normals of the triangles
// around it, turned outwards for the model as a whole. `corner_vertex` names
// the model vertex of every corner.
void Md2_Smooth_Normals(std::vector<MeshVertex>& corners, const std::vector<std::uint16_t>& corner_vertex,
                        std::size_t vertex_count);

class MD2_Load {
public:
    // The high-resolution counter: a reading and its ticks per second.
    struct Clock {
        std::function<std::int64_t()> counter;
        std::function<std::int64_t()> frequency;
    };

    MD2_Load(Device& device, Manazer_Textur& textures);

    std::int64_t Takt = 0;
    std::int64_t Dauer = 0;
    bool bUseTexture = true;
    std::string FramePrefix;
    std::int32_t AnimType = 1;
    std::int32_t MD2AnimSpeed = 1000;
    bool Loaded = false;

    // False (reason in last_error()) when the file is not a sound MD2 version 8
    // model, or when the device cannot hold its vertex buffer (then the frames
    // stay loaded and Loaded stays false).
    bool LoadMD2(const std::string& ModelPath);
    void NastavMD2Texturu(const std::string& IDMeno_Textury);
    // Steps and draws the model with the current world transform. A non-zero
    // status or frame id takes explicit control of the frames (ids are clamped
    // to the model's frames); all zero lets the clock and the prefix drive
    // them. Attached models are drawn following this model's frames. False,
    // drawing nothing, for a model that is not loaded.
    bool render(MD2_Load* WeaponModel, MD2_Load* BrnenieModel, float AnimationStatus, std::int32_t FrameIDFrom,
                std::int32_t FrameIDTo, std::int32_t FrameIDTo2, std::int32_t FrameIDTo3, bool NoUpdate);

    float Citaj_AnimationStatus() const { return status_; }
    std::int32_t Citaj_FrameIDFrom() const { return from_; }
    std::int32_t Citaj_FrameIDTo() const { return to_; }
    std::int32_t Citaj_FrameIDTo2() const { return to2_; }
    std::int32_t Citaj_FrameIDTo3() const { return to3_; }
    std::int32_t Citaj_ActualFrameID() const { return from_; }
    std::int32_t Citaj_NumFrames() const { return last_frame_; }
    std::int32_t Citaj_NumTriangles() const { return std::int32_t(triangles_); }
    std::string Citaj_GetFrameName(std::int32_t FrameNumber) const;
    Vector3 Citaj_GetFrameScaling(std::int32_t FrameNumber) const;
    Vector3 Citaj_GetFrameTranslation(std::int32_t FrameNumber) const;
    Vector3 Citaj_BoxMin() const { return box_min_; }
    Vector3 Citaj_BoxMax() const { return box_max_; }
    const std::string& Current_Frame_Name() const { return frame_name_; }
    float Texture_ID() const { return texture_id_; }

    // The latest blended vertices (3 per triangle) and the expanded keyframes.
    const std::vector<MeshVertex>& blended() const { return blended_; }
    const std::vector<MeshVertex>& keyframe(std::int32_t frame) const;
    const std::shared_ptr<VertexBuffer>& vertex_buffer() const { return buffer_; }
    const std::string& last_error() const { return error_; }

    // Tests and tools replace the counter.
    void set_clock(Clock clock) { clock_ = std::move(clock); }

private:
    bool load(const std::string& ModelPath);
    void share_corners(const assets::Md2Model& model);
    struct Frame {
        std::string name;
        std::vector<MeshVertex> vertices;
        Vector3 scale, translation;
    };

    std::int64_t now();
    void step_frames();
    void blend_and_upload();
    std::int32_t clamp_frame(std::int32_t id) const;

    Device& device_;
    Manazer_Textur& textures_;
    Clock clock_;
    std::vector<Frame> frames_;
    std::int32_t last_frame_ = -1;
    std::size_t triangles_ = 0;
    std::string frame_name_;
    float status_ = 0;
    std::int32_t from_ = 0, to_ = 0, to2_ = 0, to3_ = 0;
    std::shared_ptr<VertexBuffer> buffer_;
    // Each corner's first twin (same vertex and texture point, so equal in
    // every keyframe): drawn through these indices a corner shared by several
    // triangles is lit once. Null when the model's corners have no twins.
    std::shared_ptr<IndexBuffer> corner_indices_;
    float texture_id_ = 0;
    std::vector<MeshVertex> blended_;
    Vector3 box_min_{}, box_max_{};
    std::int64_t last_step_ = 0;  // units of 1/10000 s
    std::string error_;
};

} // namespace blix
