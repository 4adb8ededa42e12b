/*
 * Reads and replaces small files using POSIX calls, and provides folder helpers built on the same
 * temporary-name scheme. ReplaceFile writes into a mkstemp sibling named path plus a dot and six
 * random characters, syncs it and renames it over path. RemoveStaleTemporaryFiles later deletes
 * such siblings left by an interrupted save, matching the same suffix shape. FolderWritable probes
 * with that pattern too. ReadRegularFile refuses anything that is not a regular file or is too
 * large before reading a byte. No state is shared, and every call closes what it opens.
 */
#include "Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>

namespace plinkadex {

bool ReadRegularFile(const std::string& path, size_t maxBytes, std::vector<unsigned char>& bytes,
                     std::string* error, bool* missing) {
  // Cleared first so that every failure leaves bytes empty.
  bytes.clear();
  if (missing) *missing = false;
  auto fail = [&](const std::string& why) {
    if (error) *error = "cannot read \"" + path + "\": " + why;
    return false;
  };
  // O_NONBLOCK keeps the open itself from waiting on a FIFO; the fstat check below then refuses
  // it.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    // Only "nothing there" counts as missing; a permission error leaves *missing false, so the
    // caller still reports it.
    if (missing) *missing = errno == ENOENT || errno == ENOTDIR;
    return fail(std::strerror(errno));
  }
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return fail("not a regular file");
  }
  if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
    close(fd);
    return fail("larger than " + std::to_string(maxBytes) + " bytes");
  }
  bytes.resize(static_cast<size_t>(info.st_size));
  size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
    // A signal retries the read. End of file, or any other error, stops the loop, and whatever was
    // read so far is returned with true.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  close(fd);
  bytes.resize(got);  // a file that shrank while we read gives what was there
  return true;
}

bool ReplaceFile(const std::string& path, const void* data, size_t size, std::string* error) {
  // mkstemp rewrites the six X's in place. Because the temporary file sits in the same folder, the
  // rename stays on one filesystem and swaps the name in one step.
  std::string temp = path + ".XXXXXX";
  auto fail = [&](const char* what, int err) {
    if (error) *error = std::string(what) + " \"" + path + "\": " + std::strerror(err);
    return false;
  };
  // mkstemp creates with O_EXCL: an existing name, link or not, is never opened.
  const int fd = mkstemp(temp.data());
  if (fd < 0) return fail("cannot write", errno);
  struct stat old {};
  // mkstemp creates the file with mode 0600. This widens it to the old file's bits, including
  // setuid, setgid and sticky (07777); stat follows links, so a link's target supplies them.
  fchmod(fd, stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644);
  const unsigned char* p = static_cast<const unsigned char*>(data);
  size_t done = 0;
  int err = 0;
  while (done < size) {
    const ssize_t n = write(fd, p + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write of 0 sets no errno, so EIO stands in to mark the failure.
      err = n < 0 ? errno : EIO;
      break;
    }
    done += static_cast<size_t>(n);
  }
  // The data is synced before the rename, so the name never points at a file whose bytes are not
  // yet on disk.
  if (err == 0 && fsync(fd) != 0) err = errno;
  if (close(fd) != 0 && err == 0) err = errno;
  // The rename runs only when writing, syncing and closing all succeeded; until then path still
  // names the old file.
  if (err == 0 && rename(temp.c_str(), path.c_str()) != 0) {
    err = errno;
    unlink(temp.c_str());
    return fail("cannot replace", err);
  }
  if (err != 0) {
    unlink(temp.c_str());
    return fail("cannot write", err);
  }
  return true;
}

int RemoveStaleTemporaryFiles(const std::string& folder, const std::vector<std::string>& names) {
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return 0;
  const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  // One minute of grace, so a temporary file another save is writing right now is left alone.
  const time_t staleBefore = time(nullptr) - 60;
  int removed = 0;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    constexpr size_t kSuffix = 7;  // ".XXXXXX"
    // Needs a dot exactly seven characters from the end, e.g. "highscores.dat.a1B2c3" (21
    // characters, dot at index 14) gives the saved name "highscores.dat".
    if (name.size() <= kSuffix || name[name.size() - kSuffix] != '.') continue;
    bool random = true;
    for (size_t i = name.size() - kSuffix + 1; i < name.size(); ++i) {
      random = random && std::isalnum(static_cast<unsigned char>(name[i]));
    }
    const std::string saved = name.substr(0, name.size() - kSuffix);
    if (!random || std::find(names.begin(), names.end(), saved) == names.end()) continue;
    const std::string path = prefix + name;
    struct stat info {};
    // lstat does not follow links, so a link or folder with a matching name fails S_ISREG and
    // stays.
    if (lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_mtime < staleBefore &&
        unlink(path.c_str()) == 0) {
      ++removed;
    }
  }
  closedir(dir);
  return removed;
}

bool FolderWritable(const std::string& folder) {
  // An empty folder means the working folder. Otherwise the folder is expected to end in '/', e.g.
  // "saves/" gives "saves/.write-test.XXXXXX".
  std::string probe = (folder.empty() ? std::string("./") : folder) + kWriteProbe + ".XXXXXX";
  const int fd = mkstemp(probe.data());
  if (fd < 0) return false;
  close(fd);
  unlink(probe.c_str());
  return true;
}

bool MakeFolders(const std::string& folder) {
  // Starting at 1 skips an empty prefix for absolute paths. "a/b/" tries "a", "a/b", then "a/b/"
  // itself, which just reports EEXIST.
  for (size_t i = 1; i <= folder.size(); ++i) {
    if (i == folder.size() || folder[i] == '/') {
      const std::string part = folder.substr(0, i);
      // EEXIST is accepted even for a plain file with that name; the final stat is what checks for
      // a directory.
      if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
  }
  struct stat info {};
  return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace plinkadex
