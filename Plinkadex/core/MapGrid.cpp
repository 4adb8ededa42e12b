/*
 * Converts between a map file's bytes and a MapGrid, wraps that in file reading and saving, and
 * checks which bricks a ball can reach. DecodeMap and EncodeMap use the same layout: the 9 header
 * bytes, then a colour byte and a bonus byte per cell, row by row. So encoding a decoded grid
 * gives back the first 513 bytes, except for any values the decoder cleared.
 */
#include "MapGrid.h"

#include "Files.h"

namespace plinkadex {

bool DecodeMap(const std::vector<unsigned char>& bytes, MapGrid& grid) {
  // 9 header bytes plus 252 cells of 2 bytes make 513.
  if (bytes.size() < kMapFileSize) return false;
  for (size_t i = 0; i < grid.header.size(); ++i) grid.header[i] = bytes[i];
  for (size_t i = 0; i < grid.cells.size(); ++i) {
    // Cell i sits at bytes 9 + 2i and 10 + 2i: cell 0 at 9 and 10, cell 251 at 511 and 512.
    MapCell cell{bytes[9 + 2 * i], bytes[10 + 2 * i]};
    // An unknown colour, or an unknown bonus on a non-grey brick, empties the whole cell. A grey
    // cell keeps its colour and loses only its bonus on the next line.
    if (cell.colour > kLastBrickColour || (cell.colour != bcGray && cell.bonus > kLastBrickBonus)) cell = MapCell{};
    if (cell.colour == bcGray) cell.bonus = bbNone;
    grid.cells[i] = cell;
  }
  return true;
}

std::vector<unsigned char> EncodeMap(const MapGrid& grid) {
  std::vector<unsigned char> out(grid.header.begin(), grid.header.end());
  for (const MapCell& cell : grid.cells) {
    out.push_back(cell.colour);
    out.push_back(cell.bonus);
  }
  return out;
}

bool ReadMapFile(const std::string& path, MapGrid& grid, std::string* error) {
  std::vector<unsigned char> bytes;
  // 1 << 20 is 1,048,576 bytes, passed as the read's size limit.
  if (!ReadRegularFile(path, 1 << 20, bytes, error)) return false;
  if (DecodeMap(bytes, grid)) return true;
  // Reached only when ReadRegularFile succeeded but the file was shorter than 513 bytes. Read
  // failures have already set their own message.
  if (error) *error = "\"" + path + "\" is not a map: " + std::to_string(bytes.size()) + " bytes, a map has 513";
  return false;
}

bool SaveMapFile(const std::string& path, const MapGrid& grid, std::string* error) {
  const std::vector<unsigned char> bytes = EncodeMap(grid);
  return ReplaceFile(path, bytes.data(), bytes.size(), error);
}

std::vector<int> UnreachableBricks(const MapGrid& grid) {
  // reached marks cells already queued, so each cell enters open at most once. open is used as a
  // stack, giving a depth-first fill.
  std::array<bool, kMapCells> reached{};
  std::vector<int> open;
  auto visit = [&](int row, int column) {
    if (row < 0 || row >= kMapRows || column < 0 || column >= kMapColumns) return;
    const int i = kMapColumns * row + column;
    if (reached[static_cast<size_t>(i)] || grid.at(row, column).colour == bcGray) return;
    reached[static_cast<size_t>(i)] = true;
    open.push_back(i);
  };
  // The fill starts from every non-grey cell of the bottom row, the side a ball comes from.
  for (int column = 0; column < kMapColumns; ++column) visit(kMapRows - 1, column);
  while (!open.empty()) {
    const int i = open.back();
    open.pop_back();
    const int row = i / kMapColumns, column = i % kMapColumns;
    visit(row - 1, column);
    visit(row + 1, column);
    visit(row, column - 1);
    visit(row, column + 1);
  }
  std::vector<int> out;
  for (int i = 0; i < kMapCells; ++i) {
    // Empty cells are walked through but never reported. Only bricks that must be cleared and that
    // the fill missed go out, in ascending index order.
    if (MustBeCleared(grid.cells[static_cast<size_t>(i)]) && !reached[static_cast<size_t>(i)]) out.push_back(i);
  }
  return out;
}

}  // namespace plinkadex
