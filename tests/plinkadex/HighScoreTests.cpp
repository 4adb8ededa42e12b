// "highscores.dat": the table's order, its file round trip, and damaged files.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "HighScores.h"

namespace plinkadex::test {
namespace {

namespace fs = std::filesystem;

HighScoreTable FullTable() {
  HighScoreTable t;
  for (int i = 1; i <= 10; ++i) t.Insert({"p" + std::to_string(i), 100 * i, i});
  return t;
}

TEST(HighScoreTable, KeepsTheTenBestWithEarlierGamesAheadOfEqualScores) {
  HighScoreTable t = FullTable();
  EXPECT_EQ(t.entries().front().score, 1000);
  EXPECT_EQ(t.entries().back().score, 100);
  EXPECT_FALSE(t.Qualifies(100));  // equal to the last: no room
  EXPECT_FALSE(t.Qualifies(0));
  EXPECT_EQ(t.Insert({"late", 500, 3}), 6);  // below the earlier 500
  EXPECT_EQ(t.entries().size(), 10u);
  EXPECT_EQ(t.entries().back().score, 200);
  EXPECT_EQ(t.Insert({"none", 50, 0}), -1);
  EXPECT_EQ(t.Insert({"a-very-long-name", 2000, 0}), 0);
  EXPECT_EQ(t.entries()[0].name, "a-very-long-");
}

TEST(HighScoreFile, RoundTripAndDamagedFilesGiveAnEmptyTable) {
  const fs::path dir = fs::temp_directory_path() / ("plinkadex_hs_" + std::to_string(getpid()));
  fs::create_directories(dir);
  const std::string path = (dir / kHighScoreFile).string();
  HighScoreTable table = FullTable();
  std::string error;
  ASSERT_TRUE(SaveHighScores(path, table, &error)) << error;
  HighScoreTable read;
  ASSERT_TRUE(LoadHighScores(path, read, &error)) << error;
  ASSERT_EQ(read.entries().size(), 10u);
  for (size_t i = 0; i < 10; ++i) {
    EXPECT_EQ(read.entries()[i].name, table.entries()[i].name);
    EXPECT_EQ(read.entries()[i].score, table.entries()[i].score);
    EXPECT_EQ(read.entries()[i].mapIndex, table.entries()[i].mapIndex);
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);

  // Missing: empty and fine. Short, wrong, unordered, a FIFO: empty and a reason.
  EXPECT_TRUE(LoadHighScores((dir / "none").string(), read, &error));
  EXPECT_TRUE(read.entries().empty());
  const std::vector<unsigned char> good = EncodeHighScores(table);
  std::vector<std::vector<unsigned char>> bad = {
      {}, {'P', 'X', 'H', 'S'}, std::vector<unsigned char>(good.begin(), good.end() - 1)};
  auto unordered = good;
  std::swap_ranges(unordered.begin() + 6, unordered.begin() + 26, unordered.begin() + 26);
  bad.push_back(unordered);
  auto control = good;
  control[7] = '\n';
  bad.push_back(control);
  auto count = good;
  count[5] = 11;
  bad.push_back(count);
  for (const auto& bytes : bad) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    EXPECT_FALSE(LoadHighScores(path, read, &error));
    EXPECT_TRUE(read.entries().empty());
    EXPECT_NE(error.find(kHighScoreFile), std::string::npos) << error;
  }
  fs::remove(path);
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  EXPECT_FALSE(LoadHighScores(path, read, &error));
  EXPECT_TRUE(read.entries().empty());
  fs::remove_all(dir);
}

TEST(HighScoreFile, FuzzedBytesNeverGiveAnUnorderedOrOverfullTable) {
  std::mt19937 rng(7);
  const std::vector<unsigned char> good = EncodeHighScores(FullTable());
  for (int i = 0; i < 2000; ++i) {
    std::vector<unsigned char> bytes = good;
    const int flips = 1 + static_cast<int>(rng() % 4);
    for (int k = 0; k < flips; ++k) bytes[rng() % bytes.size()] = static_cast<unsigned char>(rng());
    if (rng() % 4 == 0) bytes.resize(rng() % bytes.size());
    HighScoreTable t;
    if (!DecodeHighScores(bytes, t)) {
      ASSERT_TRUE(t.entries().empty());
      continue;
    }
    ASSERT_LE(t.entries().size(), kHighScoreCount);
    for (size_t k = 1; k < t.entries().size(); ++k) ASSERT_GE(t.entries()[k - 1].score, t.entries()[k].score);
  }
}

}  // namespace
}  // namespace plinkadex::test
