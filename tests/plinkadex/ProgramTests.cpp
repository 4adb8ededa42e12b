// The program itself, started as a player would, on SDL's dummy video and audio drivers.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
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
int RunToEnd(const fs::path& dir, const std::string& args, std::string& output) {
  const fs::path exe = Install(dir);
  const std::string command = "cd '" + dir.string() + "' && timeout -s KILL 60 '" + exe.string() + "' " + args + " 2>&1";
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
// SIGTERM into a quit request) and returns its exit status; -1 when it had to be killed.
int RunAndQuit(const fs::path& exe, const fs::path& workingFolder, const char* map,
               const std::vector<std::string>& env = {}, const fs::path& readOnly = {}) {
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
  kill(pid, SIGTERM);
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
