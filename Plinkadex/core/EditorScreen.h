// The map editor as a screen of the program: opened from the menu, driven by keys and the
// mouse, its map test-played at once and the editor back after it. The layout is shared
// with the drawing.
#pragma once

namespace plinkadex {

struct Context;
struct InputEvent;

// Palette squares (picture coordinates): the eraser and the eight colours in one row, the
// twelve bonuses in the row below; each 32 x 16 with a 4-pixel gap.
constexpr int kPaletteLeft = 80 + 20, kPaletteTop = 316, kPaletteRowHeight = 22, kPaletteStep = 36;
void PaletteEntryPlace(int entry, int& x, int& y);
// The palette entry or field cell under a point of the picture; -1 / false when none.
int PaletteEntryAt(int x, int y);
bool FieldCellAt(int x, int y, int& row, int& column);

// Shows the editor with the set last edited, or a new one.
void OpenEditor(Context& context);
// One event while the editor shows.
void EditorEvent(Context& context, const InputEvent& event);
// Back from playing the editor's map.
void EndTestPlay(Context& context);

}  // namespace plinkadex
