/*
 * Keeps the CPU copies behind device resources: a texture's RGBA bytes with a version that each
 * replacement bumps, byte and index buffers whose writes check bounds before copying, and a font's
 * point size turned into pixels.
 */
#include "Resources.h"

#include <cmath>
#include <cstring>

namespace blix {

Texture::Texture(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
{
}

Texture::~Texture() = default;

std::uint32_t Texture::pixel(int x, int y) const
{
    // Any coordinate outside the image reads as 0 rather than touching memory.
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return 0;
    const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                                      static_cast<std::size_t>(x)) * 4];
    // Bytes are stored R, G, B, A and repacked with alpha on top: bytes 10, 20, 30, 255 give
    // 0xFF0A141E.
    return (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
}

void Texture::update(const std::uint8_t* rgba)
{
    // A null source clears every byte to zero; either way the version moves on, so the device sees
    // a change.
    if (rgba)
        std::memcpy(pixels_.data(), rgba, pixels_.size());
    else
        std::memset(pixels_.data(), 0, pixels_.size());
    ++version_;
}

bool VertexBuffer::write(std::size_t offset, const void* source, std::size_t bytes)
{
    // Offset is checked first, so bytes > size - offset cannot wrap around; a zero-byte write with
    // a null source still succeeds.
    if (offset > data_.size() || bytes > data_.size() - offset || (!source && bytes))
        return false;
    if (bytes)
        std::memcpy(data_.data() + offset, source, bytes);
    return true;
}

bool IndexBuffer::write16(std::size_t first, const std::uint16_t* source, std::size_t count)
{
    if (first > indices_.size() || count > indices_.size() - first || (!source && count))
        return false;
    for (std::size_t i = 0; i < count; ++i)
        indices_[first + i] = source[i];
    return true;
}

bool IndexBuffer::write32(std::size_t first, const std::uint32_t* source, std::size_t count)
{
    if (first > indices_.size() || count > indices_.size() - first || (!source && count))
        return false;
    // A narrow buffer keeps only the low 16 bits: 70000 is stored as 4464.
    for (std::size_t i = 0; i < count; ++i)
        indices_[first + i] = wide_ ? source[i] : (source[i] & 0xFFFFu);
    return true;
}

Font::~Font() = default;

// 96 pixels per 72 points, rounded to nearest: 12 points give 16 pixels, 9 give 12.
int Font::pixel_height() const { return static_cast<int>(std::lround(points_ * 96.0f / 72.0f)); }

} // namespace blix
