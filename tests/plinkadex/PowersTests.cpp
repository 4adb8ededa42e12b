// Bonus capsules, powers, random bonuses and floaters.
#include <gtest/gtest.h>

#include <functional>

#include "Context.h"
#include "FakeHost.h"
#include "Loop.h"

namespace plinkadex::test {
namespace {

// A game in play that uses the context's own random source for capsules, powers and floaters.
struct Play {
  FakeHost host;
  Context c{host};
  Play() {
    c.programState = psGame;
    c.gameState = gsBallInGame;
  }
  // Drops a capsule right on the paddle and lets the paddle take it.
  void Catch(TBrickBonus type) {
    // The capsule starts at the paddle's own x and y, so the next paddle update finds it inside
    // the pickup box and takes it.
    c.bonuses.push_back(std::make_unique<CBonus>(c.paddle.x, c.paddle.y, type));
    c.paddle.Update(c);
  }
};

TEST(Bonus, EachCapsuleGivesItsPower) {
  struct Case {
    TBrickBonus type;
    Sound sound;
    bool refillsEnergy;
    std::function<void(Context&)> check;
  };
  // Each case names the capsule, the sound it must play once, whether it sets energy to 40000, and
  // a check of its power. The loop below gives every case a stuck magnet ball on a large,
  // reversed, slow paddle with energy 100, so both a power and a reset show. bbSpeedUp's 5 and
  // bbSpeedDown's 3 are one step either side of the fresh context's base speed.
  const Case cases[] = {
      {bbBall, Sound::ExtraBall, true, [](Context& c) {
         ASSERT_EQ(c.balls.size(), 2u);
         EXPECT_EQ(c.balls[1]->type, btMagnet);  // the current ball type
         // The extra ball takes the type set by SetBallType and starts at y 416.
         EXPECT_EQ(c.balls[1]->y, 416.0f);
       }},
      {bbNormal, Sound::BonusPickup, false, [](Context& c) {
         // bbNormal undoes every power set up below, without refilling energy.
         EXPECT_EQ(c.paddle.size, psNormal);
         EXPECT_EQ(c.paddle.direction, 1);
         EXPECT_FALSE(c.paddle.slow);
         EXPECT_EQ(c.balls[0]->type, btNormal);
       }},
      {bbPaddleLarge, Sound::LargePaddle, true, [](Context& c) { EXPECT_EQ(c.paddle.size, psLarge); }},
      {bbPaddleSmall, Sound::SmallPaddle, true, [](Context& c) { EXPECT_EQ(c.paddle.size, psSmall); }},
      {bbFire, Sound::Fireball, true, [](Context& c) {
         EXPECT_EQ(c.balls[0]->type, btFire);
         EXPECT_FALSE(c.balls[0]->stuck);  // a new type lets go of the magnet
       }},
      {bbSpeedUp, Sound::SpeedUp, true, [](Context& c) { EXPECT_EQ(c.balls[0]->speed, 5); }},
      {bbSpeedDown, Sound::SpeedDown, true, [](Context& c) { EXPECT_EQ(c.balls[0]->speed, 3); }},
      {bbLife, Sound::ExtraLife, false, [](Context& c) { EXPECT_EQ(c.lives, 4); }},
      {bbReverse, Sound::Reverse, true, [](Context& c) { EXPECT_EQ(c.paddle.direction, 1); }},
      {bbPaddleSpeed, Sound::SpeedDown, true, [](Context& c) { EXPECT_TRUE(c.paddle.slow); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.type);
    Play p;
    SetBallType(p.c, btMagnet);
    p.c.balls.push_back(std::make_unique<CBall>(p.c, 100.0f, 100.0f, btMagnet));
    p.c.balls[0]->stuck = true;
    p.c.paddle.size = psLarge;
    // Starting at -1 lets bbReverse show as a change back to 1, and bbNormal as a reset.
    p.c.paddle.direction = -1;
    p.c.paddle.slow = true;
    p.c.energy = 100;
    p.Catch(k.type);
    EXPECT_TRUE(p.c.bonuses.empty());
    EXPECT_EQ(p.host.Count(k.sound), 1);
    // Only bbNormal and bbLife leave the energy at 100; each other capsule in the table refills
    // it.
    EXPECT_EQ(p.c.energy, k.refillsEnergy ? 40000 : 100);
    k.check(p.c);
  }
}

TEST(Bonus, LimitsOnLivesSpeedAndSteering) {
  Play p;
  p.c.lives = 5;
  // Lives stop at 5, so bbLife changes nothing here, and it does not set energy, which stays at
  // the fresh context's 0.
  p.Catch(bbLife);
  EXPECT_EQ(p.c.lives, 5);
  EXPECT_EQ(p.c.energy, 0);

  // Speed steps stop one above and one below ballSpeedBase: two speed-ups give only +1, and three
  // slow-downs only -1.
  p.Catch(bbSpeedUp);
  p.Catch(bbSpeedUp);
  EXPECT_EQ(p.c.currentBallSpeed, p.c.ballSpeedBase + 1);
  // A new ball starts at ballSpeedBase, not at the raised current speed.
  p.Catch(bbBall);
  EXPECT_EQ(p.c.balls.back()->speed, p.c.ballSpeedBase);
  for (int i = 0; i < 3; ++i) p.Catch(bbSpeedDown);
  EXPECT_EQ(p.c.currentBallSpeed, p.c.ballSpeedBase - 1);

  // Each bbReverse toggles the direction.
  p.Catch(bbReverse);
  EXPECT_EQ(p.c.paddle.direction, -1);
  p.Catch(bbReverse);
  EXPECT_EQ(p.c.paddle.direction, 1);
}

TEST(Bonus, PickupBoxAndFall) {
  struct Case { int dx, dy; bool caught; };
  // The pickup box reaches 32 sideways from the paddle's centre and 16 up or down; 33 or 17
  // misses.
  const Case cases[] = {{32, 16, true}, {-32, -16, true}, {33, 0, false}, {0, 17, false}, {0, -17, false}};
  for (const Case& k : cases) {
    Play p;
    CBonus bonus(240 + k.dx, 420 + k.dy, bbPaddleLarge);
    EXPECT_EQ(bonus.CheckPickup(p.c, 240, 420), k.caught) << k.dx << "," << k.dy;
  }
  // Capsules fall 3 per update: at y 480 Update still answers true, one step past it false.
  CBonus falling(100, 477, bbFire);
  EXPECT_TRUE(falling.Update());  // 480
  EXPECT_FALSE(falling.Update());  // 483: gone
}

TEST(Bonus, MysteryNeverTurnsIntoLifeReverseOrSlowPaddle) {
  // With lives at 3 and the default paddle, a mystery capsule turning into bbLife, bbReverse or
  // bbPaddleSpeed would show in one of these checks, over 400 seeds.
  for (int i = 0; i < 400; ++i) {
    Play p;
    p.c.random->Seed(static_cast<uint32_t>(i));
    p.Catch(bbQuestion);
    EXPECT_EQ(p.c.lives, 3);
    EXPECT_EQ(p.c.paddle.direction, 1);
    EXPECT_FALSE(p.c.paddle.slow);
    EXPECT_EQ(p.host.Count(Sound::ExtraLife) + p.host.Count(Sound::Reverse), 0);
  }
}

TEST(Bonus, RandomBonusBandsFollowTheMapIndex) {
  struct Case { int mapIndex, i; TBrickBonus expected; };
  // The scripted draw picks entry i of the band for the map index. Entry 23 is bbLife at map 0 but
  // bbPaddleSpeed at 30, so a new band begins between 29 and 30.
  const Case cases[] = {
      {-1, 0, bbBall},         {0, 23, bbLife},         {29, 15, bbSpeedUp},   {30, 23, bbPaddleSpeed},
      {59, 12, bbMagnet},      {60, 22, bbReverse},     {90, 0, bbBall},       {120, 8, bbMagnet},
      {150, 0, bbNormal},      {179, 5, bbPaddleSmall}, {180, 0, bbNormal},    {1000, 23, bbPaddleSpeed},
  };
  for (const Case& k : cases) {
    ScriptedRandom r;
    r.values = {k.i};
    EXPECT_EQ(RandomBonus(r, k.mapIndex), k.expected) << k.mapIndex << " entry " << k.i;
  }
  // Never empty, in every band.
  Random random;
  for (int index = -1; index < 400; index += 7) {
    // Every seventh map index from -1 up, with 50 real draws each, must not give bbNone.
    for (int n = 0; n < 50; ++n) EXPECT_NE(RandomBonus(random, index), bbNone);
  }
}

TEST(Floater, BallTouchingItScoresAndTurnsBack) {
  Play p;
  p.c.floaters.push_back(std::make_unique<CFloater>(32));
  CFloater& f = *p.c.floaters[0];
  f.entering = false;
  f.x = 240;
  f.y = 100;
  // The solid brick just below the floater is touched in the same step, yet the heading turns back
  // only once.
  p.c.bricks.push_back(std::make_unique<CBrick>(240, 115, bcGray, bsSolid, bbNone));  // touched as well
  p.c.balls.push_back(std::make_unique<CBall>(p.c, 240.0f, 125.0f, btNormal));
  p.c.balls[0]->heading = 280;
  ASSERT_TRUE(p.c.balls[0]->Update(p.c));
  EXPECT_TRUE(p.c.floaters.empty());
  EXPECT_EQ(p.c.score, 100);
  // 280 turned back by 180 gives 100: the ball reverses instead of mirroring.
  EXPECT_EQ(p.c.balls[0]->heading, 100);
  EXPECT_EQ(p.host.Count(Sound::FloaterZapp), 1);
}

TEST(Floater, EntersThroughTheGateThenDrifts) {
  Play p;
  CFloater f(32);
  // A new floater starts above the field at x 410, y -16, and is entering.
  EXPECT_EQ(f.x, 410);
  EXPECT_EQ(f.y, -16);
  for (int i = 0; i < 33; ++i) f.Update(p.c);
  EXPECT_FALSE(f.entering);
  EXPECT_GT(f.y, 16);
  const int x = f.x, y = f.y;
  // After entering it hovers for 31 more updates; the next update gives its first drift.
  for (int i = 0; i < 31; ++i) f.Update(p.c);
  EXPECT_EQ(f.x, x);  // hovers until its first drift
  EXPECT_EQ(f.y, y);
  f.Update(p.c);
  EXPECT_NE(f.dx, 0);
  EXPECT_NE(f.dy, 0);
  // Near an edge it keeps moving away from it, even when a new drift points outwards.
  CFloater edge(32);
  edge.entering = false;
  edge.age = 1;
  edge.x = 12;
  edge.dx = 2;
  edge.Update(p.c);
  edge.Update(p.c);
  // From x 12 with dx 2, two updates reach 16, the left limit the sweep below allows 6 beyond.
  EXPECT_EQ(edge.x, 16);
  edge.x = 15;
  edge.dx = -3;
  edge.Update(p.c);
  // At x 15, a drift of -3 toward the wall is turned into +3.
  EXPECT_EQ(edge.dx, 3);

  // 20000 updates of drifting must keep the floater within x 16..464 and y 16..380, give or take
  // 6.
  for (int i = 0; i < 20000; ++i) {
    f.Update(p.c);
    ASSERT_GE(f.x, 16 - 6);
    ASSERT_LE(f.x, 464 + 6);
    ASSERT_GE(f.y, 16 - 6);
    ASSERT_LE(f.y, 380 + 6);
  }
}

TEST(Floater, SpawnScheduleRespectsIntervalAndLimit) {
  Play p;
  p.c.energy = 40000;
  p.c.floaterInterval = 3;
  p.c.floaterLimit = 2;
  p.c.balls.push_back(std::make_unique<CBall>(p.c, 100.0f, 300.0f, btMagnet));
  // A stuck magnet ball keeps the game in play without moving, so only the floater schedule
  // changes from step to step.
  p.c.balls[0]->stuck = true;
  std::vector<size_t> counts;
  for (int i = 0; i < 9; ++i) {
    RunStep(p.c);
    counts.push_back(p.c.floaters.size());
  }
  // With interval 3, floaters come on the third and sixth steps and then no more, as the limit of
  // 2 is reached; each one plays FloaterEnter.
  EXPECT_EQ(counts, (std::vector<size_t>{0, 0, 1, 1, 1, 2, 2, 2, 2}));
  EXPECT_EQ(p.host.Count(Sound::FloaterEnter), 2);
  EXPECT_EQ(p.c.floaterCounter, 0);
}

}  // namespace
}  // namespace plinkadex::test
