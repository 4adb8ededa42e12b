/*
 * Holds the shipped level titles and loads a level into the Context. LoadMap resets the per-level
 * state, builds one brick for each of the 252 cells of a given or read map, then hands out random
 * bonuses. NextMap advances mapIndex and derives the floater settings and the title from it.
 * DifficultyName and LevelNumber turn the same index into what the screen shows.
 */
#include "Maps.h"

#include "Bonus.h"
#include "Context.h"
#include "Files.h"

namespace plinkadex {

std::vector<std::string> BuildLevelList() {
  return {"go easy on me", "dutchie land", "oh deer", "arrr matey", "core dump", "have a heart",
          "dilbert", "bad to the bone", "diamond", "blue screen of death", "i sea turtle",
          "full of air", "it was a purple elephant i tell ya", "it's a kind of magic",
          "balls balls and balls", "open wide and say AAAH", "beware of the penguin", "sideways",
          "Simple Directmedia Layer", "milk and sugar", "rattle and snake", "oh christmas tree",
          "rainy day", "what you pointing at", "something fishy", "watch your fingers",
          "heavy traffic", "space invaders", "sponge bob", "triangular", "stop bugging me",
          "tutti fruity", "wakka wakka wakka", "that russian game", "quibbet is cool",
          "watch the birdy", "take your time", "won't let the sun go down on me", "x factor",
          "psychedelic earthworm"};
}

bool IsSafeMapTitle(const std::string& title) {
  // Refuses '/' and NUL, so the title cannot name another folder and cannot be cut short when the
  // path is passed as a C string.
  return title.find('/') == std::string::npos && title.find('\0') == std::string::npos;
}

void LoadMap(Context& c, const std::string& name, int limit, int interval, const MapGrid* given) {
  c.floaterLimit = limit;
  c.floaterInterval = interval;
  c.floaterCounter = 0;
  c.gameState = gsFirstBall;
  c.mapName = name;
  c.firePressed = false;  // a press from before the level is not meant for it

  c.bonuses.clear();
  c.balls.clear();
  c.effects.clear();
  c.floaters.clear();
  c.energy = 0;
  c.bricks.clear();

  // Seeded from the clock, so the random bonuses differ on each load of the same map.
  c.random->Seed(c.host.Ticks());

  MapGrid grid;
  // A FIFO or device in a map's place is refused, never waited on.
  const bool found = given ? (grid = *given, true)
                           : IsSafeMapTitle(name) && !name.empty() && ReadMapFile(c.mapsFolder + name + ".map", grid, nullptr);
  // When the map is not found, bricks stays empty and the level has no bricks.
  if (found) {
    for (int row = 0; row < kMapRows; ++row) {
      for (int column = 0; column < kMapColumns; ++column) {
        const MapCell& cell = grid.at(row, column);
        // Cells are 32 by 16 pixels: row 0, column 0 is at (33, 25), and row 17, column 13 is at
        // (449, 297).
        const int x = 32 * column + 33, y = 16 * row + 25;
        if (cell.colour == bcGray) {
          c.bricks.push_back(std::make_unique<CBrick>(x, y, bcGray, bsSolid, bbNone));
        } else {
          c.bricks.push_back(std::make_unique<CBrick>(x, y, static_cast<TBrickColour>(cell.colour), bsNormal,
                                                      static_cast<TBrickBonus>(cell.bonus)));
        }
      }
    }
    // Every third free breakable brick gets a random bonus; the phase shifts at 90 and 180.
    for (int i = 0; i < kMapRows * kMapColumns; ++i) {
      // bricks was filled row by row, so index i is 14 x row + column. This loop runs only after
      // all 252 bricks were pushed.
      CBrick& b = *c.bricks[static_cast<size_t>(i)];
      // i / 90 is 0 for 0..89, 1 for 90..179 and 2 for 180..251. So the chosen cells are those
      // with i % 3 equal to 0, then 1, then 2; for example i = 91 qualifies.
      if (b.special != bsSolid && b.colour != bcNone && b.bonus == bbNone && i % 3 == i / 90) {
        b.bonus = RandomBonus(*c.random, c.mapIndex);
      }
    }
  }
  // mapIndex 0..79 gives speed 4, 80..159 gives 5, and so on.
  c.ballSpeedBase = c.mapIndex / (2 * kLevelCount) + 4;
}

void NextMap(Context& c) {
  ++c.mapIndex;
  // For example, mapIndex 0..19 gives 2000, 20..39 gives 1000 and 40..59 gives 666.
  const int interval = 2000 / ((2 * c.mapIndex) / kLevelCount + 1);
  // (2 x 40) / 3 is 26, so the limit is 0 for indices 0..25, 1 for 26..51, and so on.
  const int limit = c.mapIndex / ((2 * kLevelCount) / 3);
  if (c.levelList.empty()) {
    // An empty title is refused by LoadMap, so this plays an empty level.
    LoadMap(c, "", limit, interval);
  } else {
    // The list wraps: with 40 titles, index 41 plays the second title.
    LoadMap(c, c.levelList[static_cast<size_t>(c.mapIndex) % c.levelList.size()], limit, interval);
  }
  c.levelDone = false;
}

std::string DifficultyName(int mapIndex) {
  static const char* const kNames[] = {"newbie", "experienced", "master", "crazy", "AAARGH"};
  const int d = mapIndex / kLevelCount;
  // Indices 0..199 give the five names; anything past that is "beyond AAARGH".
  if (d >= 0 && d <= 4) return kNames[d];
  return "beyond AAARGH";
}

// For example, index 45 shows as level 6.
int LevelNumber(int mapIndex) { return mapIndex % kLevelCount + 1; }

}  // namespace plinkadex
