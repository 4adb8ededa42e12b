// The program context: everything the brick-breaker keeps for the whole run.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Ball.h"
#include "Bonus.h"
#include "Brick.h"
#include "Floater.h"
#include "Host.h"
#include "Options.h"
#include "Paddle.h"
#include "Particles.h"
#include "Random.h"
#include "Types.h"

namespace plinkadex {

// Sizes the logic takes from the pictures (the paddle's half width, the floater's radius).
struct SpriteMetrics {
  int paddleWidth[3] = {64, 96, 40};  // psNormal, psLarge, psSmall
  int floaterWidth = 32;
};

template <class T>
using OwningList = std::vector<std::unique_ptr<T>>;

struct Context {
  explicit Context(IHost& host_);

  IHost& host;
  Random ownRandom;
  Random* random = &ownRandom;  // tests may swap in a scripted one
  SpriteMetrics metrics;

  bool quit = false;
  bool ignoreMotion = false;
  bool fireHeld = false;
  std::vector<std::string> levelList;
  int ballSpeedBase = 4;

  OwningList<CBall> balls;
  OwningList<CBrick> bricks;
  OwningList<CParticleSystem> effects;
  OwningList<CBonus> bonuses;
  OwningList<CFloater> floaters;
  CPaddle paddle;
  std::unique_ptr<CStars> stars;

  TBallType currentBallType = btNormal;
  int currentBallSpeed = 4;
  int animationCounter = 0;

  TProgramState programState = psIntro;
  int resumeState = 1;  // 2: a game can be continued
  TGameState gameState = gsFirstBall;
  TMenuState menuState = msMain;
  int menuCursor = 1;

  int lives = 3;
  int score = 0;
  int energy = 0;
  bool levelDone = false;
  int tick = 0;
  int mapIndex = -1;
  std::string mapName;
  int floaterLimit = 0, floaterInterval = 0, floaterCounter = 0;

  OptionSet options;
  std::string mapsFolder = "maps//";

  uint32_t stepClock = 0;

  bool Option(OptionIndex i) const { return options[i].value; }
  // Plays an effect when the sound option is on.
  void PlaySound(Sound sound);
};

// Particle bursts with their sounds.
void SpawnSpark(Context& context, int x, int y);
void SpawnBallZapp(Context& context, int x, int y);
void SpawnFloaterZapp(Context& context, int x, int y);

}  // namespace plinkadex
