/*
 * Helpers for reading results. read_file_bytes wraps read_regular_file in a ReadResult and puts
 * the file's last path component in front of any error. file_label gives that component. printable
 * keeps printable ASCII and well-formed, non-control UTF-8, and writes every other byte as \xNN.
 * It relies on utf8_length to accept multi-byte sequences.
 */
#include "ReadResult.h"

#include "FileBytes.h"

namespace blix::assets {

ReadResult<std::vector<std::uint8_t>> read_file_bytes(const std::string& path) {
    using R = ReadResult<std::vector<std::uint8_t>>;
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!read_regular_file(path, bytes, error)) return R::fail(file_label(path) + ": " + error);
    return R::ok(std::move(bytes));
}

std::string file_label(const std::string& path) {
    auto pos = path.find_last_of("/\\");
    // Either slash kind separates: "models\\box.x" gives "box.x". A path with no separator is
    // returned whole, and a trailing separator gives an empty label.
    return pos == std::string::npos ? path : path.substr(pos + 1);
}

namespace {

// Length of the well-formed UTF-8 sequence at the start of `s` that is not a
// control character, or 0.
std::size_t utf8_length(std::string_view s) {
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char c = b(0);
    // The lead byte picks the length: 0xf0–0xf4 four, other bytes from 0xe0 three, 0xc2–0xdf two.
    // Anything else, including 0xc0, 0xc1 and continuation bytes, gives 0.
    std::size_t n = c >= 0xf0 && c <= 0xf4 ? 4 : c >= 0xe0 ? 3 : c >= 0xc2 && c < 0xe0 ? 2 : 0;
    // A sequence cut off by the end of the text is rejected.
    if (n == 0 || n > s.size()) return 0;
    for (std::size_t i = 1; i < n; ++i)
        if ((b(i) & 0xc0) != 0x80) return 0;
    // U+0080–U+009F, for example the bytes c2 85, are control characters and get escaped.
    if (n == 2 && c == 0xc2 && b(1) < 0xa0) return 0;           // C1 controls
    if (n == 3 && c == 0xe0 && b(1) < 0xa0) return 0;           // overlong
    if (n == 3 && c == 0xed && b(1) >= 0xa0) return 0;          // surrogates
    if (n == 4 && c == 0xf0 && b(1) < 0x90) return 0;           // overlong
    if (n == 4 && c == 0xf4 && b(1) >= 0x90) return 0;          // beyond U+10FFFF
    return n;
}

} // namespace

std::string printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    static constexpr char kHex[] = "0123456789abcdef";
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7f) {
            out.push_back(char(c));
            ++i;
            continue;
        }
        // Bytes below 0x80 that reach here are ASCII controls or DEL and skip the UTF-8 check. A
        // rejected high byte is escaped alone, and the bytes after it are examined afresh.
        if (std::size_t n = c >= 0x80 ? utf8_length(text.substr(i)) : 0) {
            out.append(text.substr(i, n));
            i += n;
            continue;
        }
        out += "\\x";
        // High nibble first: byte 0x09 becomes "\x09", byte 0xff becomes "\xff".
        out.push_back(kHex[c >> 4]);
        out.push_back(kHex[c & 15]);
        ++i;
    }
    return out;
}

} // namespace blix::assets
