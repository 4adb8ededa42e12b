// The 40 compiled maps, read as the game reads them.
#include <gtest/gtest.h>

#include <array>
#include <set>

#include "GameFolder.h"

namespace plinktest {
namespace {

constexpr int kRows = 18, kCols = 14;

struct Level {
  std::vector<std::uint8_t> bytes;
  int colour(int r, int c) const { return bytes[static_cast<std::size_t>(9 + 2 * (14 * r + c))]; }
  int bonus(int r, int c) const { return bytes[static_cast<std::size_t>(10 + 2 * (14 * r + c))]; }
};

std::vector<Level> levels() {
  std::vector<Level> out;
  for (const auto& t : level_titles()) out.push_back({read_bytes(game_dir() / "maps" / (t + ".map"))});
  return out;
}

TEST(Levels, EveryMapHasTheFullFieldWithKnownBricksAndBonuses) {
  const auto all = levels();
  for (std::size_t i = 0; i < all.size(); ++i) {
    const Level& l = all[i];
    ASSERT_GE(l.bytes.size(), 513u) << level_titles()[i];
    int breakable = 0;
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kCols; ++c) {
        EXPECT_LE(l.colour(r, c), 8) << level_titles()[i] << " row " << r << " column " << c;
        EXPECT_LE(l.bonus(r, c), 12) << level_titles()[i] << " row " << r << " column " << c;
        if (l.colour(r, c) >= 2) ++breakable;
      }
    EXPECT_GE(breakable, 1) << level_titles()[i];
  }
}

TEST(Levels, EveryBreakableBrickCanBeReachedPastTheSolidOnes) {
  // A brick walled in by solid grey could never be hit and the level never
  // finished: flood from the open bottom row through every cell that is not solid.
  for (std::size_t i = 0; i < level_titles().size(); ++i) {
    const Level l{read_bytes(game_dir() / "maps" / (level_titles()[i] + ".map"))};
    ASSERT_GE(l.bytes.size(), 513u);
    std::array<std::array<bool, kCols>, kRows> seen{};
    std::vector<std::pair<int, int>> stack;
    for (int c = 0; c < kCols; ++c)
      if (l.colour(kRows - 1, c) != 1) stack.push_back({kRows - 1, c});
    while (!stack.empty()) {
      auto [r, c] = stack.back();
      stack.pop_back();
      if (r < 0 || c < 0 || r >= kRows || c >= kCols || seen[r][c] || l.colour(r, c) == 1) continue;
      seen[r][c] = true;
      stack.insert(stack.end(), {{r + 1, c}, {r - 1, c}, {r, c + 1}, {r, c - 1}});
    }
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kCols; ++c)
        if (l.colour(r, c) >= 2) {
          EXPECT_TRUE(seen[r][c]) << level_titles()[i] << " row " << r << " column " << c;
        }
  }
}

TEST(Levels, FortyDistinctLayoutsThatGetHarderAlongTheList) {
  const auto all = levels();
  std::set<std::vector<std::uint8_t>> layouts;
  for (const Level& l : all) layouts.insert(std::vector<std::uint8_t>(l.bytes.begin() + 9, l.bytes.begin() + 513));
  EXPECT_EQ(layouts.size(), 40u);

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
  EXPECT_GT(tally(27, 40, true), tally(0, 13, true)) << "later levels carry more solid and cracked bricks";
  EXPECT_LT(tally(27, 40, false), tally(0, 13, false)) << "later levels store fewer bonuses";
}

}  // namespace
}  // namespace plinktest
