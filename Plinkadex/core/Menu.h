// Menu keys and the options they switch.
#pragma once

namespace plinkadex {

struct Context;
struct InputEvent;

// continue, new game, options, help, credits, high scores, exit
constexpr int kMainMenuLines = 7;
// The six switches, then the line that opens the controls page.
constexpr int kOptionLines = 7, kControlsLine = 6;
// The controls page: the keys of the four actions, the key speed, the mouse speed.
constexpr int kControlLines = 6, kKeySpeedLine = 4, kMouseSpeedLine = 5;
// The new-game page: the five difficulties, the maps to play (shipped or a set of the
// player's own), the map editor; and above the difficulties the number of players, whose
// line comes after the others in the cursor's numbers (Up from the first difficulty).
constexpr int kNewGameLines = 7, kSetLine = 5, kEditorLine = 6, kPlayersLine = 7;

// One key-down event while the menu is shown (after the Escape handling).
void MenuKey(Context& context, int key);
// The key pressed while the controls page waits for one: bound to the action waited for (an
// action that had it takes the old key instead); Escape keeps the old key; a key play
// cannot take is refused and the page waits on.
void BindKey(Context& context, int key);
// The menu line under a point of the 640 x 480 picture on the current page, or -1.
int MenuLineAt(const Context& context, int x, int y);
// Mouse in the menu: hovering a line selects it, a left click acts on it as Return does (on
// a page without lines it goes back as Escape does), the wheel changes the value under the
// pointer on the options page and moves the cursor elsewhere. True when the event was used.
bool MenuMouse(Context& context, const InputEvent& event);
// Option under each line of the options page (fullscreen, music, sound, background, stars,
// explosions).
int OptionForMenuLine(int line);
// The level list and maps folder a new game plays: the shipped sequence or the chosen set.
void ChoosePlayedMaps(Context& context);
// Back from the menu to the game in progress: music off, pointer to the centre.
void ResumeGame(Context& context);
// Sets the video mode and starts or stops the music for options changed since last time.
void ApplyOptions(Context& context);

}  // namespace plinkadex
