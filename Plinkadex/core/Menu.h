// Menu keys and the options they switch.
#pragma once

namespace plinkadex {

struct Context;

// One key-down event while the menu is shown (after the Escape handling).
void MenuKey(Context& context, int key);
// Option under each line of the options page (fullscreen, music, sound, background, stars,
// explosions).
int OptionForMenuLine(int line);
// Sets the video mode and starts or stops the music for options changed since last time.
void ApplyOptions(Context& context);

}  // namespace plinkadex
