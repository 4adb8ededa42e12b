#include "Loop.h"

#include "Bonus.h"
#include "Context.h"
#include "Maps.h"
#include "Menu.h"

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

void RunPass(Context& c) {
  c.host.Delay(5);
  InputEvent event;
  while (c.host.PollEvent(event)) HandleEvent(c, event);

  // Sleep rather than spin until a step period has passed.
  for (;;) {
    const uint32_t elapsed = c.host.Ticks() - c.stepClock;
    if (elapsed >= kStepMs) break;
    c.host.Delay(kStepMs - elapsed);
  }
  const uint32_t now = c.host.Ticks();
  // Strictly more than one period: a frame that finds exactly 25 ms runs no step.
  while (now - c.stepClock > kStepMs) {
    RunStep(c);
    c.stepClock += kStepMs;
  }
  // Carry the unused remainder; time spent stepping is not game time.
  c.stepClock = c.host.Ticks() - (now - c.stepClock);

  if (c.programState == psGame) {
    c.host.GrabInput(true);
    GameStateTransitions(c);
  }
  DrawFrame(c);
}

void HandleEvent(Context& c, const InputEvent& e) {
  switch (e.type) {
    case InputEvent::Quit:
      c.quit = true;
      break;
    case InputEvent::MouseMotion:
      if (c.ignoreMotion) {
        c.ignoreMotion = false;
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
      break;
    case InputEvent::MouseUp:
      c.fireHeld = false;
      break;
    case InputEvent::KeyDown:
      if (e.key == keys::Space) c.fireHeld = true;
      break;
    case InputEvent::KeyUp:
      if (e.key == keys::Space) c.fireHeld = false;
      break;
    case InputEvent::None:
      break;
  }

  if (c.fireHeld && c.programState == psGame) {
    if (c.gameState == gsGameOver) {
      c.programState = psMenu;
      c.resumeState = 1;
    } else if (c.gameState == gsGameDone) {
      NextMap(c);
      c.fireHeld = false;  // the new level waits for a fresh press
    }
  }

  if (e.type != InputEvent::KeyDown) return;
  if (e.key == keys::Escape) {
    if (c.programState == psIntro) {
      c.tick = 428;
    } else if (c.programState == psGame) {
      c.resumeState = 2;
      c.programState = psMenu;
      c.menuState = msMain;
      c.menuCursor = 0;
      if (c.Option(optMusic)) c.host.PlayMusic();
    } else if (c.programState == psMenu && c.menuState != msMain) {
      c.PlaySound(Sound::MenuSelect);
      if (c.menuState == msNewGame) c.menuCursor = 1;
      if (c.menuState == msOptions) c.menuCursor = 2;
      c.menuState = msMain;
    } else if (c.programState == psMenu && c.resumeState == 2) {
      c.programState = psGame;
      c.host.HaltMusic();
    }
  }
  if (c.programState == psMenu) {
    c.host.GrabInput(false);
    MenuKey(c, e.key);
  }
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
  // "n" can start a map with no lives left: that game is over at its first loss too.
  if (c.gameState == gsBallLost && c.lives <= 0) {
    c.gameState = gsGameOver;
    c.PlaySound(Sound::GameOver);
  }
  if (c.gameState == gsBallLost) {
    c.gameState = gsNewBall;
    c.floaterCounter = 0;
  }
  if ((c.gameState == gsFirstBall || c.gameState == gsNewBall) && c.fireHeld) {
    c.balls.push_back(std::make_unique<CBall>(c, static_cast<float>(c.paddle.x),
                                              static_cast<float>(c.paddle.y - 4), btNormal));
    c.gameState = gsBallInGame;
  }
}

void DrawFrame(Context& c) {
  switch (c.programState) {
    case psIntro:
      if (c.tick >= 280 && c.stars) c.stars->Update();
      c.host.DrawFrame(c);
      if (c.tick >= 428) c.programState = psMenu;
      break;
    case psMenu:
      if (c.stars) c.stars->Update();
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
