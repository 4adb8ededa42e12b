// A device without a window: it keeps every state like the real one and
// records each draw, text and clear call so tests and tools can check what
// would have been drawn. It draws no triangles: its back buffer only ever
// holds the last clear colour.
#pragma once

#include "Device.h"

#include <cstring>
#include <string>
#include <vector>

namespace blix {

struct DrawRecord {
    PrimitiveType type;
    std::uint32_t primitive_count;
    std::uint32_t format;
    std::uint32_t stride;
    std::vector<std::uint8_t> vertices;  // the vertices the draw used (indexed: from min_index on)
    std::vector<std::uint32_t> indices;  // empty for non-indexed draws
    DeviceState state;                   // snapshot at the draw (textures included)

    // Reads vertex i as `T` (which must match the format's layout).
    template <typename T>
    T vertex(std::size_t i) const
    {
        T v{};
        if ((i + 1) * stride <= vertices.size() && sizeof(T) <= stride)
            std::memcpy(&v, vertices.data() + i * stride, sizeof(T));
        return v;
    }
};

struct TextRecord {
    std::string text;
    Rect rect;
    std::uint32_t color;
    std::string face;
    float points;
};

struct ClearRecord {
    std::uint32_t flags;
    std::uint32_t color;
    float z;
    std::uint32_t stencil;
};

class HeadlessDevice : public Device {
public:
    explicit HeadlessDevice(int width = 640, int height = 480);

    std::shared_ptr<Font> create_font(const std::string& face, float points) override;
    bool read_back_buffer(std::vector<std::uint8_t>& rgba) override;

    // Turn recording off for long runs (benchmarks); on by default.
    void set_recording(bool on) { recording_ = on; }
    const std::vector<DrawRecord>& draws() const { return draws_; }
    const std::vector<TextRecord>& texts() const { return texts_; }
    const std::vector<ClearRecord>& clears() const { return clears_; }
    void clear_records();

protected:
    bool do_clear(std::uint32_t flags, std::uint32_t color, float z, std::uint32_t stencil) override;
    bool do_present() override { return true; }
    bool do_draw(const DrawCall& call) override;
    bool do_draw_text(const Font& font, std::string_view text, const Rect& rect, std::uint32_t color) override;

private:
    bool recording_ = true;
    std::vector<DrawRecord> draws_;
    std::vector<TextRecord> texts_;
    std::vector<ClearRecord> clears_;
    std::uint32_t back_buffer_color_ = 0;
};

} // namespace blix
