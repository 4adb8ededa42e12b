// For tests that run a real program of the build in a window under the test
// run's X server: start it from a folder of the test's own, drive it with
// xdotool, read what its window shows and wait for it to end. Include after
// <gtest/gtest.h>: Xlib defines macros (None, Bool) that clash with it.
#pragma once

#include "Command.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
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
// (NAME=value) added and its stderr in the file `errors` when one is named.
// The process id, or -1 when it could not be started. The child ends with 99
// when it cannot enter the folder, 98 when it cannot open `errors` and 97
// when the program does not start.
inline pid_t start_program(const std::string& program, const std::filesystem::path& working_folder,
                           const std::vector<std::string>& args = {}, const std::vector<std::string>& env = {},
                           const std::filesystem::path& errors = {})
{
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    if (chdir(working_folder.c_str()) != 0)
        _exit(99);
    if (!errors.empty() && !std::freopen(errors.c_str(), "w", stderr))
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
};

inline Picture grab(unsigned long window)
{
    Picture picture;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return picture;
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, window, &attributes)) {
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

} // namespace testsupport
