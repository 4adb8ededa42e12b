/*
 * Keeps the high score table sorted by descending score and holding at most kHighScoreCount
 * entries, and converts it to and from its fixed binary layout. Insert is the only way entries
 * enter, and decoding also goes through it, so a file's order is rebuilt from the scores
 * themselves. Loading reads through ReadRegularFile. Saving goes through ReplaceFile, and first
 * copies a damaged existing file to ".bak".
 */
#include "HighScores.h"

#include <algorithm>

#include "Files.h"

namespace plinkadex {

namespace {
constexpr unsigned char kMagic[4] = {'P', 'X', 'H', 'S'};
constexpr unsigned char kVersion = 1;
// Header is 4 magic bytes, version and count; an entry is a 12-byte name plus two 4-byte numbers
// (20). A full table is 6 + 10 × 20 = 206 bytes.
constexpr size_t kHeaderSize = 6, kEntrySize = kHighScoreNameLength + 8;
// Far beyond a whole table; a longer file is not read at all.
constexpr size_t kMaxFileBytes = 1 << 16;

void PutU32(std::vector<unsigned char>& out, uint32_t v) {
  // Low byte first: 300 is written as 0x2C, 0x01, 0, 0.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
uint32_t GetU32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}
bool Printable(unsigned char ch) { return ch >= 32 && ch <= 126; }
}  // namespace

bool HighScoreTable::Qualifies(int score) const {
  // back() is read only when the table is full, so it is never called on an empty table. A score
  // that only ties the last entry does not enter.
  return score > 0 && (entries_.size() < kHighScoreCount || score > entries_.back().score);
}

int HighScoreTable::Insert(HighScore entry) {
  if (!Qualifies(entry.score)) return -1;
  if (entry.name.size() > kHighScoreNameLength) entry.name.resize(kHighScoreNameLength);
  size_t rank = 0;
  while (rank < entries_.size() && entries_[rank].score >= entry.score) ++rank;
  entries_.insert(entries_.begin() + static_cast<long>(rank), std::move(entry));
  if (entries_.size() > kHighScoreCount) entries_.resize(kHighScoreCount);
  return static_cast<int>(rank);
}

std::vector<unsigned char> EncodeHighScores(const HighScoreTable& table) {
  std::vector<unsigned char> out(kMagic, kMagic + 4);
  out.push_back(kVersion);
  // Fits in a byte because Insert caps the table at kHighScoreCount.
  out.push_back(static_cast<unsigned char>(table.entries().size()));
  for (const HighScore& e : table.entries()) {
    for (size_t i = 0; i < kHighScoreNameLength; ++i) {
      const unsigned char ch = i < e.name.size() ? static_cast<unsigned char>(e.name[i]) : 0;
      // Nonzero unprintable bytes become '?'; a shorter name is padded with zero bytes.
      out.push_back(Printable(ch) ? ch : (ch == 0 ? 0 : '?'));
    }
    PutU32(out, static_cast<uint32_t>(e.score));
    PutU32(out, static_cast<uint32_t>(e.mapIndex));
  }
  return out;
}

bool DecodeHighScores(const std::vector<unsigned char>& bytes, HighScoreTable& table) {
  table.Clear();
  // bytes[5] is read only after the size check guarantees a full header.
  if (bytes.size() < kHeaderSize || !std::equal(kMagic, kMagic + 4, bytes.begin()) || bytes[4] != kVersion) return false;
  const size_t stated = bytes[5];
  bool whole = stated <= kHighScoreCount && bytes.size() == kHeaderSize + stated * kEntrySize;
  // Every whole, well-formed entry the bytes still hold is kept, however the rest is damaged.
  const size_t held = std::min({stated, kHighScoreCount, (bytes.size() - kHeaderSize) / kEntrySize});
  int previous = -1;
  for (size_t k = 0; k < held; ++k) {
    const unsigned char* p = bytes.data() + kHeaderSize + k * kEntrySize;
    HighScore e;
    size_t length = 0;
    while (length < kHighScoreNameLength && p[length] != 0) ++length;
    bool wellFormed = true;
    for (size_t i = 0; i < kHighScoreNameLength; ++i) {
      // Printable up to the first zero byte, and nothing but zero bytes after it.
      if (i < length ? !Printable(p[i]) : p[i] != 0) wellFormed = false;
    }
    const uint32_t score = GetU32(p + kHighScoreNameLength);
    // Rejected because the table only holds scores from 1 up to the largest int.
    if (score == 0 || score > 0x7fffffffu) wellFormed = false;
    if (!wellFormed) {
      whole = false;
      continue;
    }
    e.name.assign(reinterpret_cast<const char*>(p), length);
    e.score = static_cast<int>(score);
    e.mapIndex = static_cast<int32_t>(GetU32(p + kHighScoreNameLength + 4));
    if (previous >= 0 && e.score > previous) whole = false;  // out of order: placed by score
    previous = e.score;
    table.Insert(std::move(e));
  }
  // Every well-formed entry is accepted by Insert here, since at most kHighScoreCount arrive and
  // each is positive.
  return whole && table.entries().size() == stated;
}

bool LoadHighScores(const std::string& path, HighScoreTable& table, std::string* error) {
  table.Clear();
  std::vector<unsigned char> bytes;
  bool missing = false;
  // A missing file counts as success with an empty table; any other read failure returns false,
  // with error already set by ReadRegularFile.
  if (!ReadRegularFile(path, kMaxFileBytes, bytes, error, &missing)) return missing;
  if (DecodeHighScores(bytes, table)) return true;
  if (error) {
    *error = "\"" + path + "\" is damaged; kept the " + std::to_string(table.entries().size()) +
             " whole entries it still holds";
  }
  return false;
}

bool SaveHighScores(const std::string& path, const HighScoreTable& table, std::string* error) {
  // A damaged table is not replaced without a copy: what a later tool could still recover
  // from it stays in "highscores.dat.bak".
  std::vector<unsigned char> old;
  HighScoreTable oldTable;
  // If the file cannot be read, no copy is attempted. If it decodes as whole, none is needed. If
  // the copy fails, the save stops and the old file is kept as it is.
  if (ReadRegularFile(path, kMaxFileBytes, old, nullptr) && !DecodeHighScores(old, oldTable) &&
      !ReplaceFile(path + ".bak", old.data(), old.size(), error)) {
    return false;
  }
  const std::vector<unsigned char> bytes = EncodeHighScores(table);
  return ReplaceFile(path, bytes.data(), bytes.size(), error);
}

}  // namespace plinkadex
