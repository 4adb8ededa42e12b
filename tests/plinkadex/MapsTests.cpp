// Level list, map files and the endless level sequence.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "Context.h"
#include "FakeHost.h"
#include "Loop.h"
#include "Maps.h"

namespace plinkadex::test {
namespace {

namespace fs = std::filesystem;

// Each instance owns a fresh folder under the system temp directory, named by process id and a
// running counter so that several Game objects in one test never share map files. The destructor
// removes the folder with everything in it.
struct MapFolder {
  fs::path dir;
  MapFolder() {
    // The counter is static and shared by every MapFolder in the process, so the first folder gets
    // the suffix "_0", the next "_1", and so on.
    dir = fs::temp_directory_path() / ("plinkadex_maps_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    fs::create_directories(dir);
  }
  ~MapFolder() { fs::remove_all(dir); }
  void Write(const std::string& title, const std::vector<unsigned char>& bytes) {
    // Writes the bytes as "<title>.map" inside the folder. A title containing "../" lands outside
    // it; the unsafe-title test relies on that and deletes that file itself.
    std::ofstream(dir / (title + ".map"), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                                  static_cast<std::streamsize>(bytes.size()));
  }
  // The folder path with a trailing slash, the form Game assigns to the context's mapsFolder.
  std::string Prefix() const { return dir.string() + "/"; }
  static inline int counter = 0;
};

// A 513-byte map with every cell set to the given colour and bonus.
std::vector<unsigned char> FilledMap(int colour, int bonus) {
  // Cell data starts at byte 9 with two bytes per cell, colour then bonus; the nine bytes before
  // it stay zero. With 252 cells that is 9 + 2 × 252 = 513 bytes, so cell 15 has its colour at
  // byte 39 and its bonus at byte 40.
  std::vector<unsigned char> bytes(kMapFileSize, 0);
  for (int cell = 0; cell < kMapRows * kMapColumns; ++cell) {
    bytes[static_cast<size_t>(9 + 2 * cell)] = static_cast<unsigned char>(colour);
    bytes[static_cast<size_t>(10 + 2 * cell)] = static_cast<unsigned char>(bonus);
  }
  return bytes;
}

// host is declared before c so it is constructed first and can be handed to c. Pointing mapsFolder
// at the temp folder makes LoadMap read the files a test wrote.
struct Game {
  FakeHost host;
  Context c{host};
  MapFolder maps;
  Game() { c.mapsFolder = maps.Prefix(); }
};

// Rows sit just before and after each 40-level boundary. The title cycles through the 40-entry
// list, and the difficulty name and floater numbers change from one band to the next.
TEST(Maps, NextMapWalksTheLevelListWithRisingDifficulty) {
  struct Case {
    int index;
    const char* title;
    int limit, interval, speed;
    const char* label;
  };
  const Case cases[] = {
      {0, "go easy on me", 0, 2000, 4, "newbie-1"},
      {1, "dutchie land", 0, 2000, 4, "newbie-2"},
      {39, "psychedelic earthworm", 1, 1000, 4, "newbie-40"},
      {40, "go easy on me", 1, 666, 4, "experienced-1"},
      {80, "go easy on me", 3, 400, 5, "master-1"},
      {120, "go easy on me", 4, 285, 5, "crazy-1"},
      {160, "go easy on me", 6, 222, 6, "AAARGH-1"},
      {200, "go easy on me", 7, 181, 6, "beyond AAARGH-1"},
  };
  for (const Case& k : cases) {
    Game g;
    // Starting one below the wanted index with levelDone set makes NextMap step onto exactly that
    // index.
    g.c.mapIndex = k.index - 1;
    g.c.levelDone = true;
    NextMap(g.c);
    EXPECT_EQ(g.c.mapIndex, k.index);
    EXPECT_EQ(g.c.mapName, k.title);
    EXPECT_EQ(g.c.floaterLimit, k.limit) << k.index;
    EXPECT_EQ(g.c.floaterInterval, k.interval) << k.index;
    EXPECT_EQ(g.c.ballSpeedBase, k.speed) << k.index;
    EXPECT_EQ(DifficultyName(k.index) + "-" + std::to_string(LevelNumber(k.index)), k.label);
    // Moving on puts play back at the first ball and clears levelDone, so the new level starts
    // fresh.
    EXPECT_EQ(g.c.gameState, gsFirstBall);
    EXPECT_FALSE(g.c.levelDone);
  }
  // A map from the command line keeps index -1: "newbie" number 0, then title 0.
  Game g;
  LoadMap(g.c, "x factor", 0, 0);
  EXPECT_EQ(DifficultyName(g.c.mapIndex), "newbie");
  EXPECT_EQ(LevelNumber(g.c.mapIndex), 0);
  EXPECT_EQ(g.c.ballSpeedBase, 4);
  // From index -1, NextMap goes to list index 0.
  NextMap(g.c);
  EXPECT_EQ(g.c.mapName, "go easy on me");
  // The list holds 40 titles, which is why index 40 shows index 0's title again.
  EXPECT_EQ(BuildLevelList().size(), 40u);
}

TEST(Maps, MissingShortAndUnsafeMapsGiveAnEmptyLevel) {
  Game g;
  g.maps.Write("short", std::vector<unsigned char>(kMapFileSize - 1, 2));
  // This file sits one level above the map folder, so a valid file exists for the title and only
  // the title's own form can make it load as empty.
  g.maps.Write("../escape", FilledMap(2, 0));
  for (const char* title : {"missing", "short", "../escape"}) {
    // A ball and some energy are set before each load to show that LoadMap clears both even when
    // the map is refused.
    g.c.balls.push_back(std::make_unique<CBall>(g.c, 1.0f, 1.0f, btNormal));
    g.c.energy = 500;
    LoadMap(g.c, title, 0, 0);
    EXPECT_TRUE(g.c.bricks.empty()) << title;
    EXPECT_TRUE(g.c.balls.empty());
    EXPECT_EQ(g.c.energy, 0);
    EXPECT_EQ(g.c.gameState, gsFirstBall);
  }
  // An empty level is done at the first step of play.
  g.c.gameState = gsBallInGame;
  // With no bricks at all, one step of play already marks the level done.
  GameStep(g.c);
  EXPECT_TRUE(g.c.levelDone);
  EXPECT_FALSE(IsSafeMapTitle("../x"));
  EXPECT_FALSE(IsSafeMapTitle("/etc/passwd"));
  EXPECT_TRUE(IsSafeMapTitle("won't let the sun go down on me"));
  // The escape file lies outside the folder, so the folder's remove_all would not reach it.
  fs::remove(g.maps.dir / "../escape.map");
}

TEST(Maps, AllSolidMapIsDoneAtOnce) {
  Game g;
  // Colour 1 gives solid bricks, and the bonus byte 7 must be dropped on every one of them.
  g.maps.Write("solid", FilledMap(1, 7));
  LoadMap(g.c, "solid", 0, 0);
  ASSERT_EQ(g.c.bricks.size(), 252u);
  for (const auto& b : g.c.bricks) {
    EXPECT_EQ(b->special, bsSolid);
    EXPECT_EQ(b->bonus, bbNone);
  }
  // With 14 columns, brick 15 is row 1, column 1. The expected position is 32 per column plus 33
  // and 16 per row plus 25, that is (65, 41).
  EXPECT_EQ(g.c.bricks[15]->x, 32 * 1 + 33);
  EXPECT_EQ(g.c.bricks[15]->y, 16 * 1 + 25);
  g.c.gameState = gsBallInGame;
  // Solid bricks do not count toward finishing: the level is done at once and all 252 bricks stay.
  GameStep(g.c);
  EXPECT_TRUE(g.c.levelDone);
  EXPECT_EQ(g.c.bricks.size(), 252u);
}

TEST(Maps, RandomBonusesGoToEveryThirdFreeBrickWithShiftingPhase) {
  Game g;
  std::vector<unsigned char> bytes = FilledMap(3, 0);
  bytes[9 + 2 * 0] = 0;                       // empty cell
  bytes[10 + 2 * 3] = bbLife;                 // stored bonus
  bytes[9 + 2 * 6] = 1;                       // solid
  bytes[9 + 2 * 9] = 9;                       // colour out of range: empty
  bytes[10 + 2 * 12] = 13;                    // bonus out of range: empty
  bytes[9 + 2 * 7] = 1;                       // solid, with a bonus byte that means nothing
  bytes[10 + 2 * 7] = 200;
  g.maps.Write("phase", bytes);
  LoadMap(g.c, "phase", 0, 0);
  ASSERT_EQ(g.c.bricks.size(), 252u);
  for (int i = 0; i < 252; ++i) {
    const CBrick& b = *g.c.bricks[static_cast<size_t>(i)];
    SCOPED_TRACE(i);
    // Cells 0, 9 and 12 still become bricks with colour bcNone and no bonus, so the grid keeps its
    // 252 entries.
    if (i == 0 || i == 9 || i == 12) {
      EXPECT_EQ(b.colour, bcNone);
      EXPECT_EQ(b.bonus, bbNone);
    } else if (i == 3) {
      EXPECT_EQ(b.bonus, bbLife);
    } else if (i == 6 || i == 7) {
      EXPECT_EQ(b.special, bsSolid);
      EXPECT_EQ(b.bonus, bbNone);
    } else {
      // Free bricks get a random bonus when the index modulo 3 equals the index divided by 90.
      // Bricks 0–89 use phase 0, 90–179 phase 1 and 180–251 phase 2. For example, brick 93 gets
      // none (0 ≠ 1) and brick 94 gets one (1 = 1).
      EXPECT_EQ(b.bonus != bbNone, i % 3 == i / 90);
    }
  }
  // Empty cells leave at the first update.
  g.c.gameState = gsBallInGame;
  GameStep(g.c);
  // Only the three bcNone bricks from cells 0, 9 and 12 drop out: 252 − 3 = 249.
  EXPECT_EQ(g.c.bricks.size(), 249u);
}

// The fixed seed repeats the same 300 files each run. Sizes range from 0 to 700 bytes with up to
// 40 random byte changes. Each load must give either no bricks or the full grid, with colour and
// bonus in their enum ranges, and three steps of play must run on the result.
TEST(Maps, FuzzedMapFilesNeverBreakTheReader) {
  Game g;
  std::mt19937 rng(1234);
  const std::vector<unsigned char> base = FilledMap(4, 2);
  for (int round = 0; round < 300; ++round) {
    std::vector<unsigned char> bytes = base;
    bytes.resize(std::uniform_int_distribution<size_t>(0, 700)(rng), 0);
    for (int flips = 0; flips < 40 && !bytes.empty(); ++flips) {
      bytes[std::uniform_int_distribution<size_t>(0, bytes.size() - 1)(rng)] = static_cast<unsigned char>(rng());
    }
    g.maps.Write("fuzz", bytes);
    LoadMap(g.c, "fuzz", 1, 1);
    ASSERT_TRUE(g.c.bricks.empty() || g.c.bricks.size() == 252u);
    for (const auto& b : g.c.bricks) {
      ASSERT_GE(b->colour, bcNone);
      ASSERT_LE(b->colour, bcCracked);
      ASSERT_LE(b->bonus, bbPaddleSpeed);
    }
    g.c.gameState = gsBallInGame;
    for (int s = 0; s < 3; ++s) GameStep(g.c);
  }
}

}  // namespace
}  // namespace plinkadex::test

namespace plinkadex::test {
namespace {

// A grid from rows of text: '.' empty, '#' grey (solid), 'b' blue, 'x' cracked.
MapGrid GridOf(const std::vector<std::string>& rows) {
  // Rows or columns beyond the given text keep the grid's default cells.
  MapGrid grid;
  for (size_t r = 0; r < rows.size(); ++r) {
    for (size_t col = 0; col < rows[r].size(); ++col) {
      const char ch = rows[r][col];
      // Any other character, including '.', leaves the cell bcNone.
      grid.at(static_cast<int>(r), static_cast<int>(col)).colour = ch == '#' ? bcGray : ch == 'b' ? bcBlue : ch == 'x' ? bcCracked : bcNone;
    }
  }
  return grid;
}

// Expected values are cell indices row × 14 + column; for example, "boxed in" has its blue brick
// at row 2, column 2, which is 30. The cases show the following. Only edge-to-edge gaps let the
// ball through, not corners. The field's sides count as walls. A solid floor on the last row (row
// 17) shuts out a brick above it, so the way in comes from below the field. Blue and cracked
// bricks never block.
TEST(MapGrid, BricksWalledInBySolidOnesCannotBeReached) {
  const struct {
    const char* what;
    std::vector<std::string> rows;
    std::vector<int> unreachable;
  } cases[] = {
      {"open field", {"bbbbbbbbbbbbbb", "bbbbbbbbbbbbbb"}, {}},
      {"boxed in", {"..............", ".###..........", ".#b#..........", ".###.........."}, {14 * 2 + 2}},
      {"boxed in, two inside", {"#####", "#bxb#", "#####"}, {15, 16, 17}},
      {"a gap below lets the ball in", {".###..........", ".#b#..........", ".#.#.........."}, {}},
      {"corners alone do not let it in", {".#..", "#b#.", ".#.."}, {15}},
      {"breakable bricks open the way", {"b#", "xb", "##"}, {}},
      {"solid floor under the field", {"b", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
                                        "##############"}, {0}},
      {"against the wall", {"b#", "##"}, {0}},
  };
  for (const auto& k : cases) {
    EXPECT_EQ(UnreachableBricks(GridOf(k.rows)), k.unreachable) << k.what;
  }
}

// The file the editor saves is the map format, byte for byte, and reads back the same.
TEST(MapGrid, EncodesTheMapFormatAndReadsItBack) {
  std::vector<unsigned char> bytes(kMapFileSize, 0);
  // The same nine header bytes go into both the expected bytes and the grid, so the comparison
  // covers the header too.
  const unsigned char header[9] = {'P', 'L', 'X', 'M', 1, 3, 0, 0, 0};
  std::copy(header, header + 9, bytes.begin());
  bytes[9 + 2 * 0] = bcGray;                   // row 0, column 0: grey
  bytes[9 + 2 * 15] = bcRed;                   // row 1, column 1: red with a life
  bytes[10 + 2 * 15] = bbLife;
  // The last cell is 14 × 17 + 13 = 251. Its colour sits at byte 511 and its bonus at byte 512,
  // the final byte of the file.
  bytes[9 + 2 * (14 * 17 + 13)] = bcCracked;   // the last cell
  MapGrid grid;
  grid.header = {'P', 'L', 'X', 'M', 1, 3, 0, 0, 0};
  grid.at(0, 0).colour = bcGray;
  grid.at(1, 1) = {bcRed, bbLife};
  grid.at(17, 13).colour = bcCracked;
  EXPECT_EQ(EncodeMap(grid), bytes);
  MapGrid read;
  ASSERT_TRUE(DecodeMap(bytes, read));
  EXPECT_EQ(read, grid);
  // One byte short of 513 and DecodeMap refuses the data.
  bytes.pop_back();
  EXPECT_FALSE(DecodeMap(bytes, read));
}

}  // namespace
}  // namespace plinkadex::test
