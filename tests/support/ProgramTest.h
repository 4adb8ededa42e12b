// A fixture for tests that run a real program of the build under the test
// run's X server: a folder of the test's own, the program started in it with
// the dummy audio driver and its stderr in the folder's "stderr.txt", its
// windows found and its keys held with xdotool, and the program ended and the
// folder removed after the test. Include after <gtest/gtest.h>: Xlib defines
// macros (None, Bool) that clash with it.
#pragma once

#include "ProgramUnderX.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class ProgramTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        if (pid > 0)
            kill_program(pid);
        std::filesystem::remove_all(folder);
    }

    // Starts `program` with `args` in `working_folder` (`folder` when that is
    // not set), with the `env` settings (NAME=value) added and its settings
    // below `folder`/config; with `quiet`, its stdout goes nowhere.
    void start(const std::string& program, const std::vector<std::string>& args = {},
               std::vector<std::string> env = {}, bool quiet = false)
    {
        env.insert(env.begin(), "SDL_AUDIODRIVER=dummy");
        // The player's own settings are never read or written by a test.
        if (!folder.empty())
            env.insert(env.begin(), "XDG_CONFIG_HOME=" + (folder / "config").string());
        pid = start_program(program, working_folder.empty() ? folder : working_folder, args, env,
                            folder / "stderr.txt", quiet ? "/dev/null" : "");
        ASSERT_GE(pid, 0);
    }

    // Skips the test without a display; else a fresh folder named after
    // `prefix`, `program` started in it and its game window in `window`.
    void start_in_window(const std::string& prefix, const std::string& program, bool quiet = false)
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no display";
        folder = fresh_folder(prefix);
        ASSERT_NO_FATAL_FAILURE(start(program, {}, {}, quiet));
        window = find_window("--pid " + std::to_string(pid) + " --name ZERADED", 100);
        ASSERT_FALSE(window.empty()) << errors();
    }

    // The first window `xdotool search <search>` names, asked `attempts`
    // times 50 ms apart; empty when none comes.
    static std::string find_window(const std::string& search, int attempts)
    {
        for (int i = 0; i < attempts; ++i) {
            std::istringstream ids(run("xdotool search " + search + " 2>/dev/null"));
            std::string id;
            if (ids >> id)
                return id;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return {};
    }

    // Holds a key on `window` long enough for a key poll to see it.
    void hold(const std::string& key, const char* seconds = "0.4")
    {
        run("xdotool windowfocus --sync " + window + " keydown " + key + " sleep " + seconds + " keyup " + key);
    }

    Picture picture() { return grab(std::stoul(window), only_when_shown); }

    // Waits until `test` holds for the window's picture; false after `limit`.
    bool wait_until(const std::function<bool(const Picture&)>& test, std::chrono::milliseconds limit)
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            if (test(picture()))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }

    // The exit status, or -1 when the program is still running after `limit`.
    int wait_exit(std::chrono::milliseconds limit)
    {
        const int status = testsupport::wait_exit(pid, limit);
        if (status != -1)
            pid = -1;
        return status;
    }

    // What the program wrote on stderr.
    std::string errors()
    {
        std::ifstream in(folder / "stderr.txt");
        return {std::istreambuf_iterator<char>(in), {}};
    }

    std::filesystem::path folder;
    std::filesystem::path working_folder;
    pid_t pid = -1;
    std::string window;
    // Whether picture() gives an empty picture while the window is not mapped.
    bool only_when_shown = false;
};

} // namespace testsupport
