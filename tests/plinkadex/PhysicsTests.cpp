// Headings, bricks, the ball and the paddle.
#include <gtest/gtest.h>

#include "Angles.h"
#include "Context.h"
#include "FakeHost.h"
#include "Loop.h"

namespace plinkadex::test {
namespace {

// Builds a game in play whose random draws come from a script, so each test decides what the
// bounces get.
struct Field {
  FakeHost host;
  Context c{host};
  ScriptedRandom scripted;
  Field() {
    // Every draw made through the context now comes from scripted.values, so tests that need exact
    // headings queue a 1 there first.
    c.random = &scripted;
    c.programState = psGame;
    c.gameState = gsBallInGame;
    c.energy = 40000;  // keep powers
  }
  CBall& AddBall(float x, float y, int heading, TBallType type = btNormal) {
    // push_front, not push_back: values a test queued before calling stay behind this one for the
    // bounces that follow.
    scripted.values.push_front(0);  // the random start heading, replaced below
    c.balls.push_back(std::make_unique<CBall>(c, x, y, type));
    c.balls.back()->heading = heading;
    return *c.balls.back();
  }
  CBrick& AddBrick(int x, int y, TBrickColour colour, TBrickSpecial special = bsNormal, TBrickBonus bonus = bbNone) {
    c.bricks.push_back(std::make_unique<CBrick>(x, y, colour, special, bonus));
    return *c.bricks.back();
  }
};

TEST(Angles, ReflectMirrorsOnEachSurfaceWithJitterAndWraps) {
  struct Case { int heading, surface, draw, expected; };
  // The expected values follow one rule: on surfaces 0, 90, 180 and 270 the result is twice the
  // surface minus the heading, wrapped into 0..359, e.g. 200 on 90 gives 180 - 200 = -20, then
  // 340; on 45 or 33 the heading only wraps. A draw of 1 leaves that result and a draw of 0 takes
  // one more degree off, so 340 becomes 339.
  const Case cases[] = {
      {30, 0, 1, 330},  {30, 180, 0, 329}, {30, 90, 1, 150},  {30, 270, 0, 149},
      {30, 45, 1, 30},  {30, 45, 0, 29},   {0, 0, 1, 0},      {0, 180, 0, 359},
      {200, 90, 0, 339}, {-30, 90, 1, 210}, {720, 33, 1, 0},
  };
  for (const Case& k : cases) {
    ScriptedRandom r;
    r.values = {k.draw};
    EXPECT_EQ(ReflectAngle(k.heading, k.surface, r), k.expected) << k.heading << " on " << k.surface;
  }
  Random random;
  // Sweeps two full turns each way with real draws, so whatever the jitter, the result must stay
  // in 0..359.
  for (int a = -720; a <= 720; ++a) {
    for (int s : {0, 90, 180, 270, 33}) {
      const int r = ReflectAngle(a, s, random);
      ASSERT_GE(r, 0);
      ASSERT_LE(r, 359);
    }
  }
}

TEST(Angles, ClampKeepsBallsOffTheAxes) {
  for (int n = -1080; n <= 1080; ++n) {
    const int r = ClampAngle(n);
    ASSERT_GE(r, 0) << n;
    ASSERT_LE(r, 359) << n;
    // The bands ClampAngle must keep headings out of: within 15 degrees of horizontal (0, 180,
    // 360) and within 10 of vertical (90, 270).
    const bool nearAxis = (r >= 180 && r < 195) || (r > 165 && r < 180) || r < 15 || r > 345 ||
                          (r > 80 && r < 100) || (r > 260 && r < 280);
    ASSERT_FALSE(nearAxis) << n << " -> " << r;
  }
  // A heading inside a band moves to its nearer edge, e.g. 14 to 15, 346 to 345, 81 to 80 and 99
  // to 100; exact axes go one way, 0 and 360 to 15, 180 to 195, 90 to 80 and 270 to 260; -90 first
  // wraps to 270, then goes to 260.
  const std::pair<int, int> cases[] = {{360, 15}, {0, 15}, {14, 15},  {15, 15},   {180, 195}, {179, 165},
                                       {346, 345}, {90, 80}, {81, 80}, {99, 100}, {270, 260}, {275, 280}, {261, 260},
                                       {-90, 260}, {45, 45}, {100, 100}, {200, 200}};
  for (auto [in, out] : cases) EXPECT_EQ(ClampAngle(in), out) << in;
}

TEST(Brick, HitBallAnswersTheFaceTouched) {
  // Brick centred on (100, 100): x 84..116, y 92..108.
  struct Case { int bx, by; float dx, dy; int expected; };
  // Each case gives the ball centre and its motion; the answer is the surface angle of the face
  // hit, 0 for the top, 180 the bottom, 90 the left side and 270 the right.
  const Case cases[] = {
      {100, 88, 0, 2, 0},     // falling onto the top
      {100, 112, 0, -2, 180}, // rising into the bottom
      {80, 100, 2, 0, 90},    // moving right into the left side
      {120, 100, -2, 0, 270}, // moving left into the right side
      {84, 91, 1, 1, 90},     // top and side both touched: the side wins
      {200, 100, 2, 0, kNoSurface},
      {100, 80, 0, 2, kNoSurface},
  };
  for (const Case& k : cases) {
    Field f;
    CBrick& b = f.AddBrick(100, 100, bcBlue);
    EXPECT_EQ(b.HitBall(f.c, k.bx, k.by, 8, k.dx, k.dy), k.expected) << k.bx << "," << k.by;
  }
  Field f;
  // A brick of colour bcNone answers kNoSurface even where a live brick would be hit.
  CBrick& empty = f.AddBrick(100, 100, bcNone);
  EXPECT_EQ(empty.HitBall(f.c, 100, 88, 8, 0, 2), kNoSurface);
}

TEST(Brick, TwoHitsScoreAndBreakWhileSolidBricksStay) {
  Field f;
  CBrick& b = f.AddBrick(100, 100, bcBlue, bsNormal, bbFire);
  // The first hit cracks the brick for 25 points and sets flash to 4; its bonus and spark wait
  // until it breaks.
  ASSERT_EQ(b.HitBall(f.c, 100, 88, 8, 0, 2), 0);
  EXPECT_EQ(b.colour, bcCracked);
  EXPECT_EQ(f.c.score, 25);
  EXPECT_EQ(b.flash, 4);
  EXPECT_TRUE(f.c.bonuses.empty());
  EXPECT_TRUE(f.c.effects.empty());  // no spark on the first hit

  ASSERT_EQ(b.HitBall(f.c, 100, 88, 8, 0, 2), 0);
  EXPECT_EQ(b.colour, bcNone);
  // The breaking hit adds 50, taking the score from 25 to 75, and launches the brick's bbFire
  // capsule.
  EXPECT_EQ(f.c.score, 75);
  ASSERT_EQ(f.c.bonuses.size(), 1u);
  EXPECT_EQ(f.c.bonuses[0]->type, bbFire);
  EXPECT_EQ(f.c.effects.size(), 2u);  // the spark at the top face and the bonus trail
  EXPECT_EQ(f.host.Count(Sound::Pong), 2);
  EXPECT_EQ(f.host.Count(Sound::BrickExplosion), 1);
  EXPECT_EQ(f.host.Count(Sound::BonusLaunch), 1);
  // Update answers false for the broken brick, and true for the solid brick below.
  EXPECT_FALSE(b.Update());

  CBrick& solid = f.AddBrick(200, 100, bcGray, bsSolid);
  // Hits on bsSolid leave its colour and the score alone and play the Solid sound each time.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(solid.HitBall(f.c, 200, 88, 8, 0, 2), 0);
  EXPECT_EQ(solid.colour, bcGray);
  EXPECT_EQ(f.c.score, 75);
  EXPECT_EQ(f.host.Count(Sound::Solid), 3);
  EXPECT_TRUE(solid.Update());
}

TEST(Ball, TopLeftCornerReflectsAsTheTopWall) {
  Field f;
  // A draw of 1 adds no jitter, so the heading is the exact mirror.
  f.scripted.values = {1};
  CBall& ball = f.AddBall(30, 30, 225);
  ASSERT_TRUE(ball.Update(f.c));
  EXPECT_EQ(ball.heading, 135);  // 360 - 225; the left wall would give 315
  // The ball touches both walls at the corner and each plays a Ping, yet only the top wall's
  // reflection is applied.
  EXPECT_EQ(f.host.Count(Sound::Ping), 2);
}

TEST(Ball, FireBallCracksThenDestroysAndKeepsItsHeading) {
  Field f;
  f.AddBrick(240, 200, bcBlue);
  CBall& ball = f.AddBall(240, 220, 280, btFire);
  ASSERT_TRUE(ball.Update(f.c));
  EXPECT_EQ(f.c.bricks[0]->colour, bcCracked);
  EXPECT_EQ(f.c.score, 25);
  // A fire ball goes through a breakable brick: two steps crack it, then break it, and the heading
  // stays 280.
  ASSERT_TRUE(ball.Update(f.c));
  EXPECT_EQ(f.c.bricks[0]->colour, bcNone);
  EXPECT_EQ(f.c.score, 75);
  EXPECT_EQ(ball.heading, 280);

  // It still bounces off solid bricks.
  Field g;
  g.scripted.values = {1};
  g.AddBrick(240, 200, bcGray, bsSolid);
  CBall& fire = g.AddBall(240, 220, 280, btFire);
  fire.Update(g.c);
  // On a solid brick the fire ball is mirrored like any ball: 280 off the bottom surface, 180,
  // gives 360 - 280 = 80.
  EXPECT_EQ(fire.heading, 80);
}

TEST(Ball, PaddleBounceDependsOnWhereItLands) {
  // Paddle 64 wide: half width 34, centred on 240 at y 420.
  Field centre;
  centre.scripted.values = {1};
  CBall& a = centre.AddBall(240, 405, 60);
  ASSERT_TRUE(a.Update(centre.c));
  // At the paddle's centre 60 is only mirrored off the top surface, 0, to 300; off centre the
  // expected values add or take degrees before mirroring.
  EXPECT_EQ(a.heading, 300);

  Field right;
  right.scripted.values = {1};
  CBall& b = right.AddBall(270, 405, 60);
  ASSERT_TRUE(b.Update(right.c));
  EXPECT_EQ(b.heading, 339);  // 60 - 39, mirrored: off to the right

  Field left;
  left.scripted.values = {1};
  CBall& d = left.AddBall(225, 405, 60);
  ASSERT_TRUE(d.Update(left.c));
  EXPECT_EQ(d.heading, 281);  // 60 + 19, mirrored: steeper, further left
}

TEST(Ball, MagnetHoldsTheBallUntilFire) {
  Field f;
  // A draw of 1 keeps the bounce exact, so the heading saved below is the one the ball was caught
  // with.
  f.scripted.values = {1};
  CBall& ball = f.AddBall(240, 405, 60, btMagnet);
  ASSERT_TRUE(ball.Update(f.c));
  EXPECT_TRUE(ball.stuck);
  const int heading = ball.heading;
  const float y = ball.y;
  // While stuck, the ball follows the paddle's x and keeps its y.
  f.c.paddle.x = 300;
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(ball.Update(f.c));
  EXPECT_EQ(ball.x, 300.0f);
  EXPECT_EQ(ball.y, y);
  // Holding Space, the launch key in a fresh context, frees the ball on the next step.
  f.host.held.insert(keys::Space);
  ASSERT_TRUE(ball.Update(f.c));
  EXPECT_FALSE(ball.stuck);
  EXPECT_EQ(ball.heading, heading);
  EXPECT_LT(ball.y, y);
}

TEST(Ball, DropsOutBelowTheField) {
  Field f;
  // With the paddle at 400 nothing is under the ball at x 100, so it falls out: Update answers
  // false, BallLost plays once and one effect is left.
  f.c.paddle.x = 400;
  CBall& ball = f.AddBall(100, 415, 80);
  EXPECT_FALSE(ball.Update(f.c));
  EXPECT_EQ(f.host.Count(Sound::BallLost), 1);
  EXPECT_EQ(f.c.effects.size(), 1u);
}

TEST(Paddle, KeyboardAndMouseStayInsideTheWalls) {
  Field f;
  // At either end the picture (drawn from x - half width) touches the wall and never
  // reaches into it: the walls' inner faces are at 20 and 460.
  for (TPaddleSize size : {psNormal, psLarge, psSmall}) {
    SCOPED_TRACE(size);
    f.c.paddle.size = size;
    // The picture is drawn from x - hw and is w wide, so x - hw is its left end and x - hw + w its
    // right end.
    const int hw = f.c.paddle.HalfWidth(f.c), w = f.c.metrics.paddleWidth[size];
    f.host.held = {keys::Right};
    for (int i = 0; i < 100; ++i) f.c.paddle.Update(f.c);
    // A hundred steps of a held key is far more travel than the field allows, so the paddle must
    // have stopped at the wall.
    EXPECT_EQ(f.c.paddle.x - hw + w, 460);
    f.host.held = {keys::Left};
    for (int i = 0; i < 100; ++i) f.c.paddle.Update(f.c);
    EXPECT_EQ(f.c.paddle.x - hw, 20);
    // Pointer moves far beyond the field are held at the same walls as keys.
    f.c.paddle.MouseMove(f.c, 5000);
    EXPECT_EQ(f.c.paddle.x - hw + w, 460);
    f.c.paddle.MouseMove(f.c, -5000);
    EXPECT_EQ(f.c.paddle.x - hw, 20);
  }
  f.host.held.clear();
  f.c.paddle.size = psNormal;

  struct Case { int direction; bool slow; int pointer; int moved; };
  // Each case moves the pointer away from the paddle's start at 240. At normal speed the paddle
  // travels half the distance, so 100 gives 50; a slow paddle travels a fifth, so 100 gives 20;
  // direction -1 reverses it. Small moves truncate toward zero: 1 gives 0, -3 gives -1 and a slow
  // -4 gives 0.
  const Case cases[] = {{1, false, 340, 50}, {-1, false, 340, -50}, {1, true, 340, 20}, {-1, true, 340, -20},
                        {1, false, 241, 0},  {1, false, 237, -1},   {1, true, 236, 0}};
  for (const Case& k : cases) {
    Field g;
    g.c.paddle.direction = k.direction;
    g.c.paddle.slow = k.slow;
    g.c.paddle.MouseMove(g.c, k.pointer);
    EXPECT_EQ(g.c.paddle.x, 240 + k.moved) << k.pointer;
  }

  Field slow;
  slow.c.paddle.slow = true;
  slow.c.paddle.direction = -1;
  slow.host.held = {keys::Right};
  slow.c.paddle.Update(slow.c);
  // With direction -1, holding Right moves the slow paddle 3 to the left, from 240 to 237.
  EXPECT_EQ(slow.c.paddle.x, 237);
}

TEST(GameStep, ExpiredEnergyResetsEveryPower) {
  Field f;
  f.c.energy = 0;
  f.c.paddle.size = psLarge;
  f.c.paddle.direction = -1;
  f.c.paddle.slow = true;
  CBall& ball = f.AddBall(240, 200, 300, btFire);
  ball.speed = 9;
  // With energy at 0, one GameStep drops each power set up above: ball type and speed, paddle
  // size, reversed steering and slowness all return to the fresh context's values.
  GameStep(f.c);
  EXPECT_EQ(ball.type, btNormal);
  EXPECT_EQ(ball.speed, f.c.ballSpeedBase);
  EXPECT_EQ(f.c.paddle.size, psNormal);
  EXPECT_EQ(f.c.paddle.direction, 1);
  EXPECT_FALSE(f.c.paddle.slow);
}

}  // namespace
}  // namespace plinkadex::test
