// The 40 level titles, the map file reader and the endless level sequence.
#pragma once

#include <string>
#include <vector>

#include "MapGrid.h"

namespace plinkadex {

struct Context;

constexpr int kLevelCount = 40;

std::vector<std::string> BuildLevelList();
// True when a title stays inside the maps folder (no path separators).
bool IsSafeMapTitle(const std::string& title);
// Loads "maps//" + name + ".map". A missing or short file gives an empty level.
// given: play this field instead of reading the file (the editor's test play).
void LoadMap(Context& context, const std::string& name, int floaterLimit, int floaterInterval,
             const MapGrid* given = nullptr);
void NextMap(Context& context);
// Difficulty name and on-screen level number of a map index.
std::string DifficultyName(int mapIndex);
int LevelNumber(int mapIndex);

}  // namespace plinkadex
