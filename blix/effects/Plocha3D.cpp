#include "Plocha3D.h"

#include "EngineAssets.h"
#include "Globals.h"
#include "TextureManager.h"

#include <algorithm>
#include <memory>

namespace blix {

Plocha3D::Plocha3D(Device& device, Manazer_Textur& textures, std::string texture_folder)
    : device_(device), textures_(textures), texture_folder_(std::move(texture_folder))
{
}

void Plocha3D::add_triangle(const Vector3& p1, const Vector3& p2, const Vector3& p3, int pattern, int flag)
{
    static constexpr float kPattern0[3][2] = {{0, 1}, {0, 0}, {1, 1}};
    static constexpr float kPatternMinus1[3][2] = {{0, 0}, {1, 0}, {1, 1}};
    const auto& uv = pattern == 0 ? kPattern0 : kPatternMinus1;
    Vector3 n = vec3_normalize(vec3_cross(p1 - p3, p2 - p3));
    if (flag == 0)
        n = n * -1.0f;
    const Vector3 corners[3] = {p1, p2, p3};
    for (int i = 0; i < 3; ++i) {
        const float u = uv[i][0], v = uv[i][1];
        vertices_.push_back({corners[i].x, corners[i].y, corners[i].z, n.x, n.y, n.z, u, v, u, v});
    }
}

void Plocha3D::NewPridajTrojuholnik2(float Sirka, float Dlzka, const std::string& Textura1, float transparent)
{
    const float s = Sirka / 2, d = Dlzka / 2;
    add_triangle({-s, 0, -d}, {-s, 0, d}, {s, 0, -d}, 0, 0);
    add_triangle({-s, 0, d}, {s, 0, d}, {s, 0, -d}, -1, 0);

    auto buffer = device_.create_vertex_buffer(vertices_.size() * sizeof(BatchVertex), kBatchVertexFormat);
    if (!buffer)
        return;
    buffer_ = std::move(buffer);
    stride_ = sizeof(BatchVertex);
    buffer_->write(0, vertices_.data(), vertices_.size() * sizeof(BatchVertex));
    texture_id_ = textures_.Nacitaj_texturu(texture_folder_ + Textura1, Textura1);
    transparency_ = transparent;
}

void Plocha3D::Render_Plocha_3D()
{
    if (vertices_.empty() || !buffer_)
        return;
    Material m;
    m.diffuse = m.ambient = ColorValue{1, 1, 1, transparency_};
    device_.set_material(m);
    device_.set_vertex_format(kBatchVertexFormat);
    device_.set_stream_source(buffer_, std::uint32_t(stride_));
    textures_.Nastav_texturu(texture_id_);
    // The buffer holds what the last successful add copied; draw only that.
    const std::size_t drawn = std::min(vertices_.size(), buffer_->size() / sizeof(BatchVertex));
    for (std::size_t i = 0; i + 2 < drawn; i += 3)
        device_.draw_primitive(PrimitiveType::TriangleList, std::uint32_t(i), 1);
}

void Plocha3D::Reset_3D()
{
    vertices_.clear();
    buffer_.reset();
}

namespace {

struct BatchSlot {
    const Device* device = nullptr;
    std::unique_ptr<Plocha3D> batch;
};

} // namespace

Plocha3D& Plocha_3D()
{
    static BatchSlot slot;
    Device& d = device();
    if (!slot.batch || slot.device != &d) {
        slot.batch = std::make_unique<Plocha3D>(d, Textures(), Media_Paths.Maps);
        slot.device = &d;
    }
    return *slot.batch;
}

} // namespace blix
