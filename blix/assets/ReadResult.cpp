#include "ReadResult.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace blix::assets {

ReadResult<std::vector<std::uint8_t>> read_file_bytes(const std::string& path) {
    using R = ReadResult<std::vector<std::uint8_t>>;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return R::fail(file_label(path) + ": cannot open: " + std::strerror(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return R::fail(file_label(path) + ": not a regular file");
    }
    // One allocation of the size the file has now; a file that grows meanwhile is read in full anyway.
    std::vector<std::uint8_t> bytes(std::size_t(st.st_size));
    std::size_t have = 0;
    for (;;) {
        // Once the expected size is in, a small probe finds the end without growing the buffer.
        std::uint8_t probe[4096];
        const bool full = have == bytes.size();
        ssize_t n = full ? ::read(fd, probe, sizeof probe) : ::read(fd, bytes.data() + have, bytes.size() - have);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            int err = errno;
            ::close(fd);
            return R::fail(file_label(path) + ": read error: " + std::strerror(err));
        }
        if (n == 0) break;
        if (full) bytes.insert(bytes.end(), probe, probe + n);
        have += std::size_t(n);
    }
    ::close(fd);
    bytes.resize(have);
    return R::ok(std::move(bytes));
}

std::string file_label(const std::string& path) {
    auto pos = path.find_last_of("/\\");
    return pos == std::string::npos ? path : path.substr(pos + 1);
}

} // namespace blix::assets
