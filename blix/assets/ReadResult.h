#pragma once
// The outcome of reading a file: a value, or a message that names the file and
// the field that could not be read ("level01.x: Mesh 'box': face 3 index 40 out of range").
#include <cstdint>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace blix::assets {

// The text with every byte that is not printable (control bytes, DEL, and
// bytes that do not form UTF-8) written as \xNN, so a message built from
// names in a file stays one line of plain text.
std::string printable(std::string_view text);

// Failure messages are made printable as they are stored.
template <class T>
class ReadResult {
public:
    static ReadResult ok(T value) { ReadResult r; r.value_.emplace(std::move(value)); return r; }
    static ReadResult fail(const std::string& message) { ReadResult r; r.error_ = printable(message); return r; }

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

// Runs `read` (which returns a ReadResult); a failed allocation inside it
// becomes a refusal naming `label` instead of ending the program.
template <class Read>
auto without_abort(const std::string& label, Read&& read) -> decltype(read()) {
    try {
        return read();
    } catch (const std::bad_alloc&) {
        return decltype(read())::fail(label + ": not enough memory to read the file");
    } catch (const std::length_error&) {
        return decltype(read())::fail(label + ": not enough memory to read the file");
    }
}

// Reads a whole file into memory without blocking on it; anything that is not
// a regular file is refused. Fails with a message naming the file.
ReadResult<std::vector<std::uint8_t>> read_file_bytes(const std::string& path);

// The last component of a path, for messages.
std::string file_label(const std::string& path);

} // namespace blix::assets
