// The program itself, started as a player would, on SDL's dummy video and audio drivers.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "Fixtures.h"

namespace plinkadex::test {
namespace {

namespace fs = std::filesystem;

struct Folder {
  fs::path dir = fs::temp_directory_path() / ("plinkadex_program_" + std::to_string(getpid()) + "_" + std::to_string(n++));
  Folder() { fs::create_directories(dir); }
  ~Folder() { fs::remove_all(dir); }
  static inline int n = 0;
};

// The game finds its data beside itself: each test gets its own copy of the program.
fs::path Install(const fs::path& dir) {
  const fs::path exe = dir / "Plinkadex";
  fs::copy_file(PLINKADEX_EXECUTABLE, exe, fs::copy_options::overwrite_existing);
  return exe;
}

// Runs the program copied into a folder to its end, from that folder; returns the exit
// status and what it printed.
// `prefix` goes before the program (an `env` that changes its environment).
int RunToEnd(const fs::path& dir, const std::string& args, std::string& output, const std::string& prefix = "") {
  const fs::path exe = Install(dir);
  const std::string command =
      "cd '" + dir.string() + "' && " + prefix + " timeout -s KILL 60 '" + exe.string() + "' " + args + " 2>&1";
  output.clear();
  FILE* p = popen(command.c_str(), "r");
  if (!p) return -1;
  char buffer[256];
  while (fgets(buffer, sizeof buffer, p)) output += buffer;
  const int status = pclose(p);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Starts the program from a working folder, lets it run 1.5 s, asks it to quit (SDL turns
// SIGTERM into a quit request; `signal` may name another) and returns its exit status; -1
// when it had to be killed.
int RunAndQuit(const fs::path& exe, const fs::path& workingFolder, const char* map,
               const std::vector<std::string>& env = {}, const fs::path& readOnly = {}, int signal = SIGTERM) {
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(workingFolder.c_str()) != 0) _exit(127);
    for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
    if (!readOnly.empty()) {
      // The program's folder read-only, as an installed game's is for its player.
      const std::string script = "mount --bind \"$1\" \"$1\" && mount -o remount,bind,ro \"$1\" && exec \"$2\" \"$3\"";
      execl("/usr/bin/unshare", "unshare", "-m", "sh", "-c", script.c_str(), "sh", readOnly.c_str(), exe.c_str(), map,
            static_cast<char*>(nullptr));
      _exit(127);
    }
    execl(exe.c_str(), "Plinkadex", map, static_cast<char*>(nullptr));
    _exit(127);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  kill(pid, signal);
  int status = 0;
  for (int i = 0; i < 100 && waitpid(pid, &status, WNOHANG) == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  if (waitpid(pid, &status, WNOHANG) == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Program, RefusesAMapTitleThatLeavesTheMapsFolder) {
  Folder f;
  WriteFixtureMedia(f.dir);
  std::string output;
  EXPECT_EQ(RunToEnd(f.dir, "'../../etc/passwd'", output), 2);
  EXPECT_NE(output.find("not a map title"), std::string::npos) << output;
  EXPECT_FALSE(fs::exists(f.dir / "options.dat"));
}

TEST(Program, StopsWithTheNameOfAMissingPicture) {
  Folder f;
  WriteFixtureMedia(f.dir);
  fs::remove(f.dir / "sprites" / "life.bmp");
  std::string output;
  EXPECT_EQ(RunToEnd(f.dir, "", output), 1);
  EXPECT_NE(output.find("sprites//life.bmp"), std::string::npos) << output;
  EXPECT_FALSE(fs::exists(f.dir / "options.dat"));
}

// What "options.dat" holds after the seven bytes when the keys were never changed: left,
// right, launch and pause (16-bit), then the key speed.
const std::string kDefaultControlBytes = std::string("\x14\x01\x13\x01\x20\x00\x70\x00\x06", 9);

TEST(Program, QuitRequestSavesTheOptionsWhole) {
  for (const std::string& before : {std::string(), std::string("\x01\x02", 2), std::string("\x00\x02\x01\x01\x01\x01", 6)}) {
    Folder f;
    WriteFixtureMedia(f.dir);
    if (!before.empty()) std::ofstream(f.dir / "options.dat", std::ios::binary) << before;
    EXPECT_EQ(RunAndQuit(Install(f.dir), f.dir, "go easy on me"), 0);
    // A short file reads as the defaults; a 2 is out of range and keeps its default (on); the
    // mouse speed follows in a seventh byte, then the default keys and key speed.
    const std::string expected = (before.size() == 6 ? std::string("\x00\x01\x01\x01\x01\x01\x02", 7)
                                                     : std::string("\x01\x01\x01\x01\x01\x01\x02", 7)) +
                                 kDefaultControlBytes;
    EXPECT_EQ(ReadAll(f.dir / "options.dat"), expected);
    for (const auto& entry : fs::directory_iterator(f.dir)) {
      EXPECT_EQ(entry.path().filename().string().find("options.dat."), std::string::npos) << entry.path();
    }
  }
}

TEST(Program, FindsItsDataBesideItselfFromAnyFolderAndThroughALink) {
  Folder game, elsewhere;
  WriteFixtureMedia(game.dir);
  const fs::path exe = Install(game.dir);
  fs::create_symlink(exe, elsewhere.dir / "plinkadex-link");
  EXPECT_EQ(RunAndQuit(elsewhere.dir / "plinkadex-link", elsewhere.dir, "go easy on me"), 0);
  EXPECT_EQ(ReadAll(game.dir / "options.dat").size(), 16u);
  EXPECT_EQ(std::distance(fs::directory_iterator(elsewhere.dir), fs::directory_iterator()), 1);  // the link alone
}

TEST(Program, InstalledFindsItsDataInTheGamesDataFolderAndSavesThere) {
  // P/lib/games/zeraded/plinkadex/Plinkadex with its data in P/share/games/zeraded/plinkadex/,
  // started through P/games/Plinkadex.
  Folder prefix, elsewhere;
  const fs::path program = prefix.dir / "lib" / "games" / "zeraded" / "plinkadex";
  const fs::path data = prefix.dir / "share" / "games" / "zeraded" / "plinkadex";
  fs::create_directories(program);
  fs::create_directories(prefix.dir / "games");
  WriteFixtureMedia(data);
  const fs::path exe = Install(program);
  fs::create_symlink("../lib/games/zeraded/plinkadex/Plinkadex", prefix.dir / "games" / "Plinkadex");
  EXPECT_EQ(RunAndQuit(prefix.dir / "games" / "Plinkadex", elsewhere.dir, "go easy on me"), 0);
  EXPECT_EQ(ReadAll(data / "options.dat").size(), 16u) << "seven bytes of options and the controls after them";
  EXPECT_FALSE(fs::exists(program / "options.dat"));
}

TEST(Program, FifoInPlaceOfAMapOrASoundDoesNotBlock) {
  Folder f;
  WriteFixtureMedia(f.dir);
  fs::create_directories(f.dir / "maps");
  ASSERT_EQ(mkfifo((f.dir / "maps" / "piped.map").c_str(), 0600), 0);
  fs::remove(f.dir / "sounds" / "ping.wav");
  ASSERT_EQ(mkfifo((f.dir / "sounds" / "ping.wav").c_str(), 0600), 0);
  EXPECT_EQ(RunAndQuit(Install(f.dir), f.dir, "piped"), 0);  // an empty level, silence for the ping

  // A FIFO in place of a picture: a clear stop, not a hang.
  fs::remove(f.dir / "sprites" / "ball.bmp");
  ASSERT_EQ(mkfifo((f.dir / "sprites" / "ball.bmp").c_str(), 0600), 0);
  std::string output;
  EXPECT_EQ(RunToEnd(f.dir, "", output), 1);
  EXPECT_NE(output.find("not a regular file"), std::string::npos) << output;
}

// A hang-up (the terminal closed) ends the game as a quit request does: the options are
// saved, and the saved file keeps the mode the old one had.
TEST(Program, HangUpSavesTheOptionsKeepingTheFilesMode) {
  Folder f;
  WriteFixtureMedia(f.dir);
  std::ofstream(f.dir / "options.dat", std::ios::binary) << std::string("\x01\x00\x01\x01\x01\x01\x03", 7);
  fs::permissions(f.dir / "options.dat", fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(RunAndQuit(Install(f.dir), f.dir, "go easy on me", {}, {}, SIGHUP), 0);
  EXPECT_EQ(ReadAll(f.dir / "options.dat").substr(0, 7), std::string("\x01\x00\x01\x01\x01\x01\x03", 7));
  EXPECT_EQ(fs::status(f.dir / "options.dat").permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

// At start the game removes what a save killed half-way left beside its saves, once older
// than a minute, and nothing else.
TEST(Program, StaleTemporarySavesGoAndNothingElse) {
  Folder f;
  WriteFixtureMedia(f.dir);
  const auto old = fs::file_time_type::clock::now() - std::chrono::minutes(5);
  struct File {
    const char* name;
    bool stale;
    bool removed;
  };
  const File files[] = {
      {"options.dat.a1B2c3", true, true},
      {"highscores.dat.Zz9Yy8", true, true},
      {".write-test.k3K3k3", true, true},
      {"options.dat.Q7w8E9", false, false},  // fresh: a save may be under way
      {"options.dat.bak", true, false},
      {"notes.dat.a1B2c3", true, false},
      {"options.dat.a1B2c", true, false},
  };
  for (const File& file : files) {
    std::ofstream(f.dir / file.name) << "x";
    if (file.stale) fs::last_write_time(f.dir / file.name, old);
  }
  // A link of the same naming is not followed, nor removed.
  std::ofstream(f.dir / "target") << "kept";
  fs::create_symlink(f.dir / "target", f.dir / "options.dat.L1nk00");
  const timespec fiveMinutesAgo[2] = {{time(nullptr) - 300, 0}, {time(nullptr) - 300, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, (f.dir / "options.dat.L1nk00").c_str(), fiveMinutesAgo, AT_SYMLINK_NOFOLLOW), 0);
  EXPECT_EQ(RunAndQuit(Install(f.dir), f.dir, "go easy on me"), 0);
  for (const File& file : files) EXPECT_EQ(fs::exists(f.dir / file.name), !file.removed) << file.name;
  EXPECT_TRUE(fs::is_symlink(f.dir / "options.dat.L1nk00"));
  EXPECT_EQ(ReadAll(f.dir / "target"), "kept");
}

// With no display to show it on (and no driver asked for by name) the game ends at once
// with one line, rather than running on in SDL's text-art driver in the terminal.
TEST(Program, NoDisplayEndsAtOnceWithOneLine) {
  Folder f;
  WriteFixtureMedia(f.dir);
  for (const std::string display : {"-u DISPLAY", "DISPLAY=:97"}) {
    SCOPED_TRACE(display);
    std::string output;
    EXPECT_EQ(RunToEnd(f.dir, "", output, "env -u SDL_VIDEODRIVER " + display + " TERM=xterm"), 1);
    EXPECT_EQ(output.rfind("Plinkadex: no display", 0), 0u) << output;
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
    EXPECT_FALSE(fs::exists(f.dir / "options.dat"));
  }
}

TEST(Program, ReadOnlyFolderKeepsSavesInTheUsersDataFolder) {
  if (geteuid() != 0 || std::system("unshare -m true 2>/dev/null") != 0) {
    GTEST_SKIP() << "needs root and mount namespaces to make a read-only program folder";
  }
  Folder game, data;
  WriteFixtureMedia(game.dir);
  const fs::path exe = Install(game.dir);
  // The folder's own copy (as shipped) and the player's copy: the player's is read first.
  std::ofstream(game.dir / "options.dat", std::ios::binary) << std::string("\x01\x01\x01\x01\x01\x01\x01", 7);
  const fs::path saves = data.dir / "zeraded" / "plinkadex";
  fs::create_directories(saves);
  std::ofstream(saves / "options.dat", std::ios::binary) << std::string("\x01\x00\x01\x01\x00\x00\x06", 7);
  EXPECT_EQ(RunAndQuit(exe, data.dir, "go easy on me", {"XDG_DATA_HOME=" + data.dir.string()}, game.dir), 0);
  EXPECT_EQ(ReadAll(saves / "options.dat"), std::string("\x01\x00\x01\x01\x00\x00\x06", 7) + kDefaultControlBytes);
  EXPECT_EQ(ReadAll(game.dir / "options.dat"), std::string("\x01\x01\x01\x01\x01\x01\x01", 7));

  // With no copy of the player's yet, the folder gets made and the options land there.
  fs::remove_all(data.dir / "zeraded");
  EXPECT_EQ(RunAndQuit(exe, data.dir, "go easy on me", {"XDG_DATA_HOME=" + data.dir.string()}, game.dir), 0);
  EXPECT_EQ(ReadAll(saves / "options.dat"), std::string("\x01\x01\x01\x01\x01\x01\x01", 7) + kDefaultControlBytes);
}

}  // namespace
}  // namespace plinkadex::test
