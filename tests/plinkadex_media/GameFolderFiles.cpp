// The build lays out every file the game opens, under the game's own names.
#include <gtest/gtest.h>

#include "GameFolder.h"

namespace plinktest {
namespace {

TEST(GameFolder, EveryFileTheGameOpensIsThere) {
  std::vector<std::filesystem::path> expected;
  for (const auto& n : sprite_names()) expected.push_back(game_dir() / "sprites" / (n + ".bmp"));
  for (const auto& n : font_names()) expected.push_back(game_dir() / "fonts" / (n + ".fnt"));
  for (const auto& n : sound_names()) expected.push_back(game_dir() / "sounds" / (n + ".wav"));
  // Map files are named by their level titles.
  for (const auto& t : level_titles()) expected.push_back(game_dir() / "maps" / (t + ".map"));
  expected.push_back(game_dir() / "music" / "plinkadex.ogg");
  for (const auto& path : expected) {
    // The error_code overloads keep a missing path from throwing, so every expected file is
    // checked and reported by name.
    std::error_code ec;
    EXPECT_TRUE(std::filesystem::is_regular_file(path, ec)) << path;
    EXPECT_GT(std::filesystem::file_size(path, ec), 0u) << path;
  }
}

TEST(GameFolder, NoHalfWrittenFilesAreLeftBehind) {
  // Any ".part" file anywhere under the game folder fails the test.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(game_dir()))
    EXPECT_NE(entry.path().extension(), ".part") << entry.path();
}

}  // namespace
}  // namespace plinktest
