// The map editor's rules: painting, the palette, names, saving a set in the map format
// (checked against bytes built by hand), copies of shipped maps, and the warning about
// bricks no ball can reach.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "Editor.h"
#include "Host.h"

namespace plinkadex::test {
namespace {

namespace fs = std::filesystem;

struct Folder {
  fs::path dir = fs::temp_directory_path() / ("plinkadex_editor_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
  Folder() { fs::create_directories(dir); }
  ~Folder() { fs::remove_all(dir); }
  std::string Path() const { return dir.string() + "/"; }
  static inline int counter = 0;
};

std::vector<unsigned char> Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void Keys(Editor& e, std::initializer_list<int> keyCodes) {
  for (int k : keyCodes) EditorKey(e, k, k >= 32 && k <= 126 ? k : 0);
}
void Type(Editor& e, const std::string& text) {
  for (char ch : text) EditorKey(e, ch, ch);
}

TEST(Editor, PaintsNamesAndSavesASetInTheMapFormat) {
  Folder sets;
  Editor e = NewEditor({"my maps 1"});
  EXPECT_EQ(e.set.name, "my maps 2");
  ASSERT_EQ(e.set.maps.size(), 1u);
  // Tab types the title, Tab again the set name, Return ends.
  Keys(e, {9});
  for (int i = 0; i < 10; ++i) Keys(e, {keys::Backspace});
  Type(e, "first");
  Keys(e, {9});
  for (int i = 0; i < 12; ++i) Keys(e, {keys::Backspace});
  Type(e, "Mine");
  Keys(e, {keys::Return});
  EXPECT_EQ(e.title(), "first");
  EXPECT_EQ(e.set.name, "Mine");

  // Row 17: a red brick with a life at column 0, grey at column 1 (a bonus will not stay on it).
  for (int i = 0; i < 17; ++i) Keys(e, {keys::Down});
  e.brush = bcRed;
  Keys(e, {keys::Space});
  e.brush = kFirstBonusEntry + bbLife - 1;
  Keys(e, {keys::Return});
  Keys(e, {keys::Right});
  e.brush = bcGray;
  Keys(e, {keys::Space});
  e.brush = kFirstBonusEntry + bbFire - 1;
  Keys(e, {keys::Space});
  EXPECT_FALSE(e.status.empty());
  // A second map: one cracked brick top left, then painted and erased elsewhere.
  Keys(e, {'a'});
  ASSERT_EQ(e.current, 1);
  Paint(e, 0, 0, bcCracked);
  Paint(e, 5, 5, bcBlue);
  Paint(e, 5, 5, 0);
  ASSERT_TRUE(Save(e, sets.Path(), nullptr)) << e.status;

  std::vector<unsigned char> first(513, 0), second(513, 0);
  const unsigned char header[9] = {'P', 'L', 'X', 'M', 1, 0, 0, 0, 0};
  std::copy(header, header + 9, first.begin());
  std::copy(header, header + 9, second.begin());
  second[5] = 1;  // its place in the set
  first[9 + 2 * (14 * 17)] = 5;       // red
  first[10 + 2 * (14 * 17)] = 10;     // life
  first[9 + 2 * (14 * 17 + 1)] = 1;   // grey, no bonus
  second[9] = 8;                      // cracked
  EXPECT_EQ(Bytes(sets.dir / "Mine" / "first.map"), first);
  EXPECT_EQ(Bytes(sets.dir / "Mine" / "map 2.map"), second);

  MapSet read;
  ASSERT_TRUE(LoadMapSet(sets.Path(), "Mine", read, nullptr));
  EXPECT_EQ(read.titles, (std::vector<std::string>{"first", "map 2"}));
  ASSERT_EQ(read.maps.size(), 2u);
  EXPECT_EQ(read.maps[0].at(17, 0), (MapCell{bcRed, bbLife}));
  EXPECT_EQ(read.maps[1].at(0, 0).colour, bcCracked);
  EXPECT_EQ(ListMapSets(sets.Path()), std::vector<std::string>{"Mine"});

  // A map renamed in the set leaves no file of its old title behind.
  e.set.titles[1] = "second";
  ASSERT_TRUE(Save(e, sets.Path(), nullptr));
  EXPECT_FALSE(fs::exists(sets.dir / "Mine" / "map 2.map"));
  EXPECT_TRUE(fs::exists(sets.dir / "Mine" / "second.map"));
}

TEST(Editor, WarnsAboutWalledInBricksBeforeItSaves) {
  Folder sets;
  Editor e = NewEditor({});
  // A blue brick in a grey box.
  for (auto [r, c] : {std::pair{0, 1}, {1, 0}, {1, 2}, {2, 1}}) Paint(e, r, c, bcGray);
  Paint(e, 1, 1, bcBlue);
  e.row = e.column = 9;
  EXPECT_FALSE(Save(e, sets.Path(), nullptr));
  EXPECT_NE(e.status.find("never be cleared"), std::string::npos) << e.status;
  EXPECT_EQ(e.row, 1);  // the cursor shows the brick
  EXPECT_EQ(e.column, 1);
  EXPECT_TRUE(ListMapSets(sets.Path()).empty());
  // Mended (a gap in the wall), it saves at once.
  Paint(e, 2, 1, 0);
  EXPECT_TRUE(Save(e, sets.Path(), nullptr)) << e.status;
  // Walled in again: warned again; a second save keeps it as it is.
  Paint(e, 2, 1, bcGray);
  EXPECT_FALSE(Save(e, sets.Path(), nullptr));
  EXPECT_TRUE(Save(e, sets.Path(), nullptr)) << e.status;
}

TEST(Editor, EditsACopyAndNeverWritesTheShippedMap) {
  Folder shipped, sets;
  MapGrid grid;
  grid.at(3, 4) = {bcGreen, bbMagnet};
  ASSERT_TRUE(SaveMapFile(shipped.Path() + "oh deer.map", grid, nullptr));
  chmod((shipped.dir / "oh deer.map").c_str(), 0444);
  const std::vector<unsigned char> before = Bytes(shipped.dir / "oh deer.map");
  Editor e = NewEditor({});
  ASSERT_TRUE(AddCopy(e, shipped.Path(), "oh deer"));
  EXPECT_EQ(e.title(), "oh deer copy");
  EXPECT_EQ(e.map().at(3, 4), (MapCell{bcGreen, bbMagnet}));
  Paint(e, 17, 0, bcYellow);
  ASSERT_TRUE(Save(e, sets.Path(), nullptr)) << e.status;
  EXPECT_EQ(Bytes(shipped.dir / "oh deer.map"), before);
  MapSet read;
  ASSERT_TRUE(LoadMapSet(sets.Path(), e.set.name, read, nullptr));
  EXPECT_EQ(read.titles.back(), "oh deer copy");
  EXPECT_EQ(read.maps.back().at(17, 0).colour, bcYellow);
  EXPECT_FALSE(AddCopy(e, shipped.Path(), "no such map"));
}

TEST(Editor, NamesThatAreNotOnePlainFileAreRefused) {
  for (const char* bad : {"", ".hidden", "a/b", "..", "this name is far longer than thirty-two"}) {
    EXPECT_FALSE(IsSafeName(bad)) << bad;
  }
  EXPECT_TRUE(IsSafeName("oh deer"));
  Folder sets;
  Editor e = NewEditor({});
  e.set.titles.push_back(e.set.titles[0]);
  e.set.maps.push_back(MapGrid{});
  std::string error;
  EXPECT_FALSE(Save(e, sets.Path(), &error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(ListMapSets(sets.Path()).empty());
}

}  // namespace
}  // namespace plinkadex::test
