// Plocha3D: a small batch of lit, textured triangles in world space that share
// one texture and one transparency, drawn from one device vertex buffer. The
// game keeps one (the light pool under the players): each level empties it
// and adds one flat 50 x 50 square; the main loop draws it at each player.
#pragma once

#include "Device.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace blix {

class Manazer_Textur;

// Vertices are BatchVertex (format 530, VertexFormats.h): the second texture
// pair always equals the first.

class Plocha3D {
public:
    // `texture_folder` ends with a separator; image names are looked up in it.
    Plocha3D(Device& device, Manazer_Textur& textures, std::string texture_folder);

    // Appends a square of two triangles in the plane y = 0 centred on the
    // origin, `Sirka` along x and `Dlzka` along z, facing down (normal
    // (0, -1, 0)), and makes `Textura1` and `transparent` (0..1) the texture
    // and material alpha of the whole batch. When no vertex buffer can be
    // made the triangles are kept but nothing else changes.
    void NewPridajTrojuholnik2(float Sirka, float Dlzka, const std::string& Textura1, float transparent);
    // Draws the batch with the current world transform and the shell's
    // render states; nothing when it is empty.
    void Render_Plocha_3D();
    // Empties the batch and drops its buffer; texture and transparency stay.
    void Reset_3D();

    float vertex_count() const { return float(vertices_.size()); }
    const std::vector<BatchVertex>& vertices() const { return vertices_; }
    float texture_id() const { return texture_id_; }
    float transparency() const { return transparency_; }
    std::int32_t stride() const { return stride_; }
    const std::shared_ptr<VertexBuffer>& buffer() const { return buffer_; }

private:
    // Corners p1, p2, p3; pattern 0 or -1 picks the texture coordinates; a
    // flag of 0 turns the face normal round.
    void add_triangle(const Vector3& p1, const Vector3& p2, const Vector3& p3, int pattern, int flag);
    // The back-buffer rectangle outside which the alpha test drops every
    // pixel of the batch (the texture is clear there); false when that
    // cannot be told, and the whole batch must be drawn.
    bool visible_rect(Rect& rect);

    // Texels of the bound texture whose alpha is not zero, inclusive
    // (none when `alpha_found_` is false), for the texture version seen last.
    std::weak_ptr<Texture> alpha_texture_;
    std::uint64_t alpha_version_ = 0;
    bool alpha_found_ = false;
    int alpha_left_ = 0, alpha_top_ = 0, alpha_right_ = 0, alpha_bottom_ = 0;

    Device& device_;
    Manazer_Textur& textures_;
    std::string texture_folder_;
    std::vector<BatchVertex> vertices_;
    float texture_id_ = 0;
    float transparency_ = 0;
    std::int32_t stride_ = 0;
    std::shared_ptr<VertexBuffer> buffer_;
};

// The program's batch, made on first use on the shell's device with the
// shell's texture manager and texture folder (made again when the device
// was replaced).
Plocha3D& Plocha_3D();

} // namespace blix
