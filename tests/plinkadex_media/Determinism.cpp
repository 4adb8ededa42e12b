// The generator makes the same bytes on every run, matching the game folder
// the build laid out; its contact sheet is a real PNG.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>

#include "GameFolder.h"

namespace plinktest {
namespace {

// Maps each regular file under root, keyed by its path relative to root, to its bytes. Folders are
// left out, and std::map keeps the keys sorted, so two trees can be matched name by name.
std::map<std::string, std::vector<std::uint8_t>> tree(const std::filesystem::path& root) {
  std::map<std::string, std::vector<std::uint8_t>> files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root))
    if (e.is_regular_file()) files[std::filesystem::relative(e.path(), root).string()] = read_bytes(e.path());
  return files;
}

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "plinkmedia-XXXXXX").string();
    // On success mkdtemp fills in the XXXXXX inside pattern's own buffer, so pattern then names
    // the folder it made. On failure path_ stays empty, which the tests check and the destructor
    // uses to skip removal.
    path_ = mkdtemp(pattern.data()) ? pattern : "";
  }
  ~TempDir() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

int run_generator(const std::string& args) {
  // Both the generator and the level folder come from build macros and are wrapped in single
  // quotes so spaces survive the shell. Callers must quote their own paths in args the same way.
  // std::system returns the shell's status, which is 0 only on success.
  const std::string command = std::string("'") + PLINKMEDIA_GENERATOR + "' --maps '" + PLINKMEDIA_LEVEL_DIR + "' " + args;
  return std::system(command.c_str());
}

TEST(Generator, SameBytesOnEveryRunAndInTheGameFolder) {
  TempDir a, b;
  ASSERT_FALSE(a.path().empty());
  ASSERT_EQ(run_generator("--out '" + a.path().string() + "/game' --preview '" + a.path().string() + "/sheet.png'"), 0);
  ASSERT_EQ(run_generator("--out '" + b.path().string() + "/game' --preview '" + b.path().string() + "/sheet.png'"), 0);
  const auto first = tree(a.path()), second = tree(b.path());
  // That is 122 files: 55 sprite_names, 3 font_names, 22 sound_names and 40 level_titles, plus two
  // single files, one of them sheet.png beside "game".
  EXPECT_EQ(first.size(), 55u + 3u + 22u + 1u + 40u + 1u);
  for (const auto& [name, bytes] : first) {
    // The ASSERT stops at the first missing name, so second.at() below cannot throw.
    ASSERT_TRUE(second.count(name)) << name;
    EXPECT_TRUE(bytes == second.at(name)) << name << " differs between runs";
  }
  const auto built = tree(game_dir());
  // Only the generated "game" subtree is compared, so the sheet is skipped and extra files in the
  // built folder still pass.
  for (const auto& [name, bytes] : tree(a.path() / "game")) {
    ASSERT_TRUE(built.count(name)) << name;
    EXPECT_TRUE(bytes == built.at(name)) << name << " differs from the game folder";
  }
  const auto& sheet = first.at("sheet.png");
  ASSERT_GT(sheet.size(), 24u);
  EXPECT_EQ(std::string(sheet.begin() + 1, sheet.begin() + 4), "PNG");
  // The PNG width is a big-endian 32-bit value at bytes 16..19, after the 8-byte signature, the
  // 4-byte chunk length and "IHDR". The size check above covers this read.
  const unsigned width = (sheet[16] << 24) | (sheet[17] << 16) | (sheet[18] << 8) | sheet[19];
  EXPECT_GE(width, 1280u);
}

TEST(Generator, BadLevelFolderFailsWithAMessageAndWritesNothing) {
  TempDir out, levels;
  std::filesystem::copy(PLINKMEDIA_LEVEL_DIR, levels.path() / "maps");
  {
    std::ofstream broken(levels.path() / "maps" / "07.txt", std::ios::trunc);
    broken << "title: bad to the bone\nxxxx\n";
  }
  const std::string log = (out.path() / "log.txt").string();
  const std::string command = std::string("'") + PLINKMEDIA_GENERATOR + "' --maps '" +
                              (levels.path() / "maps").string() + "' --out '" + (out.path() / "game").string() +
                              "' 2> '" + log + "'";
  EXPECT_NE(std::system(command.c_str()), 0);
  const auto message = read_bytes(log);
  EXPECT_NE(std::string(message.begin(), message.end()).find("07.txt line 2"), std::string::npos);
  // A failed run must not leave a partial output folder.
  EXPECT_FALSE(std::filesystem::exists(out.path() / "game"));
}

}  // namespace
}  // namespace plinktest
