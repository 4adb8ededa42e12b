/*
 * Reads a level layout from text and packs it into the binary map form. parse_map_text checks for
 * a "title: " line and then 18 rows. Each row holds 14 brick characters, a space and 14 bonus
 * characters, and each character's position in a lookup string gives its stored number. Every
 * fault returns through fail with a line number and an empty layout. compile_map writes the header
 * and then a colour byte and a bonus byte for each cell, row by row.
 */
#include "MapText.h"

#include <sstream>
#include <string_view>

namespace plinkmedia {
namespace {

// A character's position is its stored number: '.' is 0, '#' is 1, 'b' is 2 and 'x' is 8, so
// reordering these strings changes what existing map texts mean.
constexpr std::string_view kColours = ".#bgprywx";           // index = colour number
constexpr std::string_view kBonuses = ".BNLSFM?+-HRZ";       // index = bonus number

MapParse fail(const std::string& source, int line, const std::string& what) {
  return {std::nullopt, source + " line " + std::to_string(line) + ": " + what};
}

// Printable ASCII is quoted; anything else is shown by value, so a tab reads "byte 9".
std::string shown(char c) {
  if (c >= 33 && c <= 126) return std::string("'") + c + "'";
  return "byte " + std::to_string(static_cast<unsigned char>(c));
}

}  // namespace

MapParse parse_map_text(const std::string& text, const std::string& source) {
  std::istringstream in(text);
  std::string line;
  int line_no = 0;
  MapLayout layout;
  if (!std::getline(in, line)) return fail(source, 1, "empty file, expected \"title: \" and the level title");
  ++line_no;
  // A trailing carriage return from CRLF text is dropped before the line is checked.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  constexpr std::string_view kTitle = "title: ";
  // The title line needs the prefix and at least one character after it.
  if (line.compare(0, kTitle.size(), kTitle) != 0 || line.size() == kTitle.size())
    return fail(source, line_no, "expected \"title: \" and the level title");
  layout.title = line.substr(kTitle.size());
  bool breakable = false;
  for (int row = 0; row < kMapRows; ++row) {
    if (!std::getline(in, line))
      return fail(source, line_no + 1, "missing row " + std::to_string(row + 1) + " of " + std::to_string(kMapRows));
    ++line_no;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // 29 characters: bricks in columns 0..13, the space at 14 and bonuses at 15..28.
    if (line.size() != 2 * kMapColumns + 1 || line[kMapColumns] != ' ')
      return fail(source, line_no, "expected 14 brick cells, a space and 14 bonus cells");
    for (int col = 0; col < kMapColumns; ++col) {
      const auto colour = kColours.find(line[static_cast<std::size_t>(col)]);
      if (colour == std::string_view::npos)
        return fail(source, line_no, "unknown brick " + shown(line[static_cast<std::size_t>(col)]) + " in column " +
                                         std::to_string(col + 1));
      const char bonus_char = line[static_cast<std::size_t>(kMapColumns + 1 + col)];
      const auto bonus = kBonuses.find(bonus_char);
      if (bonus == std::string_view::npos)
        return fail(source, line_no, "unknown bonus " + shown(bonus_char) + " in column " + std::to_string(col + 1));
      // Bonuses are allowed only on breakable colours (2 and up).
      if (bonus != 0 && colour <= 1)
        return fail(source, line_no, "bonus " + shown(bonus_char) + " in column " + std::to_string(col + 1) +
                                         " sits on an empty or solid cell and could never drop");
      layout.colour[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = static_cast<std::uint8_t>(colour);
      layout.bonus[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = static_cast<std::uint8_t>(bonus);
      if (colour >= 2) breakable = true;
    }
  }
  // Trailing lines must be empty or a lone carriage return; anything else is an error.
  while (std::getline(in, line)) {
    ++line_no;
    if (!line.empty() && line != "\r") return fail(source, line_no, "text after the last row");
  }
  // The error names the last line read, because the fault belongs to the whole grid and not to one
  // row.
  if (!breakable) return fail(source, line_no, "the level has no breakable brick, so it could never be finished");
  return {std::move(layout), {}};
}

std::vector<std::uint8_t> compile_map(const MapLayout& layout, int level_number) {
  // Tag "PLXM", format version 1, the level number cut to one byte, and three zero bytes; with 504
  // cell bytes the total is 513.
  std::vector<std::uint8_t> out = {'P', 'L', 'X', 'M', 1, static_cast<std::uint8_t>(level_number), 0, 0, 0};
  out.reserve(kMapFileSize);
  for (int row = 0; row < kMapRows; ++row)
    for (int col = 0; col < kMapColumns; ++col) {
      out.push_back(layout.colour[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)]);
      out.push_back(layout.bonus[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)]);
    }
  return out;
}

}  // namespace plinkmedia
