// The program itself, started as a player would, on SDL's dummy video and audio drivers.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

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

// Runs the program in a folder to its end; returns the exit status and what it printed.
int RunToEnd(const fs::path& dir, const std::string& args, std::string& output) {
  const std::string command = "cd '" + dir.string() + "' && '" PLINKADEX_EXECUTABLE "' " + args + " 2>&1";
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

TEST(Program, QuitRequestSavesTheOptionsWhole) {
  for (const std::string& before : {std::string(), std::string("\x01\x02", 2), std::string("\x00\x02\x01\x01\x01\x01", 6)}) {
    Folder f;
    WriteFixtureMedia(f.dir);
    if (!before.empty()) std::ofstream(f.dir / "options.dat", std::ios::binary) << before;
    const pid_t pid = fork();
    if (pid == 0) {
      if (chdir(f.dir.c_str()) != 0) _exit(127);
      execl(PLINKADEX_EXECUTABLE, "Plinkadex", "go easy on me", static_cast<char*>(nullptr));
      _exit(127);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    kill(pid, SIGTERM);  // SDL turns it into a quit request
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // A short file reads as the defaults; a 2 reads as off and is written back as 0.
    const std::string expected = before.size() == 6 ? std::string("\x00\x00\x01\x01\x01\x01", 6) : std::string(6, '\x01');
    EXPECT_EQ(ReadAll(f.dir / "options.dat"), expected);
    EXPECT_FALSE(fs::exists(f.dir / "options.dat.tmp"));
  }
}

}  // namespace
}  // namespace plinkadex::test
