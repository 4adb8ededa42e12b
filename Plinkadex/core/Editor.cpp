/*
 * Editing rules for a set of maps held in an Editor: painting cells from the palette, adding empty
 * or copied maps after the current one, typing titles and the set name, and saving with a one-time
 * warning about unreachable bricks. EditorKey turns each key into either a change of state or an
 * EditorAction that the screen code carries out. Any change to the maps sets dirty and clears
 * confirmSave, so the reachability warning is shown again before the next save.
 */
#include "Editor.h"

#include <algorithm>

#include "Host.h"

namespace plinkadex {

namespace {
constexpr int kDelete = 127, kTab = 9, kPageUp = 280, kPageDown = 281;

std::string FreeTitle(const Editor& e) {
  // The search starts at the set's size plus one and counts up: with "map 1" and "map 2" present
  // it returns "map 3" at once.
  for (int n = static_cast<int>(e.set.titles.size()) + 1;; ++n) {
    const std::string title = "map " + std::to_string(n);
    if (std::find(e.set.titles.begin(), e.set.titles.end(), title) == e.set.titles.end()) return title;
  }
}

void Insert(Editor& e, const std::string& title, const MapGrid& grid) {
  // The new map goes right after the current one, or first when the set is empty, and becomes
  // current.
  const auto at = e.set.maps.empty() ? 0 : e.current + 1;
  e.set.maps.insert(e.set.maps.begin() + at, grid);
  e.set.titles.insert(e.set.titles.begin() + at, title);
  e.current = at;
  e.dirty = true;
  e.confirmSave = false;
}

void TypeInto(std::string& text, int key, int ch) {
  if (key == keys::Backspace) {
    if (!text.empty()) text.pop_back();
  } else if (ch >= 32 && ch <= 126 && ch != '/' && text.size() < 32 && (ch != '.' || !text.empty())) {
    text.push_back(static_cast<char>(ch));
  }
}
}  // namespace

Editor NewEditor(const std::vector<std::string>& existingSets) {
  Editor e;
  // Takes the first "my maps N" that existingSets does not name; dirty is reset afterwards because
  // an untouched new set has nothing to save.
  for (int n = 1;; ++n) {
    e.set.name = "my maps " + std::to_string(n);
    if (std::find(existingSets.begin(), existingSets.end(), e.set.name) == existingSets.end()) break;
  }
  AddEmptyMap(e);
  e.dirty = false;
  return e;
}

void Paint(Editor& e, int row, int column, int entry) {
  if (row < 0 || row >= kMapRows || column < 0 || column >= kMapColumns || entry < 0 || entry >= kPaletteSize) return;
  MapCell& cell = e.map().at(row, column);
  const MapCell before = cell;
  if (entry == 0) {
    // Entry 0 clears the whole cell, both colour and bonus.
    cell = MapCell{};
  } else if (entry < kFirstBonusEntry) {
    cell.colour = static_cast<uint8_t>(entry);  // bcGray is 1 ... bcCracked 8
    // A grey brick carries no bonus, so painting grey drops any bonus the cell had.
    if (cell.colour == bcGray) cell.bonus = bbNone;
  } else if (MustBeCleared(cell)) {
    // Bonus entries map to bonus values from 1 upward: entry 9 gives 1 and entry 20 gives 12.
    const auto bonus = static_cast<uint8_t>(entry - kFirstBonusEntry + 1);
    cell.bonus = cell.bonus == bonus ? static_cast<uint8_t>(bbNone) : bonus;  // painting it again takes it off
  } else {
    e.status = "a bonus needs a breakable brick under it";
  }
  // Only a real change marks the set dirty, so repainting the same colour keeps a saved set clean.
  if (!(cell == before)) {
    e.dirty = true;
    e.confirmSave = false;
  }
}

void AddEmptyMap(Editor& e) { Insert(e, FreeTitle(e), MapGrid{}); }

bool AddCopy(Editor& e, const std::string& mapsFolder, const std::string& title) {
  MapGrid grid;
  std::string error;
  if (!ReadMapFile(mapsFolder + title + ".map", grid, &error)) {
    e.status = error;
    return false;
  }
  // Copy names stay short: the title is cut to 27 characters before " copy" and to 24 before "
  // copy N".
  std::string copy = title.substr(0, 27) + " copy";
  for (int n = 2; std::find(e.set.titles.begin(), e.set.titles.end(), copy) != e.set.titles.end(); ++n) {
    copy = title.substr(0, 24) + " copy " + std::to_string(n);
  }
  Insert(e, copy, grid);
  e.status = "a copy of \"" + title + "\": saving keeps it in your set, the game's map stays as it is";
  return true;
}

bool Save(Editor& e, const std::string& setsFolder, std::string* error) {
  if (!e.confirmSave) {
    // On the first save, the first map with unreachable bricks becomes current. The cursor moves
    // to its first such brick, whose row is index / kMapColumns. The call then returns false
    // without setting error, so only the status line explains it.
    for (size_t i = 0; i < e.set.maps.size(); ++i) {
      const std::vector<int> cut = UnreachableBricks(e.set.maps[i]);
      if (cut.empty()) continue;
      e.current = static_cast<int>(i);
      e.row = cut.front() / kMapColumns;
      e.column = cut.front() % kMapColumns;
      e.status = "\"" + e.set.titles[i] + "\": " + std::to_string(cut.size()) +
                 " walled in, never be cleared; s saves anyway";
      e.confirmSave = true;
      return false;
    }
  }
  std::string why;
  if (!SaveMapSet(setsFolder, e.set, &why)) {
    e.status = why;
    if (error) *error = why;
    return false;
  }
  // confirmSave is cleared after a good save, so the next save checks reachability again.
  e.confirmSave = false;
  e.dirty = false;
  e.status = "saved \"" + e.set.name + "\" (" + std::to_string(e.set.maps.size()) + " maps)";
  return true;
}

EditorAction EditorKey(Editor& e, int key, int ch) {
  if (e.typing != Editor::None) {
    std::string& text = e.typing == Editor::Title ? e.title() : e.set.name;
    // Return, Escape and Tab end typing. A name IsSafeName rejects is replaced by a free map title
    // or "my maps". Tab from the title moves on to the set name.
    if (key == keys::Return || key == keys::Escape || key == kTab) {
      if (!IsSafeName(text)) text = e.typing == Editor::Title ? FreeTitle(e) : std::string("my maps");
      e.typing = key == kTab && e.typing == Editor::Title ? Editor::SetName : Editor::None;
    } else {
      TypeInto(text, key, ch);
      e.dirty = true;
    }
    return EditorAction::None;
  }
  switch (key) {
    case keys::Up: e.row = std::max(0, e.row - 1); break;
    case keys::Down: e.row = std::min(kMapRows - 1, e.row + 1); break;
    case keys::Left: e.column = std::max(0, e.column - 1); break;
    case keys::Right: e.column = std::min(kMapColumns - 1, e.column + 1); break;
    case keys::Space:
    case keys::Return: Paint(e, e.row, e.column, e.brush); break;
    case keys::Backspace:
    case kDelete: Paint(e, e.row, e.column, 0); break;
    case kPageUp: e.current = std::max(0, e.current - 1); break;
    case kPageDown: e.current = std::min(static_cast<int>(e.set.maps.size()) - 1, e.current + 1); break;
    case kTab: e.typing = Editor::Title; break;
    case keys::Escape: return EditorAction::Leave;
    default:
      // The brush wraps over all 21 entries: from 0, '[' goes to 20, and from 20, ']' goes to 0.
      if (ch == '[' || ch == ',') e.brush = (e.brush + kPaletteSize - 1) % kPaletteSize;
      if (ch == ']' || ch == '.') e.brush = (e.brush + 1) % kPaletteSize;
      if (ch == 'a') AddEmptyMap(e);
      if (ch == 't') return EditorAction::TestPlay;
      if (ch == 's') return EditorAction::Save;
      if (ch == 'c') return EditorAction::EditCopy;
      if (ch == 'o') return EditorAction::OpenNext;
      break;
  }
  return EditorAction::None;
}

}  // namespace plinkadex
