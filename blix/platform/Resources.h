// Device resources. They are created by a Device and shared between their
// owners (texture manager, meshes, batches) and the device while bound; each
// keeps a CPU copy of its contents, which is what the device draws from and
// what tests read back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace blix {

// An RGBA8 image, rows top to bottom, straight (not premultiplied) alpha.
class Texture {
public:
    Texture(int width, int height);
    virtual ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    // 0xAARRGGBB of one pixel; 0 outside the image.
    std::uint32_t pixel(int x, int y) const;
    // Replaces the contents: width*height*4 bytes.
    void update(const std::uint8_t* rgba);
    // Bumped by every update; the OpenGL device re-uploads when it changes.
    std::uint64_t version() const { return version_; }

private:
    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
    std::uint64_t version_ = 1;
};

class VertexBuffer {
public:
    VertexBuffer(std::size_t bytes, std::uint32_t format) : data_(bytes), format_(format) {}
    std::uint8_t* data() { return data_.data(); }
    const std::uint8_t* data() const { return data_.data(); }
    std::size_t size() const { return data_.size(); }
    std::uint32_t format() const { return format_; }
    // Copies `bytes` bytes in at `offset`; false (nothing copied) when they do not fit.
    bool write(std::size_t offset, const void* source, std::size_t bytes);

private:
    std::vector<std::uint8_t> data_;
    std::uint32_t format_;
};

class IndexBuffer {
public:
    IndexBuffer(std::size_t count, bool wide) : indices_(count), wide_(wide) {}
    // Indices are kept as 32-bit values whatever the format; a 16-bit buffer
    // only ever holds values up to 65535 (larger ones are cut to 16 bits on write).
    std::uint32_t* data() { return indices_.data(); }
    const std::uint32_t* data() const { return indices_.data(); }
    std::size_t count() const { return indices_.size(); }
    bool wide() const { return wide_; }
    bool write16(std::size_t first, const std::uint16_t* source, std::size_t count);
    bool write32(std::size_t first, const std::uint32_t* source, std::size_t count);

private:
    std::vector<std::uint32_t> indices_;
    bool wide_;
};

// A text font. The face name is the one asked for; `file` the font file it
// resolved to (empty on the headless device).
class Font {
public:
    Font(std::string face, float points, std::string file)
        : face_(std::move(face)), points_(points), file_(std::move(file))
    {
    }
    virtual ~Font();
    const std::string& face() const { return face_; }
    float points() const { return points_; }
    const std::string& file() const { return file_; }
    // Pixel height of a character cell at 96 pixels per inch.
    int pixel_height() const;

private:
    std::string face_;
    float points_;
    std::string file_;
};

} // namespace blix
