#include "SafeFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace blix {

namespace {

std::string label_of(const std::string& path)
{
    return std::filesystem::path(path).filename().string();
}

FileOutcome failed(const std::string& path, const std::string& what)
{
    FileOutcome out;
    out.ok = false;
    out.message = label_of(path) + ": " + what;
    return out;
}

} // namespace

FileOutcome replace_file(const std::string& path, std::span<const std::uint8_t> bytes)
{
    namespace fs = std::filesystem;
    if (path.empty())
        return failed(path, "no file name given");
    const fs::path target(path);
    if (target.filename().empty())
        return failed(path, "not a file name");
    std::error_code ec;
    if (fs::is_directory(target, ec))
        return failed(path, "is a folder");

    // mkstemp in the same folder, so the rename stays on one file system.
    std::string pattern = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0)
        return failed(path, std::string("cannot create a file in its folder: ") + std::strerror(errno));
    const std::string temp(name.data());

    // The new file gets the old one's permissions, or the usual ones.
    struct stat old {};
    mode_t mode = 0666;
    if (::stat(path.c_str(), &old) == 0)
        mode = old.st_mode & 07777;
    else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode &= ~mask;
    }
    ::fchmod(fd, mode);

    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int e = errno;
            ::close(fd);
            ::unlink(temp.c_str());
            return failed(path, std::string("cannot write: ") + std::strerror(n < 0 ? e : ENOSPC));
        }
        done += std::size_t(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        const int e = errno;
        ::unlink(temp.c_str());
        return failed(path, std::string("cannot write: ") + std::strerror(e));
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int e = errno;
        ::unlink(temp.c_str());
        return failed(path, std::string("cannot replace the file: ") + std::strerror(e));
    }
    return {};
}

bool listed_as(const std::string& path, const std::string& bare_name)
{
    namespace fs = std::filesystem;
    if (bare_name.empty() || bare_name.find('/') != std::string::npos || bare_name == "." || bare_name == "..")
        return false;
    std::error_code ec;
    if (!fs::is_regular_file(path, ec))
        return false;
    return fs::path(path).filename().string() == bare_name;
}

} // namespace blix
