// blix binds the collision library from dll/ below its own folder, whatever
// the working folder is, and fails clearly when it cannot (told on stderr;
// the message box goes there too). With the library in place blix opens its
// window (on the test run's X server) and runs until it is asked to quit; its
// log is started in its own folder, not in the one it was started from, and
// only ever written when it is a regular file.
#include <gtest/gtest.h>

#include "Command.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <utility>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

using Outcome = testsupport::CommandRun;

// A shell command's exit status and what it printed on stdout and stderr.
Outcome run_command(const std::string& command)
{
    return testsupport::run_command(command + " 2>&1");
}

class BlixLoader : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = fs::temp_directory_path() / ("blix-loader-" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "game" / "dll");
        fs::create_directories(root / "game" / "media");
        fs::create_directories(root / "elsewhere");
        fs::copy_file(BLIX_EXECUTABLE, root / "game" / "blix");
    }
    void TearDown() override { fs::remove_all(root); }

    Outcome start()
    {
        return run_command("cd '" + (root / "elsewhere").string() + "' && BLIX_MESSAGE_BOX=stderr '" +
                           (root / "game" / "blix").string() + "'");
    }

    // Starts blix from "elsewhere" with its stderr in `errors`, waits for its
    // window (up to a minute), sends `signal` and waits for the end: whether
    // the window showed, and the exit status (-1 when it had to be killed).
    // Once its window is up the program is in its menu loop, where a quit
    // request (what the desktop sends on log-out) ends it its normal way.
    std::pair<bool, int> run_to_window(int signal, const fs::path& errors = "/dev/null")
    {
        const pid_t pid = fork();
        if (pid == 0) {
            if (chdir((root / "elsewhere").c_str()) != 0 || !std::freopen(errors.c_str(), "w", stderr))
                _exit(99);
            putenv(const_cast<char*>("BLIX_MESSAGE_BOX=stderr"));
            const std::string program = (root / "game" / "blix").string();
            execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
            _exit(98);
        }
        if (pid < 0)
            return {false, -1};
        const Outcome window =
            run_command("timeout 60 xdotool search --sync --pid " + std::to_string(pid) + " --name ZERADED");
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        kill(pid, signal);
        int status = 0;
        for (int i = 0; i < 250 && waitpid(pid, &status, WNOHANG) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (waitpid(pid, &status, WNOHANG) == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return {!window.output.empty(), -1};
        }
        return {!window.output.empty(), WIFEXITED(status) ? WEXITSTATUS(status) : -1};
    }

    fs::path root;
};

TEST_F(BlixLoader, FindsTheLibraryBesideItselfAndStartsTheLog)
{
    fs::copy_file(QUARVIK_LIBRARY_PATH, root / "game" / "dll" / "Quarvik_C_dll.so");
    if (!std::getenv("DISPLAY")) {
        // No screen to open: the log is started, then the start-up failure is told.
        const Outcome r = start();
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_NE(r.output.find("Chyba pri inicializacii"), std::string::npos) << r.output;
        EXPECT_TRUE(fs::exists(root / "game" / "log.txt"));
        EXPECT_FALSE(fs::exists(root / "elsewhere" / "log.txt"));
        return;
    }
    const auto [shown, status] = run_to_window(SIGTERM);
    EXPECT_TRUE(shown);
    EXPECT_EQ(status, 0) << "blix ends through its normal way out after the quit request";
    EXPECT_TRUE(fs::exists(root / "game" / "log.txt")) << "the log is written in the program's folder";
    EXPECT_FALSE(fs::exists(root / "elsewhere" / "log.txt"));
}

