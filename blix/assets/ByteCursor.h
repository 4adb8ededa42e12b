#pragma once
// Bounds-checked little-endian reader over a byte range that it does not own.
// Every read past the end yields zeros and sets failed(); callers check the flag
// once after a group of reads instead of testing every value.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

namespace blix::assets {

class ByteCursor {
public:
    ByteCursor() = default;
    ByteCursor(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    explicit ByteCursor(std::span<const std::uint8_t> bytes) : data_(bytes.data()), size_(bytes.size()) {}

    std::size_t size() const { return size_; }
    std::size_t position() const { return pos_; }
    std::size_t remaining() const { return pos_ < size_ ? size_ - pos_ : 0; }
    bool failed() const { return failed_; }
    bool at_end() const { return pos_ >= size_; }
    const std::uint8_t* data() const { return data_; }

    // Moves to an absolute offset; an offset beyond the end fails.
    bool seek(std::size_t offset) {
        if (offset > size_) { failed_ = true; pos_ = size_; return false; }
        pos_ = offset;
        return true;
    }
    bool skip(std::size_t count) {
        if (count > remaining()) { failed_ = true; pos_ = size_; return false; }
        pos_ += count;
        return true;
    }
    // True when count bytes can still be read; does not fail the cursor.
    bool has(std::size_t count) const { return count <= remaining(); }

    std::uint8_t u8() { std::uint8_t b[1]; take(b, 1); return b[0]; }
    std::uint16_t u16() {
        std::uint8_t b[2]; take(b, 2);
        return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
    }
    std::uint32_t u32() {
        std::uint8_t b[4]; take(b, 4);
        return std::uint32_t(b[0]) | (std::uint32_t(b[1]) << 8) | (std::uint32_t(b[2]) << 16) |
               (std::uint32_t(b[3]) << 24);
    }
    std::uint64_t u64() {
        std::uint64_t lo = u32();
        std::uint64_t hi = u32();
        return lo | (hi << 32);
    }
    std::int16_t i16() { return static_cast<std::int16_t>(u16()); }
    std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
    float f32() { std::uint32_t v = u32(); float f; std::memcpy(&f, &v, 4); return f; }
    double f64() { std::uint64_t v = u64(); double d; std::memcpy(&d, &v, 8); return d; }

    // Copies count bytes; past the end the destination is zero-filled.
    void bytes(void* out, std::size_t count) { take(static_cast<std::uint8_t*>(out), count); }

    // A fixed-size text field, cut at its first NUL.
    std::string fixed_text(std::size_t count) {
        std::string s;
        if (!has(count)) { failed_ = true; pos_ = size_; return s; }
        const char* p = reinterpret_cast<const char*>(data_ + pos_);
        std::size_t n = 0;
        while (n < count && p[n] != '\0') ++n;
        s.assign(p, n);
        pos_ += count;
        return s;
    }

private:
    void take(std::uint8_t* out, std::size_t count) {
        // Nothing to copy: `out` may be the null data of an empty vector.
        if (count == 0) return;
        if (count > remaining()) {
            std::memset(out, 0, count);
            failed_ = true;
            pos_ = size_;
            return;
        }
        std::memcpy(out, data_ + pos_, count);
        pos_ += count;
    }

    const std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t pos_ = 0;
    bool failed_ = false;
};

} // namespace blix::assets
