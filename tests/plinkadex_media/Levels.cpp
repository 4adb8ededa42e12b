// The 40 compiled maps, read as the game reads them.
#include <gtest/gtest.h>

#include <array>
#include <set>

#include "GameFolder.h"
#include "MapGrid.h"

namespace plinktest {
namespace {

// 18 rows of 14 cells fill the 504 cell bytes that follow the 9-byte lead of a compiled map.
constexpr int kRows = 18, kCols = 14;

struct Level {
  std::vector<std::uint8_t> bytes;
  // The offsets match compile_map's output: a brick byte at 9 + 2 * (14r + c), with its bonus byte
  // right after it.
  int colour(int r, int c) const { return bytes[static_cast<std::size_t>(9 + 2 * (14 * r + c))]; }
  int bonus(int r, int c) const { return bytes[static_cast<std::size_t>(10 + 2 * (14 * r + c))]; }
};

std::vector<Level> levels() {
  std::vector<Level> out;
  // Maps are read in level_titles order. A missing file gives empty bytes, which the size check
  // below catches.
  for (const auto& t : level_titles()) out.push_back({read_bytes(game_dir() / "maps" / (t + ".map"))});
  return out;
}

TEST(Levels, EveryMapHasTheFullFieldWithKnownBricksAndBonuses) {
  const auto all = levels();
  for (std::size_t i = 0; i < all.size(); ++i) {
    const Level& l = all[i];
    // The ASSERT keeps every colour() and bonus() read below inside the buffer.
    ASSERT_GE(l.bytes.size(), 513u) << level_titles()[i];
    int breakable = 0;
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kCols; ++c) {
        EXPECT_LE(l.colour(r, c), 8) << level_titles()[i] << " row " << r << " column " << c;
        EXPECT_LE(l.bonus(r, c), 12) << level_titles()[i] << " row " << r << " column " << c;
        // Colour 0 is empty and 1 is solid grey, so only colours 2..8 count as breakable.
        if (l.colour(r, c) >= 2) ++breakable;
      }
    EXPECT_GE(breakable, 1) << level_titles()[i];
  }
}

TEST(Levels, FortyDistinctLayoutsThatGetHarderAlongTheList) {
  const auto all = levels();
  std::set<std::vector<std::uint8_t>> layouts;
  // Only the cell bytes are compared, so maps that differ only in their 9-byte lead count as one
  // layout.
  for (const Level& l : all) layouts.insert(std::vector<std::uint8_t>(l.bytes.begin() + 9, l.bytes.begin() + 513));
  EXPECT_EQ(layouts.size(), 40u);

  // tally scans levels [from, to). In hard mode it counts colour 1 (solid) and colour 8 (cracked)
  // cells. Otherwise it counts breakable cells that carry a bonus.
  auto tally = [&](std::size_t from, std::size_t to, bool hard) {
    int n = 0;
    for (std::size_t i = from; i < to; ++i)
      for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c) {
          if (hard) n += all[i].colour(r, c) == 1 || all[i].colour(r, c) == 8;
          else n += all[i].colour(r, c) >= 2 && all[i].bonus(r, c) != 0;
        }
    return n;
  };
  // The first 13 levels are compared with the last 13.
  EXPECT_GT(tally(27, 40, true), tally(0, 13, true)) << "later levels carry more solid and cracked bricks";
  EXPECT_LT(tally(27, 40, false), tally(0, 13, false)) << "later levels store fewer bonuses";
}

// A brick walled in by solid ones could never be cleared: the only way on would be "N".
TEST(Levels, EveryBrickThatMustBeClearedCanBeReached) {
  for (const auto& t : level_titles()) {
    plinkadex::MapGrid grid;
    std::string error;
    ASSERT_TRUE(plinkadex::ReadMapFile((game_dir() / "maps" / (t + ".map")).string(), grid, &error)) << error;
    // Cells are numbered row * 14 + column, so cell 45 is reported as row 3, column 3.
    for (int cell : plinkadex::UnreachableBricks(grid)) {
      ADD_FAILURE() << t << ": the brick at row " << cell / 14 << ", column " << cell % 14 << " cannot be reached";
    }
  }
}

}  // namespace
}  // namespace plinktest
