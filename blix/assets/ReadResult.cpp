#include "ReadResult.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace blix::assets {

ReadResult<std::vector<std::uint8_t>> read_file_bytes(const std::string& path) {
    using R = ReadResult<std::vector<std::uint8_t>>;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return R::fail(file_label(path) + ": cannot open: " + std::strerror(errno));
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[65536];
    for (;;) {
        std::size_t n = std::fread(chunk, 1, sizeof chunk, f);
        bytes.insert(bytes.end(), chunk, chunk + n);
        if (n < sizeof chunk) break;
    }
    bool bad = std::ferror(f) != 0;
    std::fclose(f);
    if (bad) return R::fail(file_label(path) + ": read error");
    return R::ok(std::move(bytes));
}

std::string file_label(const std::string& path) {
    auto pos = path.find_last_of("/\\");
    return pos == std::string::npos ? path : path.substr(pos + 1);
}

} // namespace blix::assets
