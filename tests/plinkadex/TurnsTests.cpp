// Players taking turns at each lost ball, driven as whole games through the fake host.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "Context.h"
#include "FakeHost.h"
#include "HighScores.h"
#include "Loop.h"
#include "MapGrid.h"
#include "Menu.h"

namespace plinkadex::test {
namespace {

namespace fs = std::filesystem;

struct TurnGame {
  fs::path dir = fs::temp_directory_path() / ("plinkadex_turns_" + std::to_string(getpid()));
  FakeHost host;
  Context c{host};
  TurnGame() {
    // The first two levels: two blue bricks far from the paddle.
    fs::create_directories(dir / "maps");
    MapGrid grid;
    grid.at(0, 0).colour = bcBlue;
    grid.at(0, 1).colour = bcBlue;
    for (const char* title : {"go easy on me", "dutchie land"}) {
      EXPECT_TRUE(SaveMapFile((dir / "maps" / (std::string(title) + ".map")).string(), grid, nullptr));
    }
    c.mapsFolder = c.shippedMapsFolder = (dir / "maps").string() + "/";
    c.highScorePath = (dir / kHighScoreFile).string();
    ApplyOptions(c);
    StartGame(c, "");
    c.programState = psMenu;
    c.menuState = msMain;
    c.menuCursor = 1;
  }
  ~TurnGame() { fs::remove_all(dir); }
  void Pass() {
    const int before = c.tick;
    for (int i = 0; i < 3 && c.tick == before && !c.quit; ++i) RunPass(c);
  }
  void Key(int key) {
    host.Key(key);
    Pass();
  }
  void Launch() {
    host.events.push_back({InputEvent::MouseDown, 0, 0, 0});
    host.events.push_back({InputEvent::MouseUp, 0, 0, 0});
    Pass();
  }
  // The ball in play is lost; the score is the player's by then.
  void Lose(int score) {
    ASSERT_EQ(c.gameState, gsBallInGame);
    c.score = score;
    c.balls.clear();
    Pass();
  }
};

TEST(Turns, ThreePlayersTakeTurnsAtEachLostBallEachWithScoreLivesAndLevel) {
  TurnGame g;
  // The new-game page: Up from "newbie" reaches the players, Right twice makes three.
  g.Key(keys::Return);
  ASSERT_EQ(g.c.menuState, msNewGame);
  g.Key(keys::Up);
  EXPECT_EQ(g.c.menuCursor, kPlayersLine);
  g.Key(keys::Right);
  g.Key(keys::Right);
  g.Key(keys::Right);
  g.Key(keys::Left);
  EXPECT_EQ(g.c.playerChoice, 3);
  g.Key(keys::Down);
  EXPECT_EQ(g.c.menuCursor, 0);
  g.Key(keys::Return);
  ASSERT_EQ(g.c.programState, psGame);
  EXPECT_EQ(g.c.players, 3);
  EXPECT_EQ(g.c.turn, 0);
  EXPECT_EQ(g.c.gameState, gsFirstBall);

  // Player 1 cracks a brick and loses a ball: player 2 starts on a level of their own.
  g.Launch();
  ASSERT_EQ(g.c.gameState, gsBallInGame);
  for (auto& b : g.c.bricks) b->colour = b->colour == bcBlue ? bcCracked : b->colour;
  g.host.events.push_back({InputEvent::MouseDown, 0, 0, 0});  // held as the ball goes
  g.Lose(100);
  EXPECT_EQ(g.c.turn, 1);
  EXPECT_EQ(g.c.score, 0);
  EXPECT_EQ(g.c.lives, 3);
  EXPECT_EQ(g.c.mapIndex, 0);
  EXPECT_EQ(g.c.gameState, gsFirstBall);
  for (int i = 0; i < 5; ++i) g.Pass();
  EXPECT_TRUE(g.c.balls.empty()) << "player 1's held button launched player 2's ball";
  g.host.events.push_back({InputEvent::MouseUp, 0, 0, 0});
  for (const auto& b : g.c.bricks) EXPECT_NE(b->colour, bcCracked);

  g.Launch();
  g.Lose(200);
  EXPECT_EQ(g.c.turn, 2);
  g.Launch();
  g.Lose(300);

  // Back to player 1: their score, one life gone, their level as they left it.
  EXPECT_EQ(g.c.turn, 0);
  EXPECT_EQ(g.c.score, 100);
  EXPECT_EQ(g.c.lives, 2);
  EXPECT_EQ(g.c.gameState, gsNewBall);
  int cracked = 0;
  for (const auto& b : g.c.bricks) cracked += b->colour == bcCracked;
  EXPECT_EQ(cracked, 2);

  // Player 1 clears the level and goes on to the next; the others stay on the first.
  g.Launch();
  g.c.bricks.clear();
  g.Pass();
  ASSERT_EQ(g.c.gameState, gsGameDone);
  g.Launch();
  EXPECT_EQ(g.c.mapIndex, 1);
  EXPECT_EQ(g.c.mapName, "dutchie land");
  g.Launch();
  g.Lose(150);
  EXPECT_EQ(g.c.turn, 1);
  EXPECT_EQ(g.c.mapIndex, 0);
  EXPECT_EQ(g.c.score, 200);

  // Everyone plays out their lives in turn; a player with none left is passed over.
  std::vector<int> order;
  while (g.c.gameState != gsGameOver && order.size() < 20) {
    order.push_back(g.c.turn);
    g.Launch();
    g.Lose(g.c.score + 10);
  }
  // Lives left before: player 1 one, player 2 two, player 3 two.
  EXPECT_EQ(order, (std::vector<int>{1, 2, 0, 1, 2}));

  // Game over: each enters a name, the best score first, and the table keeps every one.
  ASSERT_TRUE(g.c.enteringName);
  EXPECT_EQ(g.c.turn, 2);
  EXPECT_EQ(g.c.score, 320);
  g.host.Type("Cy");
  g.Key(keys::Return);
  ASSERT_TRUE(g.c.enteringName);
  EXPECT_EQ(g.c.turn, 1);
  EXPECT_EQ(g.c.score, 220);
  g.host.Type("Bo");
  g.Key(keys::Escape);  // leaving now still keeps player 1's score, under their label
  EXPECT_EQ(g.c.programState, psMenu);
  HighScoreTable saved;
  ASSERT_TRUE(LoadHighScores(g.c.highScorePath, saved, nullptr));
  const std::vector<HighScore> expected = {{"Cy", 320, 0}, {"Bo", 220, 0}, {"player 1", 160, 1}};
  EXPECT_EQ(saved.entries(), expected);

  // The next game is for one player again when the page says so.
  g.c.menuState = msNewGame;
  g.c.menuCursor = kPlayersLine;
  g.Key(keys::Space);  // steps round: 3 -> 4 -> 1
  g.Key(keys::Space);
  EXPECT_EQ(g.c.playerChoice, 1);
}

}  // namespace
}  // namespace plinkadex::test
