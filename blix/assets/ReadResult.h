#pragma once
// The outcome of reading a file: a value, or a message that names the file and
// the field that could not be read ("level01.x: Mesh 'box': face 3 index 40 out of range").
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace blix::assets {

template <class T>
class ReadResult {
public:
    static ReadResult ok(T value) { ReadResult r; r.value_.emplace(std::move(value)); return r; }
    static ReadResult fail(std::string message) { ReadResult r; r.error_ = std::move(message); return r; }

    explicit operator bool() const { return value_.has_value(); }
    const T& value() const& { return *value_; }
    T& value() & { return *value_; }
    T&& value() && { return std::move(*value_); }
    const T* operator->() const { return &*value_; }
    T* operator->() { return &*value_; }
    const std::string& error() const { return error_; }

private:
    std::optional<T> value_;
    std::string error_;
};

// Reads a whole file into memory; fails with a message naming the file.
ReadResult<std::vector<std::uint8_t>> read_file_bytes(const std::string& path);

// The last component of a path, for messages.
std::string file_label(const std::string& path);

} // namespace blix::assets
