/*
 * Lists, loads and saves the player's map sets, one folder each, with each map a "<title>.map"
 * file. Names and titles pass IsSafeName before they become parts of a path. A map's play order is
 * read from header byte 5 on load and rewritten from the set's order on save.
 */
#include "MapSets.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>

#include "Files.h"

namespace plinkadex {

namespace fs = std::filesystem;

namespace {
constexpr size_t kMaxNameLength = 32;
constexpr size_t kPlaceByte = 5;
const std::string kMapSuffix = ".map";

// setsFolder is joined as it stands, so it must already end with '/'.
std::string SetFolder(const std::string& setsFolder, const std::string& name) { return setsFolder + name + "/"; }

// Titles of the regular "*.map" files in a folder.
std::vector<std::string> MapTitlesIn(const std::string& folder) {
  std::vector<std::string> out;
  std::error_code ec;
  // With the error_code form, a missing or unreadable folder gives no entries instead of throwing.
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const std::string file = entry.path().filename().string();
    // The name must be longer than ".map", so a file called just ".map" is skipped. Entries that
    // are not regular files are skipped too.
    if (file.size() <= kMapSuffix.size() || !file.ends_with(kMapSuffix) || !entry.is_regular_file(ec)) continue;
    const std::string title = file.substr(0, file.size() - kMapSuffix.size());
    if (IsSafeName(title)) out.push_back(title);
  }
  return out;
}
}  // namespace

bool IsSafeName(const std::string& name) {
  // A leading '.' rules out ".", ".." and hidden names.
  if (name.empty() || name.size() > kMaxNameLength || name.front() == '.') return false;
  // Printable ASCII 32 to 126 is allowed, spaces included.
  return std::all_of(name.begin(), name.end(), [](char ch) { return ch >= 32 && ch <= 126 && ch != '/'; });
}

std::vector<std::string> ListMapSets(const std::string& setsFolder) {
  std::vector<std::string> out;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(setsFolder, ec)) {
    const std::string name = entry.path().filename().string();
    if (IsSafeName(name) && entry.is_directory(ec)) out.push_back(name);
  }
  // Sorting makes the list independent of the order the directory returns.
  std::sort(out.begin(), out.end());
  return out;
}

bool LoadMapSet(const std::string& setsFolder, const std::string& name, MapSet& set, std::string* error) {
  // The set is reset even when loading fails, but it keeps the name it was asked for.
  set = MapSet{};
  set.name = name;
  if (!IsSafeName(name)) {
    if (error) *error = "\"" + name + "\" is not a set name";
    return false;
  }
  const std::string folder = SetFolder(setsFolder, name);
  struct Read {
    int place;
    std::string title;
    MapGrid grid;
  };
  std::vector<Read> read;
  bool whole = true;
  for (const std::string& title : MapTitlesIn(folder)) {
    Read r{0, title, {}};
    // A map that fails to read makes the result false while the others still load. error keeps the
    // message of the last failure.
    if (!ReadMapFile(folder + title + kMapSuffix, r.grid, error)) {
      whole = false;
      continue;
    }
    r.place = r.grid.header[kPlaceByte];
    read.push_back(std::move(r));
  }
  std::sort(read.begin(), read.end(), [](const Read& a, const Read& b) {
    // Maps sharing a place, for example files that all have a 0 there, fall back to title order.
    return a.place != b.place ? a.place < b.place : a.title < b.title;
  });
  for (Read& r : read) {
    set.titles.push_back(r.title);
    set.maps.push_back(r.grid);
  }
  return whole;
}

bool SaveMapSet(const std::string& setsFolder, const MapSet& set, std::string* error) {
  if (!IsSafeName(set.name)) {
    if (error) *error = "\"" + set.name + "\" is not a set name";
    return false;
  }
  const std::string folder = SetFolder(setsFolder, set.name);
  std::set<std::string> titles;
  // Only as many maps as there are both maps and titles are saved; extra entries of either are
  // ignored.
  for (size_t i = 0; i < set.maps.size() && i < set.titles.size(); ++i) {
    // Every title is checked before anything is written, so a bad or doubled title leaves the
    // folder untouched.
    if (!IsSafeName(set.titles[i]) || !titles.insert(set.titles[i]).second) {
      if (error) *error = "\"" + set.titles[i] + "\" is not a title the set can keep (empty, doubled or with a '/')";
      return false;
    }
  }
  // The trailing '/' is cut for MakeFolders.
  if (!MakeFolders(folder.substr(0, folder.size() - 1))) {
    if (error) *error = "cannot make the folder \"" + folder + "\"";
    return false;
  }
  for (size_t i = 0; i < set.maps.size() && i < set.titles.size(); ++i) {
    MapGrid grid = set.maps[i];
    // Places stop at 255: from the 256th map on, every map has place 255, and a reload orders
    // those by title.
    grid.header[kPlaceByte] = static_cast<uint8_t>(std::min<size_t>(i, 255));
    // Stops at the first failure. Earlier maps are already replaced, and the cleanup of old titles
    // below does not run.
    if (!SaveMapFile(folder + set.titles[i] + kMapSuffix, grid, error)) return false;
  }
  for (const std::string& title : MapTitlesIn(folder)) {
    // Removes only ".map" files whose titles the saved set lacks. A failed remove is not reported.
    if (!titles.count(title)) std::remove((folder + title + kMapSuffix).c_str());
  }
  return true;
}

}  // namespace plinkadex