// A "log.txt" that is not a regular file of the game's own is never written
// through: a symlink's target outside stays as it was, a FIFO with no reader
// does not hold the window back. The game runs without its log and says so once.
TEST_F(BlixLoader, LogThatIsNotARegularFileIsLeftAlone)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "needs the test run's X server";
    fs::copy_file(QUARVIK_LIBRARY_PATH, root / "game" / "dll" / "Quarvik_C_dll.so");
    const fs::path outside = root / "elsewhere" / "precious.txt";
    const fs::path log = root / "game" / "log.txt";
    const fs::path errors = root / "errors.txt";
    const std::string precious = "kept as it was\n";
    struct Case {
        const char* name;
        bool fifo;
    };
    for (const Case& c : {Case{"symlink", false}, Case{"fifo", true}}) {
        SCOPED_TRACE(c.name);
        fs::remove(log);
        if (c.fifo) {
            ASSERT_EQ(mkfifo(log.c_str(), 0644), 0);
        } else {
            std::ofstream(outside) << precious;
            fs::create_symlink(outside, log);
        }
        const auto [shown, status] = run_to_window(SIGTERM, errors);
        EXPECT_TRUE(shown) << "the window shows";
        EXPECT_EQ(status, 0);

        std::ifstream in(errors);
        const std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string notice = "running without a log";
        const std::size_t at = said.find(notice);
        EXPECT_NE(at, std::string::npos) << said;
        EXPECT_EQ(said.find(notice, at + 1), std::string::npos) << "said once: " << said;
        if (c.fifo) {
            EXPECT_TRUE(fs::is_fifo(log));
        } else {
            EXPECT_TRUE(fs::is_symlink(log));
            std::ifstream kept(outside);
            const std::string text((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
            EXPECT_EQ(text, precious) << "the file outside is untouched";
        }
    }
}

// A hang-up (the terminal closed) ends blix as SIGTERM does, through its way
// out. At start it removes what an editor's save killed half-way left in the
// folders the editors save to, once older than a minute, and nothing else.
TEST_F(BlixLoader, HangUpEndsItsWayAndStaleSaveLeftoversGo)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "needs the test run's X server";
    fs::copy_file(QUARVIK_LIBRARY_PATH, root / "game" / "dll" / "Quarvik_C_dll.so");
    const fs::path scena = root / "game" / "media" / "Scena", light = root / "game" / "media" / "Light";
    fs::create_directories(scena);
    fs::create_directories(light);
    const auto old = fs::file_time_type::clock::now() - std::chrono::minutes(5);
    struct File {
        fs::path path;
        bool stale;
        bool removed;
    };
    const File files[] = {
        {scena / ".level01.scena.a1B2c3", true, true},
        {light / ".level02.light.Zz9Yy8", true, true},
        {scena / ".level01.scena.Q7w8E9", false, false},  // fresh: a save may be under way
        {scena / "level01.scena", true, false},
        {scena / ".level01.scena.bak", true, false},
        {scena / ".notes.txt.a1B2c3", true, false},
        {root / "game" / "media" / ".level01.scena.a1B2c3", true, false},  // not a folder the editors save to
    };
    for (const File& f : files) {
        std::ofstream(f.path) << "x";
        if (f.stale)
            fs::last_write_time(f.path, old);
    }
    const auto [shown, status] = run_to_window(SIGHUP);
    EXPECT_TRUE(shown);
    EXPECT_EQ(status, 0) << "a hang-up ends blix through its way out";
    for (const File& f : files)
        EXPECT_EQ(fs::exists(f.path), !f.removed) << f.path;
}

TEST_F(BlixLoader, MissingLibraryIsAClearError)
{
    const Outcome r = start();
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.output.find("Quarvik_C_dll.so"), std::string::npos) << r.output;
    EXPECT_FALSE(fs::exists(root / "elsewhere" / "log.txt"));
    EXPECT_FALSE(fs::exists(root / "game" / "log.txt"));
}

TEST_F(BlixLoader, LibraryWithoutTheExportsIsAClearError)
{
    // Any shared object that lacks the exports: the C run-time will do.
    fs::copy_file("/lib/x86_64-linux-gnu/libm.so.6", root / "game" / "dll" / "Quarvik_C_dll.so");
    const Outcome r = start();
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.output.find("no export DozovLOG"), std::string::npos) << r.output;
}

} // namespace
