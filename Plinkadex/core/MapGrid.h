// One map's field as data: the 9 header bytes and 18 rows of 14 cells (colour, bonus), read
// and written in the map file format the game plays, and the check that every brick that
// must be cleared can be reached by a ball.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Types.h"

namespace plinkadex {

constexpr int kMapRows = 18, kMapColumns = 14, kMapCells = kMapRows * kMapColumns;
constexpr int kMapFileSize = 513;  // 9 header bytes, then colour and bonus per cell

struct MapCell {
  uint8_t colour = bcNone;  // TBrickColour
  uint8_t bonus = bbNone;   // TBrickBonus; means nothing on a solid (grey) brick
  bool operator==(const MapCell&) const = default;
};

struct MapGrid {
  // Not read by the game; ours are "PLXM", version 1, the level's place in its set, zeros.
  std::array<uint8_t, 9> header{'P', 'L', 'X', 'M', 1, 0, 0, 0, 0};
  std::array<MapCell, kMapCells> cells{};
  MapCell& at(int row, int column) { return cells[static_cast<size_t>(kMapColumns * row + column)]; }
  const MapCell& at(int row, int column) const { return cells[static_cast<size_t>(kMapColumns * row + column)]; }
  bool operator==(const MapGrid&) const = default;
};

// A brick the level needs cleared: any colour but none and grey.
inline bool MustBeCleared(const MapCell& cell) { return cell.colour > bcGray && cell.colour <= kLastBrickColour; }

// False when there are fewer than 513 bytes. Values the game does not know (a colour above
// 8, a bonus above 12 on a breakable brick) read as an empty cell, as the game plays them;
// bytes after 513 are ignored.
bool DecodeMap(const std::vector<unsigned char>& bytes, MapGrid& grid);
// 513 bytes.
std::vector<unsigned char> EncodeMap(const MapGrid& grid);
// A regular file of at least 513 bytes; false with a message naming the file otherwise.
bool ReadMapFile(const std::string& path, MapGrid& grid, std::string* error);
// Through the safe save: the old file stays whole when anything fails.
bool SaveMapFile(const std::string& path, const MapGrid& grid, std::string* error);

// Cells (14 x row + column) of bricks that must be cleared but that no ball can reach: a
// ball comes up from below the field and passes any cell that is not a grey brick (a
// breakable one breaks), moving between cells that share a side.
std::vector<int> UnreachableBricks(const MapGrid& grid);

}  // namespace plinkadex
