// Level layouts kept as text (see maps/README.md) and their binary map form:
// 9 header bytes, then for each of 18 rows of 14 cells a colour byte
// (0 none, 1 grey solid, 2 blue ... 7 white, 8 cracked) and a bonus byte
// (0 none .. 12 slow paddle). 513 bytes in all.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace plinkmedia {

constexpr int kMapRows = 18, kMapColumns = 14;
constexpr std::size_t kMapFileSize = 9 + 2 * kMapRows * kMapColumns;

struct MapLayout {
  std::string title;
  std::array<std::array<std::uint8_t, kMapColumns>, kMapRows> colour{};
  std::array<std::array<std::uint8_t, kMapColumns>, kMapRows> bonus{};
};

struct MapParse {
  std::optional<MapLayout> layout;
  std::string error;  // "<source> line N: ..." when layout is empty
};

// Never throws on bad text: every fault comes back as an error naming the
// source and the line.
MapParse parse_map_text(const std::string& text, const std::string& source);

// The header carries a tag, a format version and the level number.
std::vector<std::uint8_t> compile_map(const MapLayout& layout, int level_number);

}  // namespace plinkmedia
