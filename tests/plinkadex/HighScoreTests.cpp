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

// Ten entries inserted from lowest to highest, p1 with 100 up to p10 with 1000, each with its own
// map index, so the table has to sort them and ends full with 100 last.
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
  // Scores 1000 to 600 hold places 0 to 4 and p5's earlier 500 keeps place 5, so the new 500 lands
  // at 6 and p1's 100 drops off the end.
  EXPECT_EQ(t.Insert({"late", 500, 3}), 6);  // below the earlier 500
  EXPECT_EQ(t.entries().size(), 10u);
  EXPECT_EQ(t.entries().back().score, 200);
  // -1 marks an entry that does not make the table; a new best goes to place 0 with its name cut
  // to its first 12 characters.
  EXPECT_EQ(t.Insert({"none", 50, 0}), -1);
  EXPECT_EQ(t.Insert({"a-very-long-name", 2000, 0}), 0);
  EXPECT_EQ(t.entries()[0].name, "a-very-long-");
}

TEST(HighScoreFile, RoundTrip) {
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
  // The save leaves exactly one file in the folder, with no temporary or backup file beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);

  // Missing: empty and fine.
  EXPECT_TRUE(LoadHighScores((dir / "none").string(), read, &error));
  EXPECT_TRUE(read.entries().empty());
  fs::remove_all(dir);
}

// A damaged file keeps every whole entry it still holds; replacing it keeps it as ".bak".
TEST(HighScoreFile, DamagedFilesKeepTheirWholeEntriesAndABackup) {
  const fs::path dir = fs::temp_directory_path() / ("plinkadex_hs_damaged_" + std::to_string(getpid()));
  fs::create_directories(dir);
  const std::string path = (dir / kHighScoreFile).string();
  const std::vector<unsigned char> good = EncodeHighScores(FullTable());
  // cut(n) drops the last n bytes.
  auto cut = [&](size_t n) { return std::vector<unsigned char>(good.begin(), good.end() - static_cast<long>(n)); };
  auto unordered = good;
  // These offsets read the encoding as six bytes before the first entry and 20 bytes per entry,
  // name first and score at bytes 12 to 15; this swap trades the two best entries.
  std::swap_ranges(unordered.begin() + 6, unordered.begin() + 26, unordered.begin() + 26);
  auto control = good;
  control[7] = '\n';  // in the best entry's name
  auto count = good;
  count[5] = 11;
  auto zeroScore = good;
  std::fill(zeroScore.begin() + 6 + 12, zeroScore.begin() + 6 + 16, 0);
  auto longer = good;
  longer.insert(longer.end(), 7, 0xAB);
  // kept and best are the entry count and top score expected after loading: cut(30) removes one
  // whole 20-byte entry and half of the one before, hence 8, while a control character or a zero
  // score in the best entry costs only that entry, leaving 900 on top.
  const struct {
    const char* what;
    std::vector<unsigned char> bytes;
    size_t kept;
    int best;
  } cases[] = {
      {"empty", {}, 0, 0},
      {"header only", {'P', 'X', 'H', 'S'}, 0, 0},
      {"not our header", std::vector<unsigned char>(good.size(), 'x'), 0, 0},
      {"one byte cut", cut(1), 9, 1000},
      {"half an entry cut", cut(30), 8, 1000},
      {"out of order", unordered, 10, 1000},
      {"a control character", control, 9, 900},
      {"a zero score", zeroScore, 9, 900},
      {"count too large", count, 10, 1000},
      {"bytes after the table", longer, 10, 1000},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(k.bytes.data()),
                                                static_cast<std::streamsize>(k.bytes.size()));
    HighScoreTable read;
    std::string error;
    // Every case must load as a failure whose message names the file, yet keep its whole entries.
    EXPECT_FALSE(LoadHighScores(path, read, &error));
    EXPECT_NE(error.find(kHighScoreFile), std::string::npos) << error;
    ASSERT_EQ(read.entries().size(), k.kept);
    if (k.kept > 0) {
      EXPECT_EQ(read.entries().front().score, k.best);
    }

    // The next save keeps what was read, and the damaged file beside it.
    fs::remove(path + ".bak");
    // Saving over a damaged file must write the table that was read, which then loads cleanly, and
    // move the damaged bytes unchanged to ".bak".
    read.Insert({"new", 150, 0});
    ASSERT_TRUE(SaveHighScores(path, read, &error)) << error;
    HighScoreTable again;
    EXPECT_TRUE(LoadHighScores(path, again, &error)) << error;
    EXPECT_EQ(again, read);
    std::ifstream bak(path + ".bak", std::ios::binary);
    ASSERT_TRUE(bak.good());
    EXPECT_EQ(std::vector<unsigned char>(std::istreambuf_iterator<char>(bak), {}), k.bytes);
  }
  // A whole table replaced makes no backup.
  fs::remove(path + ".bak");
  std::string error;
  // The file here is the last case's clean save, so replacing it must not make a backup.
  ASSERT_TRUE(SaveHighScores(path, FullTable(), &error)) << error;
  EXPECT_FALSE(fs::exists(path + ".bak"));

  fs::remove(path);
  HighScoreTable read;
  // A named pipe where the file should be: the load fails and leaves the table empty.
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  EXPECT_FALSE(LoadHighScores(path, read, &error));
  EXPECT_TRUE(read.entries().empty());
  fs::remove_all(dir);
}

TEST(HighScoreFile, FuzzedBytesNeverGiveAnUnorderedOrOverfullTable) {
  // A fixed seed replays the same 2000 damaged files on every run.
  std::mt19937 rng(7);
  const std::vector<unsigned char> good = EncodeHighScores(FullTable());
  for (int i = 0; i < 2000; ++i) {
    std::vector<unsigned char> bytes = good;
    // One to four random byte overwrites, and in a quarter of the runs a cut to a random shorter
    // length.
    const int flips = 1 + static_cast<int>(rng() % 4);
    for (int k = 0; k < flips; ++k) bytes[rng() % bytes.size()] = static_cast<unsigned char>(rng());
    if (rng() % 4 == 0) bytes.resize(rng() % bytes.size());
    HighScoreTable t;
    // The decode result is ignored; whatever it keeps must hold at most kHighScoreCount entries in
    // non-increasing score order.
    DecodeHighScores(bytes, t);
    ASSERT_LE(t.entries().size(), kHighScoreCount);
    for (size_t k = 1; k < t.entries().size(); ++k) ASSERT_GE(t.entries()[k - 1].score, t.entries()[k].score);
  }
}

}  // namespace
}  // namespace plinkadex::test
