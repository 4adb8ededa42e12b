// The map editor's rules: painting, the palette, names, saving a set in the map format
// (checked against bytes built by hand), copies of shipped maps, and the warning about
// bricks no ball can reach.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "Context.h"
#include "Editor.h"
#include "EditorScreen.h"
#include "FakeHost.h"
#include "Host.h"
#include "Loop.h"
#include "Menu.h"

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

// The editor as a player uses it: opened from the menu, a map painted with the mouse,
// test-played and back, saved, chosen on the menu and played to its end.
TEST(EditorScreen, AMapPaintedSavedChosenAndPlayedToItsEnd) {
  Folder shipped, sets;
  FakeHost host;
  Context c{host};
  c.mapsFolder = c.shippedMapsFolder = shipped.Path();
  c.setsFolder = sets.Path();
  ApplyOptions(c);
  StartGame(c, "");
  auto pass = [&] {
    const int before = c.tick;
    for (int i = 0; i < 3 && c.tick == before && !c.quit; ++i) RunPass(c);
  };
  auto click = [&](int x, int y, int button = buttons::Left) {
    host.events.push_back({InputEvent::MouseMotion, 0, x, y});
    host.events.push_back({InputEvent::MouseDown, 0, x, y, 0, button});
    host.events.push_back({InputEvent::MouseUp, 0, x, y, 0, button});
    pass();
  };
  c.programState = psMenu;
  c.menuState = msNewGame;
  click(320, 200 + 40 * kEditorLine + 20);
  ASSERT_EQ(c.programState, psEditor);
  ASSERT_TRUE(c.editor);

  // The cracked brick from the palette, then a row of them across the bottom of the field,
  // dragged with the button held; one erased with the right button and painted again.
  int px = 0, py = 0;
  PaletteEntryPlace(bcCracked, px, py);
  click(px + 5, py + 5);
  EXPECT_EQ(c.editor->brush, bcCracked);
  const int rowY = 17 + 16 * 17 + 8;
  host.events.push_back({InputEvent::MouseDown, 0, 80 + 17 + 5, rowY, 0, buttons::Left});
  for (int column = 1; column < kMapColumns; ++column) {
    host.events.push_back({InputEvent::MouseMotion, 0, 80 + 17 + 32 * column + 5, rowY});
  }
  host.events.push_back({InputEvent::MouseUp, 0, 0, 0, 0, buttons::Left});
  pass();
  click(80 + 17 + 32 * 4 + 5, rowY, 3);
  EXPECT_EQ(c.editor->map().at(17, 4).colour, bcNone);
  click(80 + 17 + 32 * 4 + 5, rowY);
  for (int column = 0; column < kMapColumns; ++column) EXPECT_EQ(c.editor->map().at(17, column).colour, bcCracked);

  // Test play, and Escape back to the editor with the map as it was.
  host.Key('t');
  pass();
  ASSERT_EQ(c.programState, psGame);
  EXPECT_EQ(c.mapName, c.editor->title());
  int bricks = 0;
  for (const auto& b : c.bricks) bricks += b->colour != bcNone;
  EXPECT_EQ(bricks, kMapColumns);
  host.Key(keys::Escape);
  pass();
  ASSERT_EQ(c.programState, psEditor);
  EXPECT_TRUE(c.editor->dirty);

  host.Key('s');
  pass();
  EXPECT_FALSE(c.editor->dirty) << c.editor->status;
  EXPECT_TRUE(fs::exists(sets.dir / c.editor->set.name / (c.editor->title() + ".map")));
  EXPECT_EQ(c.ownSets, std::vector<std::string>{c.editor->set.name});
  host.Key(keys::Escape);
  pass();
  ASSERT_EQ(c.programState, psMenu);
  EXPECT_EQ(c.menuState, msNewGame);

  // The new-game page: the set instead of the game's own maps, then "newbie".
  host.Key(keys::Up);
  host.Key(keys::Right);
  pass();
  EXPECT_EQ(c.playSet, 0);
  c.menuCursor = 0;
  host.Key(keys::Return);
  pass();
  ASSERT_EQ(c.programState, psGame);
  EXPECT_EQ(c.mapName, c.editor->title());

  // Played to its end: the paddle follows the ball by the mouse until the row is cleared.
  host.events.push_back({InputEvent::MouseMotion, 0, 240, 240});  // the new game's warp
  host.events.push_back({InputEvent::MouseDown, 0, 0, 0, 0, buttons::Left});
  host.events.push_back({InputEvent::MouseUp, 0, 0, 0, 0, buttons::Left});
  for (int i = 0; i < 40 * 600 && c.gameState != gsGameDone && c.gameState != gsGameOver; ++i) {
    if (!c.balls.empty()) {
      const int target = static_cast<int>(c.balls.front()->x);
      if (target != c.paddle.x) {
        host.events.push_back({InputEvent::MouseMotion, 0, 240 + 2 * (target - c.paddle.x), 240});
        host.events.push_back({InputEvent::MouseMotion, 0, 240, 240});  // its warp's echo
      }
    }
    if (c.gameState == gsNewBall) host.Key(keys::Space);
    pass();
  }
  EXPECT_EQ(c.gameState, gsGameDone);
  EXPECT_EQ(c.score > 0, true);
  host.Key(keys::Space);
  pass();
  EXPECT_EQ(c.mapName, c.editor->title());  // a set of one map starts again
}

}  // namespace
}  // namespace plinkadex::test
