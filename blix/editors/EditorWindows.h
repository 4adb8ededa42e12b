// The editor windows of the editor mode: "Svetla" (lights) and "Objekty"
// (scene objects), FLTK tool windows opened beside the game window, and the
// pump that runs their events from the game's loops. No FLTK in this header.
#pragma once

namespace blix {

// Makes both windows on first use (the model list is filled then) and shows
// them beside the game window.
void Show_Editor_Windows();
// Runs the windows' waiting events and keeps Game_Input_Enabled false while
// one of them is the active window. Does nothing before Show_Editor_Windows.
void Pump_Editor_Windows();
// Hides both windows (kept for the next Show_Editor_Windows) and gives the
// keyboard back to the game.
void Hide_Editor_Windows();
// Closes and frees both windows.
void Close_Editor_Windows();

} // namespace blix
