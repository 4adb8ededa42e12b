/*
 * Implements the headless hooks: a clear with the target flag sets the one colour the back buffer
 * holds, and while recording is on each clear, draw and text call is appended to its list.
 */
#include "HeadlessDevice.h"

namespace blix {

HeadlessDevice::HeadlessDevice(int width, int height) : Device(width, height) {}

std::shared_ptr<Font> HeadlessDevice::create_font(const std::string& face, float points)
{
    return std::make_shared<Font>(face, points, std::string{});
}

bool HeadlessDevice::read_back_buffer(std::vector<std::uint8_t>& rgba)
{
    const std::size_t count = static_cast<std::size_t>(back_buffer_width()) * static_cast<std::size_t>(back_buffer_height());
    rgba.resize(count * 4);
    for (std::size_t i = 0; i < count; ++i) {
        // The 0xAARRGGBB colour is unpacked into R, G, B bytes with alpha always 255, so a clear
        // of 0x80336699 reads back as 0x33, 0x66, 0x99, 255.
        rgba[i * 4 + 0] = static_cast<std::uint8_t>(back_buffer_color_ >> 16);
        rgba[i * 4 + 1] = static_cast<std::uint8_t>(back_buffer_color_ >> 8);
        rgba[i * 4 + 2] = static_cast<std::uint8_t>(back_buffer_color_);
        rgba[i * 4 + 3] = 255;
    }
    return true;
}

void HeadlessDevice::clear_records()
{
    draws_.clear();
    texts_.clear();
    clears_.clear();
}

bool HeadlessDevice::do_clear(std::uint32_t flags, std::uint32_t color, float z, std::uint32_t stencil)
{
    // A depth-only clear leaves the back-buffer colour as it was but is still recorded.
    if (flags & clear_flags::kTarget)
        back_buffer_color_ = color;
    if (recording_)
        clears_.push_back({flags, color, z, stencil});
    return true;
}

bool HeadlessDevice::do_draw(const DrawCall& call)
{
    // With recording off a draw still succeeds but nothing is kept.
    if (!recording_)
        return true;
    // Vertex bytes (vertex_count times stride) and indices are copied, and the copied state keeps
    // shared references to the bound textures.
    DrawRecord record{call.type, call.primitive_count, call.format, call.layout.stride, {}, {}, state_};
    record.vertices.assign(call.vertices, call.vertices + static_cast<std::size_t>(call.vertex_count) * call.layout.stride);
    if (call.indices)
        record.indices.assign(call.indices, call.indices + call.index_count);
    draws_.push_back(std::move(record));
    return true;
}

bool HeadlessDevice::do_draw_text(const Font& font, std::string_view text, const Rect& rect, std::uint32_t color)
{
    if (recording_)
        texts_.push_back({std::string(text), rect, color, font.face(), font.points()});
    return true;
}

} // namespace blix
