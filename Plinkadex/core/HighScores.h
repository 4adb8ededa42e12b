// The ten best games and their file "highscores.dat", kept beside "options.dat".
//
// File layout: "PXHS", a version byte (1), a count byte (0..10), then per entry in rank
// order a 12-byte name (printable ASCII, padded with zero bytes), the score (32-bit
// little-endian, not negative) and the map index reached (32-bit little-endian, signed).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plinkadex {

constexpr size_t kHighScoreCount = 10;
constexpr size_t kHighScoreNameLength = 12;
constexpr const char* kHighScoreFile = "highscores.dat";

struct HighScore {
  std::string name;
  int score = 0;
  int mapIndex = -1;
  bool operator==(const HighScore&) const = default;
};

class HighScoreTable {
 public:
  const std::vector<HighScore>& entries() const { return entries_; }
  // A score enters when it is above 0 and the table has room or it beats the last entry.
  bool Qualifies(int score) const;
  // Places the entry below any equal score (the earlier game keeps its place). Returns its
  // rank from 0, or -1 when it does not enter.
  int Insert(HighScore entry);
  void Clear() { entries_.clear(); }
  bool operator==(const HighScoreTable&) const = default;

 private:
  std::vector<HighScore> entries_;
};

std::vector<unsigned char> EncodeHighScores(const HighScoreTable& table);
// True for a whole, well-formed table. Otherwise false, and the table holds every whole,
// well-formed entry the bytes still carry after our header (none when the header is not ours).
bool DecodeHighScores(const std::vector<unsigned char>& bytes, HighScoreTable& table);

// A missing file gives an empty table silently; a damaged one what it still holds and false
// with the reason in error.
bool LoadHighScores(const std::string& path, HighScoreTable& table, std::string* error);
// Replaces the file safely. When the file there now is damaged (not a whole table), it is
// first kept as path + ".bak".
bool SaveHighScores(const std::string& path, const HighScoreTable& table, std::string* error);

}  // namespace plinkadex
