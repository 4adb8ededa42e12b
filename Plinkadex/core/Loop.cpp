#include "Loop.h"

#include "Bonus.h"
#include "EditorScreen.h"
#include "Context.h"
#include "HighScores.h"
#include "Maps.h"
#include "Menu.h"
#include "Turns.h"

namespace plinkadex {

void StartGame(Context& c, const std::string& mapTitle) {
  if (!mapTitle.empty()) {
    LoadMap(c, mapTitle, 0, 0);
    c.programState = psGame;
  } else {
    NextMap(c);
    if (c.Option(optMusic)) c.host.PlayMusic();
  }
  c.currentBallType = btNormal;
  c.currentBallSpeed = c.ballSpeedBase;
  c.animationCounter = 0;
  c.tick = 0;
  c.stars = std::make_unique<CStars>(ParticleSprite::Star, *c.random);
  c.stepClock = c.host.Ticks();
}

namespace {

// Something on the playfield sits between two steps and is drawn where it is now.
bool AnythingMoving(const Context& c) {
  if (c.paddle.previousX != c.paddle.x) return true;
  for (const auto& b : c.balls) {
    if (b->previousX != b->x || b->previousY != b->y) return true;
  }
  for (const auto& b : c.bonuses) {
    if (b->previousY != b->y) return true;
  }
  return false;
}

void RememberPositions(Context& c) {
  c.paddle.previousX = c.paddle.x;
  for (auto& b : c.balls) {
    b->previousX = b->x;
    b->previousY = b->y;
  }
  for (auto& b : c.bonuses) b->previousY = b->y;
}

// How long until the next step is due, or in smooth play the next frame; 0 when now.
uint32_t TimeToNext(const Context& c, bool smooth) {
  const uint32_t now = c.host.Ticks();
  const uint32_t elapsed = now - c.stepClock;
  if (elapsed >= kStepMs) return 0;
  uint32_t wait = kStepMs - elapsed;
  if (smooth) {
    const uint32_t sinceFrame = now - c.frameClock;
    if (sinceFrame >= kFrameMs) return 0;
    if (kFrameMs - sinceFrame < wait) wait = kFrameMs - sinceFrame;
  }
  return wait;
}

}  // namespace

void RunPass(Context& c) {
  // Play is drawn about 60 times a second, between steps, so the ball glides on a 60 Hz
  // screen; every other screen once per step. Each pass sleeps at least 5 ms, in one sleep
  // up to the next step or frame, rather than spinning.
  const bool smooth = c.programState == psGame && !c.paused;
  const uint32_t wait = TimeToNext(c, smooth);
  c.host.Delay(wait > 5 ? wait : 5);

  InputEvent event;
  bool anyEvent = false;
  while (c.host.PollEvent(event)) {
    HandleEvent(c, event);
    anyEvent = true;
  }
  while (const uint32_t more = TimeToNext(c, smooth)) c.host.Delay(more);

  const uint32_t now = c.host.Ticks();
  // Strictly more than one period: a frame that finds exactly 25 ms runs no step.
  bool stepped = false;
  while (now - c.stepClock > kStepMs) {
    RunStep(c);
    c.stepClock += kStepMs;
    stepped = true;
  }
  // Carry the unused remainder; time spent stepping is not game time.
  c.stepClock = c.host.Ticks() - (now - c.stepClock);
  const uint32_t since = c.host.Ticks() - c.stepClock;
  c.stepFraction = since >= kStepMs ? 1.0f : static_cast<float>(since) / static_cast<float>(kStepMs);

  if (c.programState == psGame) {
    c.host.GrabInput(!c.paused);
    if (!c.paused) GameStateTransitions(c);
  } else if (c.programState == psMenu || c.programState == psEditor) {
    c.host.GrabInput(false);  // whenever the menu shows, the pointer is free
  }
  // The press has been looked at once a step has run.
  if (stepped || c.programState != psGame) c.firePressed = false;

  // A frame is drawn only when something new is there to show: in the intro and the menu
  // only a step moves anything.
  if (c.programState == psGame && !anyEvent && (c.paused || (!stepped && !AnythingMoving(c)))) return;
  if ((c.programState == psIntro || c.programState == psMenu || c.programState == psEditor) && !anyEvent && !stepped) {
    return;
  }
  c.frameClock = c.host.Ticks();
  DrawFrame(c);
}

namespace {

// Back to the menu after a game is over: its main page, "new game" chosen, the pointer free.
void LeaveGameOver(Context& c) {
  c.programState = psMenu;
  c.resumeState = 1;
  c.menuState = msMain;
  c.menuCursor = 1;
  c.entryRank = -1;
  c.fireHeld = false;
  c.firePressed = false;
  c.host.GrabInput(false);
  if (c.Option(optMusic)) c.host.PlayMusic();  // the menu's music, as after Escape from play
}

// Stores the name typed after a game that entered the table, and saves the table. In a
// game of several players the next one whose score enters is asked next: true then.
bool FinishNameEntry(Context& c) {
  c.enteringName = false;
  HighScore entry;
  entry.name = !c.entryName.empty() ? c.entryName : c.players > 1 ? PlayerLabel(c.turn) : std::string("player");
  entry.score = c.score;
  entry.mapIndex = c.mapIndex;
  c.entryRank = c.highScores.Insert(entry);
  if (!c.highScorePath.empty()) {
    std::string error;
    if (!SaveHighScores(c.highScorePath, c.highScores, &error)) c.Tell(error);
  }
  c.entryName.clear();
  c.enteringName = NextName(c);
  return c.enteringName;
}

// Every name still to come stored now, those not typed under the players' labels: leaving
// the table or the game never loses a score.
void FinishAllNames(Context& c) {
  while (FinishNameEntry(c)) {
  }
}

// One key while a name is typed: letters and the like add, Backspace removes, Return or
// Escape ends the entry.
void NameKey(Context& c, const InputEvent& e) {
  if (e.key == keys::Return || e.key == keys::Escape) {
    c.PlaySound(Sound::MenuSelect);
    if (e.key == keys::Escape) {
      FinishAllNames(c);
      LeaveGameOver(c);
    } else {
      FinishNameEntry(c);
    }
  } else if (e.key == keys::Backspace) {
    if (!c.entryName.empty()) c.entryName.pop_back();
  } else if (e.ch >= 32 && e.ch <= 126 && c.entryName.size() < kHighScoreNameLength) {
    if (e.ch != ' ' || !c.entryName.empty()) c.entryName.push_back(static_cast<char>(e.ch));
  }
}

void SetPaused(Context& c, bool paused) {
  c.paused = paused;
  c.host.GrabInput(!paused);
  if (!paused) RecentrePointer(c);
  // The music plays while paused, as in the menu.
  if (c.Option(optMusic)) {
    if (paused) {
      c.host.PlayMusic();
    } else {
      c.host.HaltMusic();
    }
  }
}

}  // namespace

void RecentrePointer(Context& c) {
  c.host.WarpMouse(240, 240);
  c.ignoreMotion = false;
  c.motionResyncSteps = kMotionResyncSteps;
}

void HandleEvent(Context& c, const InputEvent& e) {
  if (c.programState == psEditor) {
    EditorEvent(c, e);
    return;
  }
  if (c.programState == psMenu && c.bindingAction >= 0 && e.type != InputEvent::Quit) {
    // The controls page waits for a key: the next one pressed is it; a click gives up.
    if (e.type == InputEvent::KeyDown) BindKey(c, e.key);
    if (e.type == InputEvent::MouseDown) c.bindingAction = -1;
    return;
  }
  if (c.testPlay && c.programState == psGame && !c.paused && e.type == InputEvent::KeyDown &&
      (e.key == keys::Escape || e.key == keys::N)) {
    EndTestPlay(c);  // the editor's map is left as it was, not for the next in a list
    return;
  }
  if (c.programState == psGame && c.paused) {
    if (e.type == InputEvent::Quit) c.quit = true;
    // Any key (or button) resumes; the press itself does nothing else.
    if (e.type == InputEvent::KeyDown || e.type == InputEvent::MouseDown) SetPaused(c, false);
    c.fireHeld = false;
    c.firePressed = false;
    return;
  }
  if (c.programState == psGame && c.gameState == gsGameOver && c.enteringName) {
    if (e.type == InputEvent::KeyDown) {
      NameKey(c, e);
      return;
    }
    if (e.type == InputEvent::Quit) {
      FinishAllNames(c);
      c.quit = true;
      return;
    }
    // No press leaves before the name is in, and a release ends the hold that came from play.
    if (e.type == InputEvent::MouseUp || (e.type == InputEvent::KeyUp && e.key == c.controls.launch)) c.fireHeld = false;
    if (e.type != InputEvent::MouseMotion) return;
  }

  if (c.programState == psMenu && (e.type == InputEvent::MouseMotion || e.type == InputEvent::MouseDown)) {
    const bool used = MenuMouse(c, e);
    if (e.type == InputEvent::MouseDown) {
      // A click on a page without lines goes back, as Escape does. A click in the menu is
      // never a press of fire, even when it starts or continues a game.
      if (!used && e.button == buttons::Left && c.menuState != msMain) {
        c.PlaySound(Sound::MenuSelect);
        c.menuState = msMain;
      }
      c.fireHeld = false;
      c.firePressed = false;
      return;
    }
  }

  switch (e.type) {
    case InputEvent::Quit:
      c.quit = true;
      break;
    case InputEvent::MouseMotion:
      if (c.ignoreMotion) {
        c.ignoreMotion = false;
        break;
      }
      if (c.programState == psGame && c.motionResyncSteps > 0) {
        // Motion from before the pointer was put back to the centre: until its echo
        // arrives, nothing moves the paddle.
        if (e.x == 240 && e.y == 240) c.motionResyncSteps = 0;
        break;
      }
      if (c.programState == psGame) {
        c.paddle.MouseMove(c, e.x);
        c.host.WarpMouse(240, 240);
      }
      c.ignoreMotion = true;  // the warp comes back as one motion event
      break;
    case InputEvent::MouseDown:
      c.fireHeld = true;
      c.firePressed = true;
      break;
    case InputEvent::MouseUp:
      c.fireHeld = false;
      break;
    case InputEvent::KeyDown:
      if (e.key == c.controls.launch && c.programState != psMenu) {  // in the menu it may choose
        c.fireHeld = true;
        c.firePressed = true;
      }
      break;
    case InputEvent::KeyUp:
      if (e.key == c.controls.launch) c.fireHeld = false;
      break;
    case InputEvent::None:
      break;
  }

  if (c.fireHeld && c.programState == psGame && c.testPlay &&
      (c.gameState == gsGameOver || c.gameState == gsGameDone)) {
    EndTestPlay(c);
    return;
  }
  if (c.fireHeld && c.programState == psGame) {
    if (c.gameState == gsGameOver) {
      LeaveGameOver(c);
    } else if (c.gameState == gsGameDone) {
      NextMap(c);
      c.fireHeld = false;  // the new level waits for a fresh press
    }
  }

  if (e.type != InputEvent::KeyDown) return;
  if (e.key == keys::Escape) {
    if (c.programState == psIntro) {
      c.tick = 428;
    } else if (c.programState == psGame && c.gameState == gsGameOver) {
      LeaveGameOver(c);  // a lost game cannot be continued
      return;
    } else if (c.programState == psGame) {
      c.resumeState = 2;
      c.programState = psMenu;
      c.menuState = msMain;
      c.menuCursor = 0;
      if (c.Option(optMusic)) c.host.PlayMusic();
    } else if (c.programState == psMenu && c.menuState == msControls) {
      c.PlaySound(Sound::MenuSelect);  // back to the options, on the line that led here
      c.menuState = msOptions;
      c.menuCursor = kControlsLine;
      c.host.GrabInput(false);
      return;
    } else if (c.programState == psMenu && c.menuState != msMain) {
      c.PlaySound(Sound::MenuSelect);
      if (c.menuState == msNewGame) c.menuCursor = 1;
      if (c.menuState == msOptions) c.menuCursor = 2;
      c.menuState = msMain;
    } else if (c.programState == psMenu && c.resumeState == 2) {
      ResumeGame(c);
    }
  }
  if (c.programState == psMenu) {
    c.host.GrabInput(false);
    MenuKey(c, e.key);
  }
  if (e.key == c.controls.pause && c.programState == psGame && c.gameState != gsGameOver) SetPaused(c, true);
  if (e.key == keys::N) {
    c.score = 0;
    NextMap(c);
  }
}

void GameStep(Context& c) {
  if (c.energy <= 0) {
    SetBallType(c, btNormal);
    SetBallSpeed(c, c.ballSpeedBase);
    c.paddle.ResetPowers();
  }

  c.levelDone = true;
  for (size_t i = c.bricks.size(); i-- > 0;) {
    if (c.bricks[i]->special != bsSolid) c.levelDone = false;
    if (!c.bricks[i]->Update()) c.bricks.erase(c.bricks.begin() + static_cast<long>(i));
  }

  for (size_t i = c.balls.size(); i-- > 0;) {
    if (!c.balls[i]->Update(c)) c.balls.erase(c.balls.begin() + static_cast<long>(i));
  }

  for (size_t i = c.bonuses.size(); i-- > 0;) {
    if (!c.bonuses[i]->Update()) c.bonuses.erase(c.bonuses.begin() + static_cast<long>(i));
  }
  for (auto& floater : c.floaters) floater->Update(c);
  if (c.floaterCounter >= c.floaterInterval) {
    if (static_cast<int>(c.floaters.size()) < c.floaterLimit) {
      c.floaters.push_back(std::make_unique<CFloater>(c.metrics.floaterWidth));
      c.PlaySound(Sound::FloaterEnter);
    }
    c.floaterCounter = 0;
  }
}

void RunStep(Context& c) {
  if (c.programState == psGame && c.paused) {
    ++c.tick;
    return;
  }
  if (c.programState == psGame) RememberPositions(c);
  if (c.programState == psGame && c.motionResyncSteps > 0) --c.motionResyncSteps;
  if (c.programState == psGame && c.gameState == gsBallInGame) {
    c.energy -= 25;
    if (c.energy <= 0) c.energy = 0;
    ++c.floaterCounter;
    GameStep(c);
  }
  if (c.programState == psGame) {
    c.paddle.Update(c);
    if (c.Option(optExplosions)) {
      for (size_t i = c.effects.size(); i-- > 0;) {
        if (!c.effects[i]->Update()) c.effects.erase(c.effects.begin() + static_cast<long>(i));
      }
    }
    if (c.Option(optStars) && c.stars) c.stars->Update();
  }
  ++c.tick;
  if (!c.notice.empty() && c.tick >= c.noticeUntil) c.notice.clear();
  // The title's stars show from step 280 of the intro on, and always behind the menu.
  if (c.stars && (c.programState == psMenu || (c.programState == psIntro && c.tick >= 280))) {
    for (int i = 0; i < kMenuStarMovesPerStep; ++i) c.stars->Update();
  }
}

void GameStateTransitions(Context& c) {
  if (c.gameState == gsBallInGame && c.balls.empty()) {
    c.gameState = gsBallLost;
    c.bonuses.clear();
    c.floaters.clear();
    c.paddle.ResetPowers();
    c.energy = 0;
    --c.lives;
  }
  if (c.gameState == gsBallInGame && c.levelDone) {
    c.gameState = gsGameDone;
    c.PlaySound(Sound::GameDone);
  }
  // Several players: the next one with lives left takes the turn on their own level.
  if (c.gameState == gsBallLost && NextTurn(c)) {
    c.fireHeld = false;  // a press of the last player's is not the next one's launch
    c.firePressed = false;
  }
  // "n" can start a map with no lives left: that game is over at its first loss too.
  if (c.gameState == gsBallLost && c.lives <= 0) {
    c.gameState = gsGameOver;
    c.PlaySound(Sound::GameOver);
    // A button or Space held as the last ball went is not meant for the game-over screen:
    // only a fresh press acts on it.
    c.fireHeld = false;
    c.firePressed = false;
    c.entryName.clear();
    c.enteringName = !c.testPlay && (c.players > 1 ? LineUpNames(c) : c.highScores.Qualifies(c.score));
    c.entryRank = -1;
  }
  if (c.gameState == gsBallLost) {
    c.gameState = gsNewBall;
    c.floaterCounter = 0;
  }
  if ((c.gameState == gsFirstBall || c.gameState == gsNewBall) && (c.fireHeld || c.firePressed)) {
    c.firePressed = false;
    c.balls.push_back(std::make_unique<CBall>(c, static_cast<float>(c.paddle.x),
                                              static_cast<float>(c.paddle.y - 4), btNormal));
    c.gameState = gsBallInGame;
  }
}

void DrawFrame(Context& c) {
  switch (c.programState) {
    case psIntro:
      c.host.DrawFrame(c);
      if (c.tick >= 428) c.programState = psMenu;
      break;
    case psMenu:
    case psEditor:
      c.host.DrawFrame(c);
      break;
    case psExit:
      c.quit = true;
      break;
    case psGame:
      c.host.DrawFrame(c);
      break;
  }
}

void ShutDown(Context& c) {
  c.stars.reset();
  c.floaters.clear();
  c.bonuses.clear();
  c.effects.clear();
  c.bricks.clear();
  c.balls.clear();
}

}  // namespace plinkadex
