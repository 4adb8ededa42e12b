// Two to four players on one machine, taking turns at each lost ball. Each keeps a score,
// lives and a level of their own (with its bricks as they left them); the context's own
// score, lives and level are always those of the player whose turn it is. With one player
// none of this acts and the game is the one-player game.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Brick.h"

namespace plinkadex {

struct Context;

constexpr int kMaxPlayers = 4;

struct PlayerTurn {
  int score = 0;
  int lives = 3;
  int mapIndex = -1;
  bool started = false;  // has had a turn: its level below is the one to go back to
  std::string mapName;
  int floaterLimit = 0, floaterInterval = 0, ballSpeedBase = 4;
  std::vector<std::unique_ptr<CBrick>> bricks;
};

// A new game for players (1..4), each starting at the level after firstMapIndex. Loads the
// first player's level.
void StartPlayers(Context& context, int players, int firstMapIndex);
// A ball was lost and the players are more than one: hands the turn to the next player
// with lives left, in order, on the level they left. False when nobody after the current
// player has lives left (the current one keeps playing, or the game is over).
bool NextTurn(Context& context);
// The game is over: the players whose scores enter the table line up to type their names,
// best score first; the first of them is made current. False when nobody enters.
bool LineUpNames(Context& context);
// The next player in the line made current; false when the line is empty.
bool NextName(Context& context);
// "player 2" (from 0), the name an entry gets when none is typed in a game of several.
std::string PlayerLabel(int player);

}  // namespace plinkadex
