// Enumerations shared by the brick-breaker's logic and its drawing code.
#pragma once

namespace plinkadex {

enum TProgramState { psIntro, psMenu, psGame, psExit, psEditor };
enum TGameState { gsFirstBall, gsNewBall, gsBallInGame, gsBallLost, gsGameOver, gsGameDone };
enum TMenuState { msMain, msNewGame, msOptions, msHelp, msCredits, msHighScores, msControls };

enum TBallType { btNormal, btFire, btMagnet };
enum TPaddleSize { psNormal, psLarge, psSmall };

// Numbers are stored in map files: keep the order.
enum TBrickColour { bcNone, bcGray, bcBlue, bcGreen, bcPurple, bcRed, bcYellow, bcWhite, bcCracked };
constexpr int kLastBrickColour = bcCracked;
enum TBrickSpecial { bsNormal, bsSolid };
enum TBrickBonus {
  bbNone, bbBall, bbNormal, bbPaddleLarge, bbPaddleSmall, bbFire, bbMagnet, bbQuestion,
  bbSpeedUp, bbSpeedDown, bbLife, bbReverse, bbPaddleSpeed
};
constexpr int kLastBrickBonus = bbPaddleSpeed;

// Sound effects, one per file in sounds/ (see Audio in the presentation library).
enum class Sound {
  Ping, Pong, Solid, BrickExplosion, BonusLaunch, BonusPickup, BallLost, FloaterEnter,
  FloaterZapp, ExtraBall, ExtraLife, Fireball, LargePaddle, SmallPaddle, Magnet, SpeedUp,
  SpeedDown, Reverse, GameOver, GameDone, MenuStep, MenuSelect, Count
};

// Which picture a particle system draws; the drawing code owns the surfaces.
enum class ParticleSprite { Spark, Zapp, FloaterZapp, Fall, Star };

// Heading surfaces; kNoSurface when nothing was hit.
constexpr int kNoSurface = -1;

// Options in the order of "options.dat".
enum OptionIndex { optBackground, optStars, optExplosions, optMusic, optSound, optFullscreen, kOptionCount };

}  // namespace plinkadex
