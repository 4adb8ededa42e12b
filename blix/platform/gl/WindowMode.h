// Switching the main window between a window and desktop full screen (Alt+Enter
// or F11, at any time). The picture keeps its 4:3 shape either way: the
// device letterboxes it into whatever the window's drawable is.
#pragma once

#include <SDL.h>

namespace blix {

// Alt+Enter (either Alt, either Enter) or F11, not a key repeat.
bool is_window_mode_key(const SDL_KeyboardEvent& key);

// Full screen on the desktop's own mode (no mode switch).
void enter_full_screen(SDL_Window* window);

// Full screen on the desktop's own mode (no mode switch) when the window is a
// window; back to a bordered window of `windowed_width` x `windowed_height`
// in the middle of the screen otherwise.
void toggle_window_mode(SDL_Window* window, int windowed_width, int windowed_height);

bool is_full_screen(SDL_Window* window);

} // namespace blix
