/*
 * Saves a file by writing the new bytes to a hidden temporary file in the same folder, flushing
 * them to disk and renaming that file over the target, so the target ends up holding either its
 * old content or all of the new content. On any failure the temporary file is unlinked and the
 * FileOutcome names the file by its last path part. remove_stale_temporary_files deletes leftovers
 * that match the exact temporary-name pattern replace_file builds, so that pattern and
 * temporary_name must change together. listed_as checks that a path is a regular file whose last
 * part equals a bare name.
 */
#include "SafeFile.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace blix {

namespace {

std::string label_of(const std::string& path)
{
    // Only the last path part goes into messages, so "a/b/x.scena" reports as "x.scena"; a path
    // ending in '/' gives an empty label.
    return std::filesystem::path(path).filename().string();
}

FileOutcome failed(const std::string& path, const std::string& what)
{
    // A default FileOutcome counts as success, since replace_file returns {} when it succeeds, so
    // ok has to be cleared here.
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
    // A path like "dir/" has an empty filename and cannot name a file to replace.
    if (target.filename().empty())
        return failed(path, "not a file name");
    std::error_code ec;
    // The error code is ignored: a path that cannot be checked is treated as not a folder, and the
    // later steps report any real failure.
    if (fs::is_directory(target, ec))
        return failed(path, "is a folder");

    // mkstemp in the same folder, so the rename stays on one file system.
    std::string pattern = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
    // mkstemp overwrites the XXXXXX in place, so it needs a writable, NUL-terminated buffer.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0)
        return failed(path, std::string("cannot create a file in its folder: ") + std::strerror(errno));
    const std::string temp(name.data());

    // The new file gets the old one's permissions, or the usual ones.
    struct stat old {};
    mode_t mode = 0666;
    // An existing file keeps its permission bits, including the special bits under 07777. With no
    // old file, 0666 is reduced by the process umask, so a umask of 022 gives 0644.
    if (::stat(path.c_str(), &old) == 0)
        mode = old.st_mode & 07777;
    else {
        // The umask can only be read by setting it, so the old value is put back at once.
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
        // A write that returns 0 leaves errno unset, so it is reported as ENOSPC. errno is saved
        // first because close and unlink can overwrite it.
        if (n <= 0) {
            const int e = errno;
            ::close(fd);
            ::unlink(temp.c_str());
            return failed(path, std::string("cannot write: ") + std::strerror(n < 0 ? e : ENOSPC));
        }
        done += std::size_t(n);
    }
    // The data is flushed before the rename, so the target name never points at bytes that are not
    // yet on disk.
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        const int e = errno;
        ::unlink(temp.c_str());
        return failed(path, std::string("cannot write: ") + std::strerror(e));
    }
    // On one file system, rename replaces the target in a single step; this is why the temporary
    // file is created in the target's own folder.
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int e = errno;
        ::unlink(temp.c_str());
        return failed(path, std::string("cannot replace the file: ") + std::strerror(e));
    }
    return {};
}

namespace {

// ".NAME.XXXXXX" as mkstemp fills replace_file's pattern, NAME ending in one of `extensions`.
bool temporary_name(const std::string& name, const std::vector<std::string>& extensions)
{
    constexpr std::size_t kSuffix = 7; // ".XXXXXX"
    // The shortest accepted name has 9 characters: the leading dot, at least one NAME character
    // and the 7-character ".XXXXXX" tail. In ".a.scena.Ab12Cd" the dot sits at size - 7.
    if (name.size() < 1 + kSuffix + 1 || name[0] != '.' || name[name.size() - kSuffix] != '.')
        return false;
    for (std::size_t i = name.size() - kSuffix + 1; i < name.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i])))
            return false;
    // The leading dot and the tail are cut off, so ".a.scena.Ab12Cd" gives "a.scena".
    const std::string saved = name.substr(1, name.size() - 1 - kSuffix);
    // saved must be longer than the extension, so a name that is just ".scena" plus a tail never
    // matches.
    for (const std::string& extension : extensions)
        if (saved.size() > extension.size() && saved.compare(saved.size() - extension.size(), extension.size(),
                                                             extension) == 0)
            return true;
    return false;
}

} // namespace

std::size_t remove_stale_temporary_files(const std::string& folder, const std::vector<std::string>& extensions)
{
    DIR* dir = ::opendir(folder.c_str());
    // A folder that cannot be opened counts as nothing removed.
    if (!dir)
        return 0;
    const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    // Files changed within the last 60 seconds are kept, because a save may still be writing them.
    const std::time_t stale_before = std::time(nullptr) - 60;
    std::size_t removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (!temporary_name(name, extensions))
            continue;
        const std::string path = prefix + name;
        struct stat info {};
        // lstat does not follow a symlink, so links fail S_ISREG; a file is counted only when
        // unlink succeeds.
        if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_mtime < stale_before &&
            ::unlink(path.c_str()) == 0)
            ++removed;
    }
    ::closedir(dir);
    return removed;
}

bool listed_as(const std::string& path, const std::string& bare_name)
{
    namespace fs = std::filesystem;
    // Names containing a folder, and the dot entries, never match.
    if (bare_name.empty() || bare_name.find('/') != std::string::npos || bare_name == "." || bare_name == "..")
        return false;
    std::error_code ec;
    if (!fs::is_regular_file(path, ec))
        return false;
    // This compares the text of the path's last part with bare_name, so "x.scena" and "X.scena"
    // differ.
    return fs::path(path).filename().string() == bare_name;
}

} // namespace blix
