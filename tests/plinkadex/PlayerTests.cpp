// What players reach for beyond the classic rules: quick presses that are never lost, the
// pointer freed by the menu, leaving a lost game, pause, the high-score table and the
// mouse speed, driven through the fake host.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "Context.h"
#include "FakeHost.h"
#include "HighScores.h"
#include "Loop.h"
#include "Menu.h"

namespace plinkadex::test {
namespace {

namespace fs = std::filesystem;

struct Game {
  FakeHost host;
  Context c{host};
  Game() {
    c.mapsFolder = "/nonexistent/";
    ApplyOptions(c);
    StartGame(c, "");
    c.programState = psMenu;
    c.menuState = msNewGame;
    c.menuCursor = 0;
    host.Key(keys::Return);
    Pass();
    // A brick far from the paddle keeps the level from being done at once.
    c.bricks.push_back(std::make_unique<CBrick>(33, 25, bcBlue, bsNormal, bbNone));
  }
  void Pass() {
    const int before = c.tick;
    for (int i = 0; i < 3 && c.tick == before && !c.quit; ++i) RunPass(c);
  }
  void Click() {
    host.events.push_back({InputEvent::MouseDown, 0, 0, 0});
    host.events.push_back({InputEvent::MouseUp, 0, 0, 0});
  }
  void LoseLastBall(int score) {
    c.lives = 1;
    c.score = score;
    c.gameState = gsBallInGame;
    c.balls.clear();
    Pass();
  }
};

TEST(QuickPress, PressAndReleaseInOnePassLaunchTheBall) {
  for (const bool mouse : {true, false}) {
    Game g;
    ASSERT_EQ(g.c.gameState, gsFirstBall);
    if (mouse) {
      g.Click();
    } else {
      g.host.Key(keys::Space);
    }
    g.Pass();
    EXPECT_EQ(g.c.gameState, gsBallInGame) << (mouse ? "click" : "space");
    EXPECT_EQ(g.c.balls.size(), 1u);
    // The press was used up: more quick clicks in play launch nothing more.
    g.Click();
    g.Pass();
    g.Pass();
    EXPECT_EQ(g.c.balls.size(), 1u);
  }
}

TEST(QuickPress, PressAndReleaseInOnePassFreeAMagnetBall) {
  Game g;
  g.Click();
  g.Pass();
  ASSERT_EQ(g.c.balls.size(), 1u);
  CBall& ball = *g.c.balls[0];
  g.c.energy = 40000;  // the magnet power lasts
  ball.type = btMagnet;
  ball.stuck = true;
  g.Pass();
  g.Pass();
  EXPECT_TRUE(ball.stuck);  // no press: it stays on the paddle
  g.Click();
  g.Pass();
  EXPECT_FALSE(ball.stuck);
}

TEST(GameOver, ClickLeavesForTheMainMenuWithThePointerFree) {
  Game g;
  g.LoseLastBall(0);
  ASSERT_EQ(g.c.gameState, gsGameOver);
  EXPECT_TRUE(g.host.grabbed);
  g.c.menuState = msOptions;  // whatever page was open before the game
  g.Click();
  g.Pass();
  EXPECT_EQ(g.c.programState, psMenu);
  EXPECT_FALSE(g.host.grabbed);
  EXPECT_EQ(g.c.menuState, msMain);
  EXPECT_EQ(g.c.menuCursor, 1);  // "new game"
  EXPECT_EQ(g.c.resumeState, 1);
  g.host.Key(keys::Up);
  g.host.Key(keys::Return);  // "continue" is dark and does nothing
  g.Pass();
  EXPECT_EQ(g.c.programState, psMenu);
}

// A button or Space held as the last ball goes is not a press for the game-over screen: the
// name is still asked for, and the table stays until a fresh press.
TEST(GameOver, AHeldPressDoesNotSkipTheNameOrTheTable) {
  for (bool space : {false, true}) {
    SCOPED_TRACE(space ? "space" : "button");
    const fs::path dir = fs::temp_directory_path() / ("plinkadex_held_" + std::to_string(getpid()));
    fs::create_directories(dir);
    Game g;
    g.c.highScorePath = (dir / kHighScoreFile).string();
    g.host.events.push_back(space ? InputEvent{InputEvent::KeyDown, keys::Space, 0, 0, ' '}
                                  : InputEvent{InputEvent::MouseDown, 0, 0, 0});
    g.Pass();
    ASSERT_EQ(g.c.gameState, gsBallInGame);
    g.LoseLastBall(125);
    ASSERT_EQ(g.c.gameState, gsGameOver);
    ASSERT_TRUE(g.c.enteringName);
    for (int x : {250, 240, 260}) g.host.events.push_back({InputEvent::MouseMotion, 0, x, 240});
    g.Pass();
    EXPECT_EQ(g.c.programState, psGame);
    EXPECT_TRUE(g.c.enteringName);
    // Released during the name entry: the table shows after Return until a fresh press.
    g.host.events.push_back(space ? InputEvent{InputEvent::KeyUp, keys::Space, 0, 0} : InputEvent{InputEvent::MouseUp, 0, 0, 0});
    g.host.Type("Bo");
    g.host.Key(keys::Return);
    g.host.events.push_back({InputEvent::MouseMotion, 0, 250, 240});
    g.Pass();
    for (int i = 0; i < 5; ++i) g.Pass();
    EXPECT_EQ(g.c.programState, psGame);
    EXPECT_EQ(g.c.gameState, gsGameOver);
    ASSERT_EQ(g.c.highScores.entries().size(), 1u);
    EXPECT_EQ(g.c.highScores.entries()[0].score, 125);
    g.Click();
    g.Pass();
    EXPECT_EQ(g.c.programState, psMenu);
    fs::remove_all(dir);
  }
}

// Every way from game over to the menu starts the menu's music, as Escape from play does.
TEST(GameOver, TheMenuMusicStartsAgain) {
  enum Way { EscapeInName, EscapeOnTable, SpaceOnTable, ClickOnTable };
  for (Way way : {EscapeInName, EscapeOnTable, SpaceOnTable, ClickOnTable}) {
    SCOPED_TRACE(way);
    Game g;
    ASSERT_FALSE(g.host.musicPlaying);
    g.LoseLastBall(way == EscapeInName ? 300 : 0);
    if (way == EscapeInName) {
      ASSERT_TRUE(g.c.enteringName);
      g.host.Key(keys::Escape);
    } else if (way == EscapeOnTable) {
      g.host.Key(keys::Escape);
    } else if (way == SpaceOnTable) {
      g.host.Key(keys::Space);
    } else {
      g.Click();
    }
    g.Pass();
    EXPECT_EQ(g.c.programState, psMenu);
    EXPECT_TRUE(g.host.musicPlaying);
  }
}

// Pointer motion made while the menu was open does not move the paddle after "continue".
TEST(Continue, MotionFromTheMenuDoesNotJumpThePaddle) {
  for (bool byEscape : {false, true}) {
    Game g;
    g.host.Key(keys::Escape);
    g.Pass();
    ASSERT_EQ(g.c.programState, psMenu);
    for (int x : {600, 20, 500}) g.host.events.push_back({InputEvent::MouseMotion, 0, x, 100});
    g.Pass();
    const int x = g.c.paddle.x;
    if (byEscape) {
      g.host.Key(keys::Escape);
    } else {
      g.c.menuCursor = 0;
      g.host.Key(keys::Return);
    }
    // Motion still queued from the menu, then the warp's echo, then the player's own.
    for (int px : {620, 30, 610}) g.host.events.push_back({InputEvent::MouseMotion, 0, px, 90});
    g.Pass();
    ASSERT_EQ(g.c.programState, psGame);
    EXPECT_EQ(g.c.paddle.x, x);
    g.host.events.push_back({InputEvent::MouseMotion, 0, 240, 240});
    g.host.events.push_back({InputEvent::MouseMotion, 0, 260, 240});
    g.Pass();
    EXPECT_EQ(g.c.paddle.x, x + 10);
  }
}

TEST(GameOver, EscapeDoesNotMakeTheLostGameContinuable) {
  Game g;
  g.LoseLastBall(0);
  g.host.Key(keys::Escape);
  g.Pass();
  EXPECT_EQ(g.c.programState, psMenu);
  EXPECT_EQ(g.c.resumeState, 1);
  EXPECT_EQ(g.c.menuCursor, 1);
  EXPECT_FALSE(g.host.grabbed);
}

TEST(Pause, StopsClockBallAndPaddleAndAnyKeyResumes) {
  Game g;
  g.Click();
  g.Pass();
  ASSERT_EQ(g.c.gameState, gsBallInGame);
  g.c.energy = 10000;
  g.host.Key(keys::P);
  g.Pass();
  ASSERT_TRUE(g.c.paused);
  EXPECT_TRUE(g.host.musicPlaying);  // as in the menu
  EXPECT_FALSE(g.host.grabbed);
  const float x = g.c.balls[0]->x, y = g.c.balls[0]->y;
  const int frames = g.host.frames;
  g.host.held.insert(keys::Left);
  for (int i = 0; i < 40; ++i) g.Pass();
  g.host.held.clear();
  EXPECT_EQ(g.c.balls[0]->x, x);
  EXPECT_EQ(g.c.balls[0]->y, y);
  EXPECT_EQ(g.c.energy, 10000);
  EXPECT_EQ(g.c.paddle.x, 240);
  EXPECT_LE(g.host.frames - frames, 1);  // a still picture is not drawn again and again
  g.host.Key(keys::Down);
  g.Pass();
  EXPECT_FALSE(g.c.paused);
  EXPECT_FALSE(g.host.musicPlaying);
  EXPECT_TRUE(g.host.grabbed);
  EXPECT_EQ(g.c.programState, psGame);
  g.Pass();
  EXPECT_NE(g.c.balls[0]->y, y);
}

TEST(HighScores, ALostGameWithAScoreTakesANameAndSavesTheTable) {
  const fs::path dir = fs::temp_directory_path() / ("plinkadex_scores_" + std::to_string(getpid()));
  fs::create_directories(dir);
  Game g;
  g.c.highScorePath = (dir / kHighScoreFile).string();
  g.LoseLastBall(1234);
  ASSERT_TRUE(g.c.enteringName);
  g.Click();  // a click does not skip the name
  g.Pass();
  EXPECT_EQ(g.c.programState, psGame);
  g.host.Type("Ann n");  // "n" is a letter here, not the next map
  g.host.Key(keys::Backspace);
  g.host.Key(keys::Backspace);
  g.host.Type("e");
  g.host.Key(keys::Return);
  g.Pass();
  EXPECT_FALSE(g.c.enteringName);
  EXPECT_EQ(g.c.mapIndex, 0);
  ASSERT_EQ(g.c.highScores.entries().size(), 1u);
  EXPECT_EQ(g.c.highScores.entries()[0].name, "Anne");
  EXPECT_EQ(g.c.entryRank, 0);
  HighScoreTable saved;
  ASSERT_TRUE(LoadHighScores(g.c.highScorePath, saved, nullptr));
  ASSERT_EQ(saved.entries().size(), 1u);
  EXPECT_EQ(saved.entries()[0].score, 1234);
  g.Click();
  g.Pass();
  EXPECT_EQ(g.c.programState, psMenu);
  EXPECT_EQ(g.c.menuCursor, 1);

  // No score, no entry.
  Game h;
  h.LoseLastBall(0);
  EXPECT_FALSE(h.c.enteringName);
  fs::remove_all(dir);
}

TEST(MouseSpeed, OptionsPageSetsItAndThePaddleFollows) {
  Game g;
  g.host.events.push_back({InputEvent::MouseMotion, 0, 240, 240});  // the new game's warp
  g.host.events.push_back({InputEvent::MouseMotion, 0, 280, 240});
  g.Pass();
  EXPECT_EQ(g.c.paddle.x, 240 + 20);  // speed 2: half the travel
  g.host.Key(keys::Escape);
  g.Pass();
  g.c.menuState = msControls;
  g.c.menuCursor = kMouseSpeedLine;
  g.host.Key(keys::Right);
  g.host.Key(keys::Right);
  g.Pass();
  EXPECT_EQ(g.c.mouseSpeed, 4);
  for (int i = 0; i < 10; ++i) g.host.Key(keys::Left);
  g.Pass();
  EXPECT_EQ(g.c.mouseSpeed, kMinMouseSpeed);
  g.c.mouseSpeed = 4;
  g.host.Key(keys::Escape);  // the options
  g.host.Key(keys::Escape);  // the main menu
  g.host.Key(keys::Escape);  // back to the game
  g.Pass();
  ASSERT_EQ(g.c.programState, psGame);
  const int before = g.c.paddle.x;
  g.host.events.push_back({InputEvent::MouseMotion, 0, 240, 240});  // the warp's echo
  g.host.events.push_back({InputEvent::MouseMotion, 0, 280, 240});
  g.Pass();
  EXPECT_EQ(g.c.paddle.x, before + 40);  // speed 4: the pointer's whole travel
}

// The controls page reached by keys from the options: new keys for left, launch and pause
// and a faster key speed act in play; a key taken from another action swaps with it.
TEST(Controls, ARebindingActsInPlay) {
  Game g;
  g.host.Key(keys::Escape);
  g.Pass();
  ASSERT_EQ(g.c.programState, psMenu);
  g.c.menuCursor = 2;  // "options"
  g.host.Key(keys::Return);
  for (int i = 0; i < kControlsLine; ++i) g.host.Key(keys::Down);
  g.host.Key(keys::Return);
  g.Pass();
  ASSERT_EQ(g.c.menuState, msControls);
  ASSERT_EQ(g.c.menuCursor, 0);  // "left"

  g.host.Key(keys::Return);
  g.host.Key('a');  // left is now "a"
  g.host.Key(keys::Down);
  g.host.Key(keys::Return);
  g.host.Key(keys::Escape);  // Escape while waiting keeps the old key
  g.host.Key(keys::Return);
  g.host.Key('n');  // not a key play can take: still waiting
  g.host.Key('a');  // right takes "a"; left gets the old right
  g.host.Key(keys::Down);
  g.host.Key(keys::Return);
  g.host.Key('l');  // launch
  g.host.Key(keys::Down);
  g.host.Key(keys::Return);
  g.host.Key('q');  // pause
  g.host.Key(keys::Down);
  for (int i = 0; i < 4; ++i) g.host.Key(keys::Right);  // key speed 6 -> 10
  g.Pass();
  EXPECT_EQ(g.c.bindingAction, -1);
  EXPECT_EQ(g.c.controls.left, keys::Right);
  EXPECT_EQ(g.c.controls.right, 'a');
  EXPECT_EQ(g.c.controls.launch, 'l');
  EXPECT_EQ(g.c.controls.pause, 'q');
  EXPECT_EQ(g.c.controls.keySpeed, 10);

  g.host.Key(keys::Escape);
  g.Pass();
  EXPECT_EQ(g.c.menuState, msOptions);
  EXPECT_EQ(g.c.menuCursor, kControlsLine);
  g.host.Key(keys::Escape);
  g.host.Key(keys::Escape);  // back to the game
  g.Pass();
  ASSERT_EQ(g.c.programState, psGame);

  // Space no longer launches; "l" does.
  g.host.Key(keys::Space);
  g.Pass();
  g.Pass();
  EXPECT_TRUE(g.c.balls.empty());
  g.host.Key('l');
  g.Pass();
  ASSERT_EQ(g.c.balls.size(), 1u);

  // "a" moves right at the new speed; the Left arrow is not left any more, Right is.
  g.c.paddle.x = 240;
  g.host.held = {'a'};
  g.Pass();
  EXPECT_EQ(g.c.paddle.x, 250);
  g.host.held = {keys::Left};
  g.Pass();
  EXPECT_EQ(g.c.paddle.x, 250);
  g.host.held = {keys::Right};
  g.Pass();
  EXPECT_EQ(g.c.paddle.x, 240);
  g.host.held.clear();

  // "p" is a plain key now; "q" pauses.
  g.host.Key(keys::P);
  g.Pass();
  EXPECT_FALSE(g.c.paused);
  g.host.Key('q');
  g.Pass();
  EXPECT_TRUE(g.c.paused);
}

}  // namespace
}  // namespace plinkadex::test
