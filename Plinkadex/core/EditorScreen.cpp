/*
 * Connects the editor's state to the rest of the program. It maps picture coordinates to palette
 * entries and field cells, opens the editor, and routes each input event either to EditorKey or to
 * mouse painting. The actions EditorKey returns are carried out here. Test play switches to psGame
 * with the edited map loaded, and EndTestPlay clears the play objects and returns to psEditor.
 * While a mouse button is held, dragButton carries it from MouseDown to MouseUp so motion keeps
 * painting.
 */
#include "EditorScreen.h"

#include "Context.h"
#include "Loop.h"
#include "Menu.h"
#include "Maps.h"

namespace plinkadex {

void PaletteEntryPlace(int entry, int& x, int& y) {
  const bool bonus = entry >= kFirstBonusEntry;
  // Example: entry 3 sits at (208, 316); entry 10, the second bonus, sits at (136, 338).
  x = kPaletteLeft + kPaletteStep * (bonus ? entry - kFirstBonusEntry : entry);
  y = kPaletteTop + (bonus ? kPaletteRowHeight : 0);
}

int PaletteEntryAt(int x, int y) {
  for (int entry = 0; entry < kPaletteSize; ++entry) {
    int ex = 0, ey = 0;
    PaletteEntryPlace(entry, ex, ey);
    // Each square is hit-tested as 32 x 16 from its top-left corner.
    if (x >= ex && x < ex + 32 && y >= ey && y < ey + 16) return entry;
  }
  return -1;
}

bool FieldCellAt(int x, int y, int& row, int& column) {
  // Cells as the game places its bricks: 32 x 16 from playfield (17, 17).
  const int px = x - 80 - 17, py = y - 17;
  // Negative offsets are refused before dividing, because integer division would round them toward
  // zero into column or row 0.
  if (px < 0 || py < 0) return false;
  column = px / 32;
  row = py / 16;
  return column < kMapColumns && row < kMapRows;
}

void OpenEditor(Context& c) {
  // The editor stays in the Context after the player leaves, so reopening shows the last set with
  // any unsaved changes.
  if (!c.editor) c.editor = std::make_unique<Editor>(NewEditor(c.ownSets));
  if (c.setsFolder.empty()) c.editor->status = "no folder to keep your maps in: they cannot be saved";
  c.programState = psEditor;
  c.host.GrabInput(false);
}

namespace {

void StartTestPlay(Context& c) {
  Editor& e = *c.editor;
  c.testPlay = true;
  c.programState = psGame;
  c.players = 1;  // the map's maker tries it alone
  c.score = 0;
  c.lives = 3;
  // mapIndex -1 keeps the test apart from the level sequence; LoadMap is handed the editor's grid.
  c.mapIndex = -1;
  c.host.HaltMusic();
  RecentrePointer(c);
  LoadMap(c, e.title(), 0, 0, &e.map());
  c.levelDone = false;
}

void SaveSet(Context& c) {
  Editor& e = *c.editor;
  if (c.setsFolder.empty()) {
    e.status = "no folder to keep your maps in: they cannot be saved";
    return;
  }
  std::string error;
  if (Save(e, c.setsFolder, &error)) {
    // The list of own sets is reread so a new or renamed set appears.
    c.ownSets = ListMapSets(c.setsFolder);
  } else if (!error.empty()) {
    c.Tell(error);
  }
}

// "o": the next of the player's sets (after the last, a new one).
void OpenNextSet(Context& c) {
  Editor& e = *c.editor;
  c.ownSets = ListMapSets(c.setsFolder);
  size_t next = 0;
  while (next < c.ownSets.size() && c.ownSets[next] <= e.set.name) ++next;
  if (next == c.ownSets.size()) {
    *c.editor = NewEditor(c.ownSets);
    return;
  }
  Editor opened;
  std::string error;
  if (!LoadMapSet(c.setsFolder, c.ownSets[next], opened.set, &error)) opened.status = error;
  // A failed or empty load still gets one empty map, because map() and title() index the current
  // map.
  if (opened.set.maps.empty()) AddEmptyMap(opened);
  opened.dirty = false;
  if (opened.status.empty()) opened.status = "opened \"" + opened.set.name + "\"";
  *c.editor = std::move(opened);
}

}  // namespace

void EndTestPlay(Context& c) {
  c.testPlay = false;
  c.balls.clear();
  c.bonuses.clear();
  c.floaters.clear();
  c.effects.clear();
  // Pending fire is dropped so it cannot launch a ball at the start of the next play.
  c.fireHeld = c.firePressed = false;
  c.enteringName = false;
  c.programState = psEditor;
  c.host.GrabInput(false);
  if (c.Option(optMusic)) c.host.PlayMusic();
}

void EditorEvent(Context& c, const InputEvent& ev) {
  Editor& e = *c.editor;
  switch (ev.type) {
    case InputEvent::Quit:
      c.quit = true;
      return;
    case InputEvent::KeyDown:
      switch (EditorKey(e, ev.key, ev.ch)) {
        case EditorAction::Leave:
          c.programState = psMenu;
          c.menuState = msNewGame;
          c.menuCursor = kEditorLine;
          break;
        case EditorAction::TestPlay:
          StartTestPlay(c);
          break;
        case EditorAction::Save:
          SaveSet(c);
          break;
        case EditorAction::EditCopy: {
          const std::vector<std::string> titles = BuildLevelList();
          // copyIndex steps through the shipped maps in order and wraps after kLevelCount.
          AddCopy(e, c.shippedMapsFolder, titles[static_cast<size_t>(c.copyIndex++ % kLevelCount)]);
          break;
        }
        case EditorAction::OpenNext:
          OpenNextSet(c);
          break;
        case EditorAction::None:
          break;
      }
      return;
    case InputEvent::MouseDown: {
      if (ev.button == buttons::WheelUp || ev.button == buttons::WheelDown) {
        // Wheel up steps the brush back one entry and wheel down forward one, wrapping around.
        e.brush = (e.brush + (ev.button == buttons::WheelUp ? kPaletteSize - 1 : 1)) % kPaletteSize;
        return;
      }
      const int entry = PaletteEntryAt(ev.x, ev.y);
      // A click on the palette only picks the brush and paints nothing.
      if (entry >= 0) {
        e.brush = entry;
        return;
      }
      int row = 0, column = 0;
      if (!FieldCellAt(ev.x, ev.y, row, column)) return;
      e.row = row;
      e.column = column;
      e.dragButton = ev.button;
      // Button 3 erases; any other button paints with the current brush.
      Paint(e, row, column, ev.button == 3 ? 0 : e.brush);
      return;
    }
    case InputEvent::MouseUp:
      e.dragButton = 0;
      return;
    case InputEvent::MouseMotion: {
      int row = 0, column = 0;
      if (!FieldCellAt(ev.x, ev.y, row, column)) return;
      e.row = row;
      e.column = column;
      // Held across the field, a button paints colours (and erases) cell after cell; a bonus
      // is put on by a click only, since painting it twice takes it off.
      if (e.dragButton == 3) Paint(e, row, column, 0);
      if (e.dragButton == 1 && e.brush < kFirstBonusEntry) Paint(e, row, column, e.brush);
      return;
    }
    default:
      return;
  }
}

}  // namespace plinkadex
