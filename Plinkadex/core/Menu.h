// Menu keys and the options they switch.
#pragma once

namespace plinkadex {

struct Context;

// continue, new game, options, help, credits, high scores, exit
constexpr int kMainMenuLines = 7;
// The six switches, then the mouse speed.
constexpr int kOptionLines = 7, kMouseSpeedLine = 6;

// One key-down event while the menu is shown (after the Escape handling).
void MenuKey(Context& context, int key);
// Option under each line of the options page (fullscreen, music, sound, background, stars,
// explosions).
int OptionForMenuLine(int line);
// Back from the menu to the game in progress: music off, pointer to the centre.
void ResumeGame(Context& context);
// Sets the video mode and starts or stops the music for options changed since last time.
void ApplyOptions(Context& context);

}  // namespace plinkadex
