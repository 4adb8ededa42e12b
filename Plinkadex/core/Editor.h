// The map editor's state and its rules, without drawing: a set of maps being edited, the
// cursor on the field, the brush chosen from the palette, the title and set name being typed,
// and saving with the warning about bricks no ball can reach.
#pragma once

#include <string>

#include "MapSets.h"

namespace plinkadex {

// Palette: an eraser, the eight brick colours (grey solid ... cracked), then the twelve
// bonuses, which go onto the breakable brick under the cursor.
constexpr int kPaletteSize = 1 + 8 + 12;
constexpr int kFirstBonusEntry = 9;

struct Editor {
  MapSet set;
  int current = 0;          // map of the set shown
  int row = 0, column = 0;  // cursor on the field
  int brush = 3;            // palette entry, blue at first
  enum Typing { None, Title, SetName } typing = None;
  std::string status;       // one line for the player
  bool confirmSave = false; // the warning was shown: the next save goes ahead
  bool dirty = false;
  int dragButton = 0;       // a button held on the field: 1 paints, 3 erases

  MapGrid& map() { return set.maps[static_cast<size_t>(current)]; }
  std::string& title() { return set.titles[static_cast<size_t>(current)]; }
};

// A new set of one empty map named after a free "my maps N".
Editor NewEditor(const std::vector<std::string>& existingSets);
// The palette entry's effect on one cell: colour, bonus or erase.
void Paint(Editor& editor, int row, int column, int entry);
void AddEmptyMap(Editor& editor);
// Adds a copy of a shipped map (read from mapsFolder + title + ".map") after the current one.
bool AddCopy(Editor& editor, const std::string& mapsFolder, const std::string& title);
// Saves the set below setsFolder. When a map has bricks no ball can reach the first call
// only warns in the status line and the next one saves. True when saved.
bool Save(Editor& editor, const std::string& setsFolder, std::string* error);

// What a key asks of the editor beyond its own state.
enum class EditorAction { None, Leave, TestPlay, Save, EditCopy, OpenNext };
// One key-down event (SDL key code, typed character).
EditorAction EditorKey(Editor& editor, int key, int ch);

}  // namespace plinkadex
