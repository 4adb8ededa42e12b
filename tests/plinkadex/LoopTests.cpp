// The step clock, events, menus and game-state transitions, driven through a fake host.
#include <gtest/gtest.h>

#include "Context.h"
#include "FakeHost.h"
#include "Loop.h"
#include "Maps.h"
#include "Menu.h"

namespace plinkadex::test {
namespace {

struct Program {
  FakeHost host;
  Context c{host};
  explicit Program(const std::string& mapTitle = "") {
    c.mapsFolder = "/nonexistent/";
    ApplyOptions(c);
    StartGame(c, mapTitle);
  }
  // Loop passes until one of them has run a game step (a pass that finds exactly 25 ms
  // runs none).
  void Pass() {
    const int before = c.tick;
    for (int i = 0; i < 3 && c.tick == before && !c.quit; ++i) RunPass(c);
  }
  void AddFarBrick() { c.bricks.push_back(std::make_unique<CBrick>(33, 25, bcBlue, bsNormal, bbNone)); }
  void Key(int key) {
    host.Key(key);
    Pass();
  }
  void Fire() {
    host.events.push_back({InputEvent::MouseDown, 0, 0, 0});
    Pass();
    host.events.push_back({InputEvent::MouseUp, 0, 0, 0});
  }
  // Straight to the game from the menu, as a player would.
  void NewGame(int difficulty) {
    c.programState = psMenu;
    c.menuState = msNewGame;
    c.menuCursor = difficulty;
    Key(keys::Return);
  }
};

TEST(StepClock, StepsNeedStrictlyMoreThan25Milliseconds) {
  Program p;
  const uint32_t start = p.c.stepClock;
  p.host.now = start + 20;  // the pass sleeps 5 ms and finds exactly 25
  RunPass(p.c);
  EXPECT_EQ(p.c.tick, 0);
  EXPECT_EQ(p.c.stepClock, start);
  RunPass(p.c);  // 30 ms: one step, 5 ms carried
  EXPECT_EQ(p.c.tick, 1);
  EXPECT_EQ(p.c.stepClock, start + 25);

  p.host.now += 1000;  // a long stall: the steps catch up back to back
  RunPass(p.c);
  EXPECT_EQ(p.c.tick, 1 + 40);
  EXPECT_EQ(p.host.now - p.c.stepClock, 10u);
}

TEST(StepClock, SleepsInsteadOfSpinningAndKeeps40StepsASecond) {
  Program p;
  p.host.drawCost = 3;
  const uint32_t start = p.host.now;
  while (p.host.now - start < 10000) {
    p.host.delays.clear();
    RunPass(p.c);
    uint32_t slept = 0;
    for (uint32_t d : p.host.delays) slept += d;
    ASSERT_GE(slept, 5u);
  }
  EXPECT_NEAR(p.c.tick, 400, 2);
}

TEST(Intro, RunsItsCourseOrEndsOnEscape) {
  Program p;
  EXPECT_EQ(p.c.programState, psIntro);
  EXPECT_EQ(p.host.videoModes, std::vector<bool>{true});
  EXPECT_EQ(p.host.musicStarts, 2);  // by the options, then again after the first map
  p.Key(keys::Escape);
  EXPECT_EQ(p.c.programState, psMenu);  // in the same pass

  Program q;
  while (q.c.programState == psIntro) RunPass(q.c);
  EXPECT_GE(q.c.tick, 428);
  EXPECT_LE(q.c.tick, 430);
}

// The menu's stars move twice per step whatever the loop does between steps, and a pass
// that runs no step and sees no input draws nothing.
TEST(Menu, StarsKeepTheirPaceAndOnlyAStepBringsAFrame) {
  Program p;
  p.Key(keys::Escape);
  ASSERT_EQ(p.c.programState, psMenu);
  CStars expected = *p.c.stars;
  const int ticks = p.c.tick, frames = p.host.frames;
  const uint32_t start = p.host.now;
  int passes = 0;
  while (p.host.now - start < 1000) {
    RunPass(p.c);
    ++passes;
  }
  const int steps = p.c.tick - ticks;
  EXPECT_NEAR(steps, 40, 1);
  EXPECT_GT(passes, steps);  // the passes that find exactly 25 ms
  EXPECT_EQ(p.host.frames - frames, steps);
  for (int i = 0; i < kMenuStarMovesPerStep * steps; ++i) expected.Update();
  ASSERT_EQ(p.c.stars->particles().size(), expected.particles().size());
  for (size_t i = 0; i < expected.particles().size(); ++i) {
    EXPECT_EQ(p.c.stars->particles()[i].x, expected.particles()[i].x) << i;
    EXPECT_EQ(p.c.stars->particles()[i].y, expected.particles()[i].y) << i;
  }
}

TEST(Menu, CursorMovesWithinEachPage) {
  Program p;
  p.c.programState = psMenu;
  p.c.menuCursor = 0;
  p.Key(keys::Up);
  EXPECT_EQ(p.c.menuCursor, 0);
  EXPECT_TRUE(p.host.sounds.empty());
  for (int i = 0; i < 8; ++i) p.Key(keys::Down);
  EXPECT_EQ(p.c.menuCursor, 6);
  EXPECT_EQ(p.host.Count(Sound::MenuStep), 6);

  // continue without a game: only the select sound
  p.c.menuCursor = 0;
  p.Key(keys::Return);
  EXPECT_EQ(p.c.programState, psMenu);
  EXPECT_EQ(p.host.Count(Sound::MenuSelect), 1);
  p.Key(keys::Escape);  // at the main menu with no game: nothing
  EXPECT_EQ(p.c.programState, psMenu);
  EXPECT_EQ(p.host.Count(Sound::MenuSelect), 1);

  struct Case { int line; TMenuState page; int cursorAfterEscape; };
  const Case cases[] = {{1, msNewGame, 1}, {2, msOptions, 2}, {3, msHelp, 3}, {4, msCredits, 4}, {5, msHighScores, 5}};
  for (const Case& k : cases) {
    p.c.menuCursor = k.line;
    p.Key(keys::Return);
    EXPECT_EQ(p.c.menuState, k.page);
    if (k.page == msNewGame || k.page == msOptions) {
      EXPECT_EQ(p.c.menuCursor, 0);
      p.Key(keys::Down);
    }
    p.Key(keys::Escape);
    EXPECT_EQ(p.c.menuState, msMain);
    EXPECT_EQ(p.c.menuCursor, k.cursorAfterEscape);
  }
  p.c.menuCursor = 6;  // "exit", below "high scores"
  p.Key(keys::Return);
  EXPECT_TRUE(p.c.quit);
}

TEST(Menu, NewGameAtEachDifficulty) {
  for (int d = 0; d < 5; ++d) {
    Program p;
    p.c.score = 999;
    p.c.lives = 1;
    p.NewGame(d);
    EXPECT_EQ(p.c.programState, psGame);
    EXPECT_EQ(p.c.mapIndex, 40 * d);
    EXPECT_EQ(p.c.mapName, "go easy on me");
    EXPECT_EQ(p.c.score, 0);
    EXPECT_EQ(p.c.lives, 3);
    EXPECT_EQ(p.c.gameState, gsFirstBall);
    EXPECT_FALSE(p.host.musicPlaying);
  }
}

TEST(Menu, OptionsToggleAndApplyAtOnce) {
  Program p;
  p.c.programState = psMenu;
  p.c.menuState = msOptions;
  p.c.menuCursor = 0;
  p.Key(keys::Return);
  p.Key(keys::Space);
  EXPECT_EQ(p.host.videoModes, (std::vector<bool>{true, false, true}));
  p.c.menuCursor = 1;
  p.Key(keys::Return);
  EXPECT_FALSE(p.c.Option(optMusic));
  EXPECT_FALSE(p.host.musicPlaying);
  p.Key(keys::Return);
  EXPECT_TRUE(p.host.musicPlaying);
  struct Case { int line; OptionIndex option; };
  for (const Case& k : {Case{2, optSound}, Case{3, optBackground}, Case{4, optStars}, Case{5, optExplosions}}) {
    p.c.menuCursor = k.line;
    p.Key(keys::Return);
    EXPECT_FALSE(p.c.Option(k.option)) << k.line;
  }
}

// The mouse on every menu page: hovering a line selects it, a click acts on it, the wheel
// changes the value under the pointer.
TEST(MenuMouse, HoverSelectsAndAClickActsOnEachEntry) {
  auto lineCentre = [](int first, int line) { return first + 40 * line + 20; };
  auto hoverAndClick = [&](Program& p, int first, int line) {
    p.host.events.push_back({InputEvent::MouseMotion, 0, 320, lineCentre(first, line)});
    p.host.events.push_back({InputEvent::MouseMotion, 0, 321, lineCentre(first, line)});
    p.Pass();
    EXPECT_EQ(p.c.menuCursor, line);
    p.host.events.push_back({InputEvent::MouseDown, 0, 321, lineCentre(first, line), 0, buttons::Left});
    p.host.events.push_back({InputEvent::MouseUp, 0, 321, lineCentre(first, line), 0, buttons::Left});
    p.Pass();
  };
  const struct {
    int line;
    TProgramState program;
    TMenuState page;
  } mainLines[] = {{0, psGame, msMain},      {1, psMenu, msNewGame}, {2, psMenu, msOptions},    {3, psMenu, msHelp},
                   {4, psMenu, msCredits},   {5, psMenu, msHighScores}, {6, psExit, msMain}};
  for (const auto& k : mainLines) {
    SCOPED_TRACE(k.line);
    Program p;
    p.NewGame(0);
    p.Key(keys::Escape);  // a game to continue
    ASSERT_EQ(p.c.programState, psMenu);
    hoverAndClick(p, 200, k.line);
    EXPECT_EQ(p.c.programState, k.program);
    if (k.program == psMenu) {
      EXPECT_EQ(p.c.menuState, k.page);
      // A click on a page without lines goes back; the others keep their own lines.
      if (k.page == msHelp || k.page == msCredits || k.page == msHighScores) {
        p.host.events.push_back({InputEvent::MouseDown, 0, 10, 10, 0, buttons::Left});
        p.Pass();
        EXPECT_EQ(p.c.menuState, msMain);
      }
    }
    if (k.program == psGame) {
      EXPECT_TRUE(p.c.balls.empty()) << "the click launched a ball";
    }
  }
  for (int level = 0; level < 5; ++level) {
    Program p;
    p.c.programState = psMenu;
    p.c.menuState = msNewGame;
    hoverAndClick(p, 200, level);
    EXPECT_EQ(p.c.programState, psGame);
    EXPECT_EQ(p.c.mapIndex, 40 * level);
    EXPECT_TRUE(p.c.balls.empty());
  }
  Program p;
  p.c.programState = psMenu;
  p.c.menuState = msOptions;
  hoverAndClick(p, 160, 2);  // "sound"
  EXPECT_FALSE(p.c.Option(optSound));
  // The wheel: up switches the option under the pointer on, down off; it steps the speed.
  p.host.events.push_back({InputEvent::MouseDown, 0, 321, 260, 0, buttons::WheelUp});
  p.Pass();
  EXPECT_TRUE(p.c.Option(optSound));
  p.host.events.push_back({InputEvent::MouseDown, 0, 321, 260, 0, buttons::WheelUp});
  p.Pass();
  EXPECT_TRUE(p.c.Option(optSound));
  // "controls" opens its page, where the wheel steps the mouse speed.
  hoverAndClick(p, 160, kControlsLine);
  ASSERT_EQ(p.c.menuState, msControls);
  p.host.events.push_back({InputEvent::MouseMotion, 0, 320, lineCentre(160, kMouseSpeedLine)});
  p.host.events.push_back({InputEvent::MouseDown, 0, 320, lineCentre(160, kMouseSpeedLine), 0, buttons::WheelUp});
  p.host.events.push_back({InputEvent::MouseDown, 0, 320, lineCentre(160, kMouseSpeedLine), 0, buttons::WheelUp});
  p.Pass();
  EXPECT_EQ(p.c.mouseSpeed, kDefaultMouseSpeed + 2);
  p.host.events.push_back({InputEvent::MouseDown, 0, 320, lineCentre(160, kMouseSpeedLine), 0, buttons::WheelDown});
  p.Pass();
  EXPECT_EQ(p.c.mouseSpeed, kDefaultMouseSpeed + 1);
}

TEST(Sound, OptionOffSilencesEffectsButNotMusic) {
  Program p;
  p.c.options[optSound].SetValue(false);
  p.c.programState = psMenu;
  p.c.menuCursor = 0;
  p.Key(keys::Down);
  p.Key(keys::Return);
  EXPECT_TRUE(p.host.sounds.empty());
  EXPECT_TRUE(p.host.musicPlaying);
}

TEST(Game, LaunchLoseAndGameOver) {
  Program p;
  p.NewGame(0);
  p.AddFarBrick();
  p.Pass();
  EXPECT_TRUE(p.c.balls.empty());
  p.Fire();
  EXPECT_EQ(p.c.gameState, gsBallInGame);
  ASSERT_EQ(p.c.balls.size(), 1u);
  EXPECT_NEAR(p.c.balls[0]->y, 416.0f, 4.01f);  // launched above the paddle, maybe one step on

  // Losing the ball with lives left: get ready, and no ball until fire.
  p.c.bonuses.push_back(std::make_unique<CBonus>(100, 100, bbFire));
  p.c.paddle.size = psLarge;
  p.c.energy = 3000;
  p.c.balls.clear();
  p.Pass();
  EXPECT_EQ(p.c.gameState, gsNewBall);
  EXPECT_EQ(p.c.lives, 2);
  EXPECT_TRUE(p.c.bonuses.empty());
  EXPECT_EQ(p.c.paddle.size, psNormal);
  EXPECT_EQ(p.c.energy, 0);
  for (int i = 0; i < 5; ++i) p.Pass();
  EXPECT_TRUE(p.c.balls.empty());
  p.Fire();
  EXPECT_EQ(p.c.gameState, gsBallInGame);

  // The last life: game over in the same frame.
  p.c.lives = 1;
  p.c.balls.clear();
  p.Pass();
  EXPECT_EQ(p.c.gameState, gsGameOver);
  EXPECT_EQ(p.host.Count(Sound::GameOver), 1);
  const int starts = p.host.musicStarts;
  p.Fire();
  EXPECT_EQ(p.c.programState, psMenu);
  EXPECT_EQ(p.c.resumeState, 1);
  EXPECT_EQ(p.host.musicStarts, starts + 1);  // the menu's music again
}

TEST(Game, NextMapWithNoLivesLeftEndsAtTheFirstLoss) {
  Program p;
  p.NewGame(0);
  p.c.lives = 0;
  p.c.gameState = gsGameOver;
  p.Key(keys::N);
  EXPECT_EQ(p.c.gameState, gsFirstBall);
  p.AddFarBrick();
  p.Fire();
  p.c.balls.clear();
  p.Pass();
  EXPECT_EQ(p.c.gameState, gsGameOver);
}

TEST(Game, FinishedLevelLoadsTheNextOnFire) {
  Program p;
  p.NewGame(0);  // no map files here: an empty level
  p.Fire();
  p.Pass();
  EXPECT_EQ(p.c.gameState, gsGameDone);
  EXPECT_EQ(p.host.Count(Sound::GameDone), 1);
  p.c.score = 321;
  p.host.events.push_back({InputEvent::KeyDown, keys::Space, 0, 0});
  p.Pass();
  EXPECT_EQ(p.c.mapIndex, 1);
  EXPECT_EQ(p.c.score, 321);
  EXPECT_FALSE(p.c.fireHeld);
  EXPECT_EQ(p.c.gameState, gsFirstBall);  // waits for a fresh press
}

TEST(Game, EscapeLeavesAndResumes) {
  Program p;
  p.NewGame(0);
  const int starts = p.host.musicStarts;
  p.Key(keys::Escape);
  EXPECT_EQ(p.c.programState, psMenu);
  EXPECT_EQ(p.c.resumeState, 2);
  EXPECT_EQ(p.c.menuCursor, 0);
  EXPECT_FALSE(p.host.grabbed);
  EXPECT_EQ(p.host.musicStarts, starts + 1);
  p.Key(keys::Escape);
  EXPECT_EQ(p.c.programState, psGame);
  EXPECT_FALSE(p.host.musicPlaying);
  EXPECT_TRUE(p.host.grabbed);
  p.Key(keys::Escape);
  p.Key(keys::Return);  // "continue"
  EXPECT_EQ(p.c.programState, psGame);
}

TEST(Game, NKeyInTheMenuLoadsTheNextMapAndResetsTheScore) {
  Program p;
  p.c.programState = psMenu;
  p.c.score = 500;
  p.Key(keys::N);
  EXPECT_EQ(p.c.programState, psMenu);
  EXPECT_EQ(p.c.score, 0);
  EXPECT_EQ(p.c.mapIndex, 1);
}

TEST(Game, MouseMovesThePaddleAndSkipsTheWarpEcho) {
  Program p;
  p.NewGame(0);
  p.host.events.push_back({InputEvent::MouseMotion, 0, 240, 240});  // the new game's warp
  p.host.events.push_back({InputEvent::MouseMotion, 0, 300, 240});
  p.host.events.push_back({InputEvent::MouseMotion, 0, 240, 240});  // the warp's echo
  p.host.events.push_back({InputEvent::MouseMotion, 0, 200, 240});
  p.Pass();
  EXPECT_EQ(p.c.paddle.x, 240 + 30 - 20);
  EXPECT_EQ(p.host.warps, 3);
}

TEST(Game, CommandLineMapSkipsIntroAndMenu) {
  Program p("x factor");
  EXPECT_EQ(p.c.programState, psGame);
  EXPECT_EQ(p.c.mapIndex, -1);
  EXPECT_EQ(p.c.mapName, "x factor");
  EXPECT_EQ(p.c.floaterLimit, 0);
  EXPECT_EQ(p.host.musicStarts, 1);  // the options' start, left running
  EXPECT_EQ(DifficultyName(p.c.mapIndex) + "-" + std::to_string(LevelNumber(p.c.mapIndex)), "newbie-0");
}

TEST(Effects, SparkBurstsLastFortyEightStepsAndFreezeWithExplosionsOff) {
  Program p;
  p.NewGame(0);
  SpawnSpark(p.c, 100, 100);
  for (int i = 0; i < 47; ++i) RunStep(p.c);
  EXPECT_EQ(p.c.effects.size(), 1u);
  RunStep(p.c);
  EXPECT_TRUE(p.c.effects.empty());

  p.c.options[optExplosions].SetValue(false);
  SpawnSpark(p.c, 100, 100);
  for (int i = 0; i < 100; ++i) RunStep(p.c);
  EXPECT_EQ(p.c.effects.size(), 1u);
}

}  // namespace
}  // namespace plinkadex::test
