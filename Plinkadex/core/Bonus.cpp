/*
 * Bonus capsules fall from broken bricks, are caught by the paddle and apply their power to the
 * shared Context. SpawnBonus creates a capsule together with its falling effect. CheckPickup first
 * turns a mystery capsule into one concrete kind, then applies that kind. SetBallType and
 * SetBallSpeed change both the current setting and every live ball, so old and new balls agree.
 * RandomBonus draws from a six-row table whose row depends on how far the player is through the
 * maps.
 */
#include "Bonus.h"

#include <cstdlib>

#include "Context.h"

namespace plinkadex {

bool CBonus::Update() {
  y += 3;
  // A capsule at 477 moves to 480 and is kept; one at 478 moves to 481 and is dropped.
  return y <= 480;
}

namespace {
bool MysteryAllowed(int t) {
  switch (t) {
    case bbBall: case bbNormal: case bbPaddleLarge: case bbPaddleSmall:
    case bbFire: case bbMagnet: case bbSpeedUp: case bbSpeedDown:
      return true;
    default:
      return false;
  }
}
}  // namespace

bool CBonus::CheckPickup(Context& c, int px, int py) {
  // The catch box reaches 32 pixels each side of the paddle centre horizontally and 16 vertically.
  if (std::abs(x - px) > 32 || std::abs(y - py) > 16) return false;
  if (type == bbQuestion) {
    int t = 0;
    // Redraws until MysteryAllowed accepts the value, so a mystery only becomes one of the eight
    // kinds listed there.
    do {
      t = c.random->Next(13);
    } while (!MysteryAllowed(t));
    type = static_cast<TBrickBonus>(t);
  }
  switch (type) {
    case bbBall:
      // The extra ball starts 4 pixels above the catch point and takes the current ball type.
      c.balls.push_back(std::make_unique<CBall>(c, static_cast<float>(px), static_cast<float>(py - 4),
                                                c.currentBallType));
      c.PlaySound(Sound::ExtraBall);
      break;
    case bbNormal:
      c.paddle.ResetPowers();
      SetBallType(c, btNormal);
      SetBallSpeed(c, c.ballSpeedBase);
      c.PlaySound(Sound::BonusPickup);
      break;
    case bbPaddleLarge:
      c.paddle.size = psLarge;
      c.PlaySound(Sound::LargePaddle);
      break;
    case bbPaddleSmall:
      c.paddle.size = psSmall;
      c.PlaySound(Sound::SmallPaddle);
      break;
    case bbFire:
      SetBallType(c, btFire);
      c.PlaySound(Sound::Fireball);
      break;
    case bbMagnet:
      SetBallType(c, btMagnet);
      c.PlaySound(Sound::Magnet);
      break;
    case bbSpeedUp:
      SetBallSpeed(c, c.currentBallSpeed + 1);
      c.PlaySound(Sound::SpeedUp);
      break;
    case bbSpeedDown:
      SetBallSpeed(c, c.currentBallSpeed - 1);
      c.PlaySound(Sound::SpeedDown);
      break;
    case bbLife:
      if (c.lives < 5) ++c.lives;
      c.PlaySound(Sound::ExtraLife);
      break;
    case bbReverse:
      c.paddle.direction = -c.paddle.direction;
      c.PlaySound(Sound::Reverse);
      break;
    case bbPaddleSpeed:
      c.paddle.slow = true;
      c.PlaySound(Sound::SpeedDown);
      break;
    default:
      break;
  }
  // Every kind except bbNormal and bbLife sets energy, including kinds that fall to the default
  // case.
  if (type != bbNormal && type != bbLife) c.energy = 40000;
  return true;
}

void SpawnBonus(Context& c, int x, int y, TBrickBonus bonus) {
  if (bonus == bbNone) return;
  c.PlaySound(Sound::BonusLaunch);
  c.bonuses.push_back(std::make_unique<CBonus>(x, y, bonus));
  c.effects.push_back(std::make_unique<CFall>(x, y, ParticleSprite::Fall, *c.random));
}

void SetBallType(Context& c, TBallType type) {
  c.currentBallType = type;
  for (auto& ball : c.balls) {
    ball->type = type;
    // Clearing stuck releases a magnet ball held on the paddle whenever the type changes.
    ball->stuck = false;
  }
}

void SetBallSpeed(Context& c, int speed) {
  // Speed stays within one of the level's base speed: with base 4, a request of 6 becomes 5 and a
  // request of 2 becomes 3.
  if (speed < c.ballSpeedBase - 1) speed = c.ballSpeedBase - 1;
  if (speed > c.ballSpeedBase + 1) speed = c.ballSpeedBase + 1;
  c.currentBallSpeed = speed;
  for (auto& ball : c.balls) ball->speed = speed;
}

TBrickBonus BonusTableEntry(int band, int i) {
  static const unsigned char kTable[6][24] = {
      {1, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 8, 8, 8, 8, 9, 9, 9, 9, 10},
      {1, 1, 1, 2, 2, 3, 3, 3, 4, 4, 4, 5, 6, 7, 7, 8, 8, 8, 8, 9, 9, 9, 10, 12},
      {1, 1, 2, 2, 3, 3, 4, 4, 4, 5, 6, 6, 6, 7, 7, 8, 8, 8, 9, 9, 9, 10, 11, 12},
      {1, 2, 2, 3, 3, 4, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 8, 8, 9, 9, 11, 11, 12, 12},
      {1, 2, 2, 3, 4, 4, 4, 4, 6, 6, 7, 7, 8, 8, 8, 8, 9, 9, 11, 11, 11, 12, 12, 12},
      {2, 4, 4, 4, 4, 4, 6, 7, 8, 8, 8, 8, 8, 8, 9, 11, 11, 11, 11, 11, 11, 12, 12, 12},
  };
  // Bands past either end use the hardest row; indices outside 0..23 give no bonus.
  if (band < 0 || band > 5) band = 5;
  if (i < 0 || i > 23) return bbNone;
  return static_cast<TBrickBonus>(kTable[band][i]);
}

TBrickBonus RandomBonus(Random& random, int mapIndex) {
  const int i = random.Next(24);
  // (3 * 40) / 4 is 30, so maps 0..29 use band 0, maps 30..59 use band 1, and from 150 on the last
  // row applies; mapIndex -1 also gives band 0.
  const int band = mapIndex / ((3 * 40) / 4);
  return BonusTableEntry(band, i);
}

}  // namespace plinkadex
