// For tests that run a real program of the build in a window under the test
// run's X server: start it from a folder of the test's own, drive it with
// xdotool, read what its window shows and wait for it to end. Include after
// <gtest/gtest.h>: Xlib defines macros (None, Bool) that clash with it.
#pragma once

#include "Command.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

// An empty folder of this test process below the temporary folder.
inline std::filesystem::path fresh_folder(const std::string& prefix)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / (prefix + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

// Starts `program` with `args` in `working_folder`, with the `env` settings
// (NAME=value) added, its stderr in the file `errors` and its stdout in the
// file `output` when they are named. The process id, or -1 when it could not
// be started. The child ends with 99 when it cannot enter the folder, 98 when
// it cannot open `errors` or `output` and 97 when the program does not start.
inline pid_t start_program(const std::string& program, const std::filesystem::path& working_folder,
                           const std::vector<std::string>& args = {}, const std::vector<std::string>& env = {},
                           const std::filesystem::path& errors = {}, const std::filesystem::path& output = {})
{
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    if (chdir(working_folder.c_str()) != 0)
        _exit(99);
    if (!errors.empty() && !std::freopen(errors.c_str(), "w", stderr))
        _exit(98);
    if (!output.empty() && !std::freopen(output.c_str(), "w", stdout))
        _exit(98);
    for (const std::string& e : env)
        putenv(const_cast<char*>(e.c_str()));
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(97);
}

// The exit status of `pid` (128 + the signal when one ended it), or -1 when
// it is still running after `limit`.
inline int wait_exit(pid_t pid, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
}

// Ends `pid` at once and waits for it.
inline void kill_program(pid_t pid)
{
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// A window's pixels (0xRRGGBB) as the X server shows them, row by row.
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned long> pixels;
    unsigned long at(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

// X errors (a window not yet mapped, or gone) give an empty picture instead
// of Xlib's default handler ending the test.
inline int ignore_x_error(Display*, XErrorEvent*) { return 0; }

// The window's picture. With `only_when_shown`, X errors are ignored and a
// window that is not mapped gives an empty picture.
inline Picture grab(unsigned long window, bool only_when_shown = false)
{
    Picture picture;
    if (only_when_shown)
        XSetErrorHandler(ignore_x_error);
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return picture;
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, window, &attributes) &&
        (!only_when_shown || attributes.map_state == IsViewable)) {
        if (XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                                      static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap)) {
            picture.width = attributes.width;
            picture.height = attributes.height;
            for (int y = 0; y < attributes.height; ++y)
                for (int x = 0; x < attributes.width; ++x)
                    picture.pixels.push_back(XGetPixel(image, x, y) & 0xFFFFFF);
            XDestroyImage(image);
        }
    }
    XCloseDisplay(display);
    return picture;
}

// Whether `shown` shows the RGBA picture `rgba` (`width` x `height`) drawn at
// (left, top): samples every `step` pixels, outside `skip` (x, y, w, h of the
// picture), of which nearly all are close.
inline bool shows_rgba(const Picture& shown, const std::uint8_t* rgba, int width, int height, int left, int top,
                       int step, std::array<int, 4> skip = {0, 0, 0, 0})
{
    if (left + width > shown.width || top + height > shown.height)
        return false;
    int samples = 0, close = 0;
    for (int y = step / 2; y < height; y += step)
        for (int x = step / 2; x < width; x += step) {
            if (x >= skip[0] && x < skip[0] + skip[2] && y >= skip[1] && y < skip[1] + skip[3])
                continue;
            const std::uint8_t* p = &rgba[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
            const unsigned long s = shown.at(left + x, top + y);
            const int d = std::max({std::abs(int(s >> 16 & 0xFF) - p[0]), std::abs(int(s >> 8 & 0xFF) - p[1]),
                                    std::abs(int(s & 0xFF) - p[2])});
            ++samples;
            close += d <= 24;
        }
    return samples > 0 && close >= samples * 95 / 100;
}

// Pixels that differ clearly between two pictures inside a rectangle.
inline int changed_pixels(const Picture& a, const Picture& b, int left, int top, int right, int bottom)
{
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const unsigned long p = a.at(x, y), q = b.at(x, y);
            n += std::abs(int(p >> 16 & 0xFF) - int(q >> 16 & 0xFF)) + std::abs(int(p >> 8 & 0xFF) - int(q >> 8 & 0xFF)) +
                     std::abs(int(p & 0xFF) - int(q & 0xFF)) > 60;
        }
    return n;
}

} // namespace testsupport
