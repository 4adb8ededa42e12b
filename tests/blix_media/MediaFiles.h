// Helpers shared by the media tests: where the build put the tree, and plain
// little-endian reading of the files in it.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace mediatest {

namespace fs = std::filesystem;

inline fs::path mediaDir() { return fs::path(BLIX_MEDIA_DIR); }

// Builds a path from a "/"-separated UTF-8 name relative to the media folder.
inline fs::path mediaPath(const std::string& rel) { return mediaDir() / fs::path(std::u8string(rel.begin(), rel.end())); }

inline std::vector<uint8_t> readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline uint32_t u32(const std::vector<uint8_t>& b, size_t at) {
  if (at + 4 > b.size()) return 0;
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
inline uint16_t u16(const std::vector<uint8_t>& b, size_t at) {
  if (at + 2 > b.size()) return 0;
  return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}
inline float f32(const std::vector<uint8_t>& b, size_t at) {
  uint32_t v = u32(b, at);
  float f;
  std::memcpy(&f, &v, 4);
  return f;
}

// A fresh empty folder, removed when the object goes away.
class TempDir {
 public:
  TempDir() {
    std::string templ = (fs::temp_directory_path() / "blixmedia-XXXXXX").string();
    path_ = mkdtemp(templ.data()) ? fs::path(templ) : fs::path();
  }
  ~TempDir() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

inline std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

}  // namespace mediatest
