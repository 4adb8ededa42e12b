// The player's own map sets: one folder per set below the user's maps folder
// (~/.local/share/zeraded/plinkadex/maps/), holding one "<title>.map" per map in the game's
// map format; a map's place in its set is the sixth header byte. The shipped maps are only
// ever read.
#pragma once

#include <string>
#include <vector>

#include "MapGrid.h"

namespace plinkadex {

struct MapSet {
  std::string name;
  std::vector<std::string> titles;  // in play order, one per map
  std::vector<MapGrid> maps;
  bool operator==(const MapSet&) const = default;
};

// A set name or map title that stays one plain file name: 1..32 printable characters, no
// '/', not starting with '.'.
bool IsSafeName(const std::string& name);
// Names of the sets in setsFolder, sorted.
std::vector<std::string> ListMapSets(const std::string& setsFolder);
// Reads every map of the set; false with a message when the set or one of its maps cannot
// be read (the maps read are kept).
bool LoadMapSet(const std::string& setsFolder, const std::string& name, MapSet& set, std::string* error);
// Writes each map through the safe save, numbering their places, and then removes map files
// of the folder whose titles the set no longer has. False with a message when anything
// could not be written (what was there stays whole).
bool SaveMapSet(const std::string& setsFolder, const MapSet& set, std::string* error);

}  // namespace plinkadex
