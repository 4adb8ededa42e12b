#include "FileBytes.h"

#include <cerrno>
#include <cstring>
#include <new>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace blix {

namespace {

struct Descriptor {
    int fd;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

bool read_regular_file(const std::string& path, std::vector<std::uint8_t>& out, std::string& error)
{
    out.clear();
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    Descriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)};
    if (file.fd < 0) {
        error = std::string("cannot open: ") + std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "not a regular file";
        return false;
    }
    try {
        // One allocation of the size the file has now; a file that grows meanwhile is read in full anyway.
        out.resize(std::size_t(st.st_size));
        std::size_t have = 0;
        for (;;) {
            // Once the expected size is in, a small probe finds the end without growing the buffer.
            std::uint8_t probe[4096];
            const bool full = have == out.size();
            const ssize_t n = full ? ::read(file.fd, probe, sizeof probe) : ::read(file.fd, out.data() + have, out.size() - have);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                error = std::string("read error: ") + std::strerror(errno);
                out.clear();
                return false;
            }
            if (n == 0)
                break;
            if (full)
                out.insert(out.end(), probe, probe + n);
            have += std::size_t(n);
        }
        out.resize(have);
    } catch (const std::bad_alloc&) {
        out = {};
        error = "not enough memory to read " + std::to_string(st.st_size) + " bytes";
        return false;
    }
    return true;
}

} // namespace blix
