/*
 * Swaps each player's state in and out of the shared context. Keep moves the current player's
 * score, lives, level and bricks into their slot. Take restores another player's, loading a fresh
 * level on their first turn. LineUpNames saves the current player before ranking all scores into
 * the line that NextName walks.
 */
#include "Turns.h"

#include <algorithm>

#include "Context.h"
#include "Maps.h"

namespace plinkadex {

namespace {

// The current player's part of the context into their slot.
void Keep(Context& c) {
  PlayerTurn& t = c.turns[static_cast<size_t>(c.turn)];
  t.score = c.score;
  t.lives = c.lives;
  t.mapIndex = c.mapIndex;
  t.mapName = c.mapName;
  t.floaterLimit = c.floaterLimit;
  t.floaterInterval = c.floaterInterval;
  t.ballSpeedBase = c.ballSpeedBase;
  t.bricks = std::move(c.bricks);
  // A moved-from vector is valid but not surely empty, so clearing leaves the context with no
  // bricks until Take fills it.
  c.bricks.clear();
}

// Makes player the current one: their score, lives and level.
void Take(Context& c, int player) {
  c.turn = player;
  PlayerTurn& t = c.turns[static_cast<size_t>(player)];
  c.score = t.score;
  c.lives = t.lives;
  c.mapIndex = t.mapIndex;
  c.balls.clear();
  c.bonuses.clear();
  c.floaters.clear();
  c.energy = 0;
  c.paddle.ResetPowers();
  c.currentBallType = btNormal;
  if (!t.started) {
    t.started = true;
    // mapIndex still holds the start index from StartPlayers, so NextMap goes on to the level
    // after it.
    NextMap(c);  // their first level, with its box
    c.currentBallSpeed = c.ballSpeedBase;
    return;
  }
  c.mapName = t.mapName;
  c.floaterLimit = t.floaterLimit;
  c.floaterInterval = t.floaterInterval;
  c.floaterCounter = 0;
  c.ballSpeedBase = t.ballSpeedBase;
  c.currentBallSpeed = c.ballSpeedBase;
  c.bricks = std::move(t.bricks);
  t.bricks.clear();
  c.levelDone = false;
  c.gameState = gsNewBall;
}

}  // namespace

std::string PlayerLabel(int player) { return "player " + std::to_string(player + 1); }

void StartPlayers(Context& c, int players, int firstMapIndex) {
  // 7 players become 4 and 0 becomes 1; slots past the count stay at their defaults.
  c.players = std::clamp(players, 1, kMaxPlayers);
  c.turn = 0;
  c.nameLine.clear();
  for (PlayerTurn& t : c.turns) t = PlayerTurn{};
  for (int i = 0; i < c.players; ++i) c.turns[static_cast<size_t>(i)].mapIndex = firstMapIndex;
  // Player 0's level is loaded below, so only the other players get theirs from Take on their
  // first turn.
  c.turns[0].started = true;
  c.score = 0;
  c.lives = 3;
  c.mapIndex = firstMapIndex;
  NextMap(c);
}

bool NextTurn(Context& c) {
  if (c.players <= 1) return false;
  for (int k = 1; k < c.players; ++k) {
    // With 3 players on turn 2, this checks player 0, then player 1. The current player is never
    // chosen.
    const int next = (c.turn + k) % c.players;
    if (c.turns[static_cast<size_t>(next)].lives <= 0) continue;
    Keep(c);
    Take(c, next);
    return true;
  }
  return false;
}

bool LineUpNames(Context& c) {
  c.nameLine.clear();
  if (c.players <= 1) return false;
  // Brings the current player's final score into their slot before the scores are ranked.
  Keep(c);
  std::vector<int> order;
  for (int i = 0; i < c.players; ++i) order.push_back(i);
  // The sort is stable, so equal scores keep their player order.
  std::stable_sort(order.begin(), order.end(), [&c](int a, int b) {
    return c.turns[static_cast<size_t>(a)].score > c.turns[static_cast<size_t>(b)].score;
  });
  // Only those still in the table once the better scores of this game are in it are asked.
  HighScoreTable table = c.highScores;
  for (int player : order) {
    HighScore entry;
    entry.score = c.turns[static_cast<size_t>(player)].score;
    if (table.Insert(entry) >= 0) c.nameLine.push_back(player);
  }
  return NextName(c);
}

bool NextName(Context& c) {
  if (c.nameLine.empty()) return false;
  const int player = c.nameLine.front();
  c.nameLine.erase(c.nameLine.begin());
  c.turn = player;
  c.score = c.turns[static_cast<size_t>(player)].score;
  c.mapIndex = c.turns[static_cast<size_t>(player)].mapIndex;
  return true;
}

}  // namespace plinkadex
