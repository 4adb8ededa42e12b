// The generator's reader for the level texts kept in the repository.
#include <gtest/gtest.h>

#include <random>

#include "MapText.h"

namespace plinkmedia {
namespace {

std::string level_text(const std::string& title = "test level") {
  std::string t = "title: " + title + "\n";
  for (int r = 0; r < kMapRows; ++r) t += r == 2 ? "..bbxx##rr.... ..B..N........\n" : ".............. ..............\n";
  return t;
}

TEST(LevelText, CompilesToTheMapFileLayout) {
  const MapParse parsed = parse_map_text(level_text(), "t.txt");
  ASSERT_TRUE(parsed.layout) << parsed.error;
  EXPECT_EQ(parsed.layout->title, "test level");
  // The result is 513 bytes: a 9-byte lead, then two bytes per cell (brick, then bonus) over 18
  // rows of 14, since 9 + 2 * 252 = 513.
  const auto bytes = compile_map(*parsed.layout, 7);
  ASSERT_EQ(bytes.size(), 513u);
  // For example, cell(2, 5) reads offsets 9 + 2 * 33 = 75 and 76.
  const auto cell = [&](int r, int c) { return std::pair{bytes[9 + 2 * (14 * r + c)], bytes[10 + 2 * (14 * r + c)]}; };
  EXPECT_EQ(cell(2, 2), (std::pair<std::uint8_t, std::uint8_t>{2, 1}));  // blue with an extra ball
  EXPECT_EQ(cell(2, 5), (std::pair<std::uint8_t, std::uint8_t>{8, 2}));  // cracked with reset powers
  EXPECT_EQ(cell(2, 6), (std::pair<std::uint8_t, std::uint8_t>{1, 0}));  // solid grey
  EXPECT_EQ(cell(2, 8), (std::pair<std::uint8_t, std::uint8_t>{5, 0}));  // red
  EXPECT_EQ(cell(0, 0), (std::pair<std::uint8_t, std::uint8_t>{0, 0}));
  // Windows line ends read the same.
  std::string crlf;
  // Each \n becomes \r\n; the compiled bytes must match the plain text's exactly.
  for (char c : level_text()) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  const MapParse again = parse_map_text(crlf, "t.txt");
  ASSERT_TRUE(again.layout) << again.error;
  EXPECT_EQ(compile_map(*again.layout, 7), bytes);
}

TEST(LevelText, BadTextIsRefusedWithTheLineAndTheFault) {
  struct Case {
    std::string text;
    std::string expected;
  };
  std::string short_row = level_text();
  short_row.replace(short_row.find(".............. ..............\n"), 30, "............. ..............\n");
  std::string bad_brick = level_text();
  // This is 0-based column 1; messages count columns from 1, so it is reported as column 2.
  bad_brick[bad_brick.find("..bbxx") + 1] = 'q';
  std::string bad_bonus = level_text();
  bad_bonus[bad_bonus.find("..B..N") + 1] = 'k';
  std::string bonus_on_solid = level_text();
  // The bonus moves to 0-based column 6, which holds '#', and is reported as column 7.
  bonus_on_solid.replace(bonus_on_solid.find("..B..N........"), 14, "......N.......");
  std::string empty_level = "title: x\n";
  // Each cell is '.' or '#', so the text parses but nothing can be broken.
  for (int r = 0; r < kMapRows; ++r) empty_level += "......##...... ..............\n";
  const Case cases[] = {
      {"", "t.txt line 1: empty file"},
      {"name: x\n", "t.txt line 1: expected \"title: \""},
      {"title: x\n..............  ..............\n", "t.txt line 2: expected 14 brick cells"},
      {"title: x\n", "t.txt line 2: missing row 1 of 18"},
      {short_row, "t.txt line 2: expected 14 brick cells"},
      {bad_brick, "t.txt line 4: unknown brick 'q' in column 2"},
      {bad_bonus, "t.txt line 4: unknown bonus 'k' in column 2"},
      {bonus_on_solid, "t.txt line 4: bonus 'N' in column 7 sits on an empty or solid cell"},
      {empty_level, "no breakable brick"},
      {level_text() + "extra\n", "t.txt line 20: text after the last row"},
  };
  for (const Case& c : cases) {
    const MapParse parsed = parse_map_text(c.text, "t.txt");
    EXPECT_FALSE(parsed.layout) << c.expected;
    // Only a substring is required, so the parser may add text around the message.
    EXPECT_NE(parsed.error.find(c.expected), std::string::npos) << "got: " << parsed.error;
  }
}

TEST(LevelText, MangledTextNeverCrashesAndAlwaysAnswers) {
  // Random flips, cuts and junk bytes: every result is a layout or an error.
  std::mt19937 rng(1234);
  const std::string base = level_text();
  for (int round = 0; round < 3000; ++round) {
    std::string t = base;
    const int edits = 1 + static_cast<int>(rng() % 6);
    // The loop stops once the text is empty, since rng() % t.size() would divide by zero.
    for (int e = 0; e < edits && !t.empty(); ++e) {
      const std::size_t at = rng() % t.size();
      switch (rng() % 4) {
        case 0: t[at] = static_cast<char>(rng() % 256); break;
        // erase clamps a count that runs past the end, so cutting near the tail is fine.
        case 1: t.erase(at, 1 + rng() % 40); break;
        case 2: t.insert(at, 1, static_cast<char>(rng() % 256)); break;
        case 3: t.resize(at); break;
      }
    }
    const MapParse parsed = parse_map_text(t, "fuzz");
    // Exactly one of the two must hold: a layout with no error, or an error with no layout.
    EXPECT_NE(parsed.layout.has_value(), !parsed.error.empty());
    if (parsed.layout) {
      // Any text that is accepted, however mangled, must still compile to the full map size.
      EXPECT_EQ(compile_map(*parsed.layout, 0).size(), 513u);
    }
  }
}

}  // namespace
}  // namespace plinkmedia
