#include "Log.h"

#include "Quarvik_C_dll.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quarvik {
namespace {

constexpr const char* kLogFile = "log.txt";
constexpr const char* kStars = "********************************************";

// Set once the player has been told the log is not kept: said once per run.
bool told_no_log = false;

void tell_no_log(const char* why)
{
    if (told_no_log)
        return;
    told_no_log = true;
    std::fprintf(stderr, "Quarvik_C_dll: log.txt %s; running without a log\n", why);
}

// Opens "log.txt" for writing only when it is a regular file of its own: a
// symlink is not followed and a FIFO or device never blocks the game. With
// `create` an absent file is made. Returns -1 (and tells why, once) otherwise;
// an absent log that is not to be created is a log never started, and silent.
int open_log(bool create)
{
    const int flags = O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | (create ? O_CREAT : 0);
    const int fd = ::open(kLogFile, flags, 0644);
    if (fd < 0) {
        if (errno == ELOOP)
            tell_no_log("is a symbolic link");
        else if (errno == ENXIO)
            tell_no_log("is not a regular file");
        else if (errno != ENOENT || create)
            tell_no_log(std::strerror(errno));
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        tell_no_log("is not a regular file");
        return -1;
    }
    return fd;
}

void write_all(int fd, const char* text, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, text, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        text += n;
        size -= static_cast<std::size_t>(n);
    }
}

} // namespace

void log_line(const char* message)
{
    // Neither creates nor empties: a log that was never started stays absent.
    const int fd = open_log(false);
    if (fd < 0)
        return;
    if (::lseek(fd, 0, SEEK_END) >= 0) {
        write_all(fd, message, std::strlen(message));
        write_all(fd, "\n", 1);
    }
    ::close(fd);
}

void log_format(const char* format, int value)
{
    char text[256];
    std::snprintf(text, sizeof text, format, value);
    log_line(text);
}

} // namespace quarvik

extern "C" QuarvikTruth DozovLOG(void)
{
    const int fd = quarvik::open_log(true);
    if (fd >= 0) {
        // Emptied only once it is known to be a regular file.
        if (::ftruncate(fd, 0) == 0) {
            char banner[256];
            const int size = std::snprintf(banner, sizeof banner, "%s\n%s\n%s\n%s\n%s\n\n", quarvik::kStars,
                                           "<<<<<<<<<<<<<<<<TORVAL ENGINE>>>>>>>>>>>>>>>", quarvik::kStars,
                                           "Quarvik collision library - session log", quarvik::kStars);
            quarvik::write_all(fd, banner, static_cast<std::size_t>(size));
        }
        ::close(fd);
    }
    quarvik::log_line(">>>Inicializijem TORVAL ENGINE DLL pre Linux");
    quarvik::log_line(" ");
    return 1;
}
