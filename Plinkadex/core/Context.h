// The program context: everything the brick-breaker keeps for the whole run.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Ball.h"
#include "Bonus.h"
#include "Brick.h"
#include "Editor.h"
#include "Floater.h"
#include "HighScores.h"
#include "Host.h"
#include "Options.h"
#include "Paddle.h"
#include "Particles.h"
#include "Random.h"
#include "Turns.h"
#include "Types.h"

namespace plinkadex {

// Sizes the logic takes from the pictures (the paddle's half width, the floater's radius).
struct SpriteMetrics {
  int paddleWidth[3] = {64, 96, 40};  // psNormal, psLarge, psSmall
  int floaterWidth = 32;
};

constexpr int kMotionResyncSteps = 4;
constexpr int kNoticeSteps = 240;  // six seconds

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
  // A press of fire that the game has not looked at yet: a click whose release falls in the
  // same pass still launches the ball or frees a magnet ball.
  bool firePressed = false;
  bool paused = false;
  // Steps left in which mouse motion is not taken as paddle movement, after the pointer
  // was put back to the centre (RecentrePointer).
  int motionResyncSteps = 0;  // "p" in play: clock, ball and paddle stand still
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

  // Players taking turns: chosen on the new-game page (playerChoice), in the game played
  // (players), whose turn it is, and what each keeps while the others play. The score,
  // lives and level below are always the current player's.
  int playerChoice = 1;
  int players = 1;
  int turn = 0;
  std::array<PlayerTurn, kMaxPlayers> turns;
  std::vector<int> nameLine;  // at game over: the players still to type a name, in order

  int lives = 3;
  int score = 0;
  int energy = 0;
  bool levelDone = false;
  int tick = 0;
  int mapIndex = -1;
  std::string mapName;
  int floaterLimit = 0, floaterInterval = 0, floaterCounter = 0;

  OptionSet options;
  int mouseSpeed = kDefaultMouseSpeed;
  Controls controls;
  int bindingAction = -1;  // the controls page waits for the key of this action; -1 none
  HighScoreTable highScores;
  std::string highScorePath;  // empty: the table is not saved
  bool enteringName = false;  // game over with a score that enters the table
  std::string entryName;
  int entryRank = -1;         // row of the latest entry, highlighted; -1 none
  std::string mapsFolder = "maps//";
  std::string shippedMapsFolder = "maps//";  // the game's own maps, only ever read
  std::string setsFolder;  // the player's own sets; empty: none can be kept
  int playSet = -1;        // the set a new game plays: -1 the shipped sequence, else ownSets[n]
  std::vector<std::string> ownSets;
  std::unique_ptr<Editor> editor;
  bool testPlay = false;   // the editor's map is being played; Escape and the end go back to it
  int copyIndex = 0;       // the shipped map "edit a copy" takes next

  uint32_t stepClock = 0;
  uint32_t frameClock = 0;  // when the last frame was drawn
  // How far the clock is between the last step and the next (0..1), for drawing moving
  // things where they are now rather than where the last step left them.
  float stepFraction = 0.0f;

  // A line the player should read (a save that failed), shown at the top of the screen
  // until the tick count reaches noticeUntil.
  std::string notice;
  int noticeUntil = 0;

  bool Option(OptionIndex i) const { return options[i].value; }
  // Tells the player something that does not stop the game: on stderr through the host,
  // and on screen in one line for a few seconds.
  void Tell(const std::string& message);
  // Plays an effect when the sound option is on.
  void PlaySound(Sound sound);
};

// Particle bursts with their sounds.
// shardColour: the broken brick's colour, which the shards take where the palette allows.
void SpawnSpark(Context& context, int x, int y, TBrickColour shardColour = bcNone);
void SpawnBallZapp(Context& context, int x, int y);
void SpawnFloaterZapp(Context& context, int x, int y);

}  // namespace plinkadex
