/*
 * Reads the Alt+Enter/F11 key and switches an SDL window between desktop full screen and a centred
 * bordered window, using the window's own flags as the only state, so a toggle always goes the
 * other way from whatever the window is now.
 */
#include "WindowMode.h"

namespace blix {

bool is_window_mode_key(const SDL_KeyboardEvent& key)
{
    // Holding the keys would otherwise flip the mode on every repeat.
    if (key.repeat)
        return false;
    const SDL_Scancode code = key.keysym.scancode;
    if (code == SDL_SCANCODE_F11)
        return true;
    return (code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER) && (key.keysym.mod & KMOD_ALT) != 0;
}

bool is_full_screen(SDL_Window* window)
{
    // The desktop flag contains the plain full-screen bit, so the whole mask is compared.
    return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void enter_full_screen(SDL_Window* window)
{
    // Sizing the window to the desktop as well covers the screen where no
    // window manager honours the full-screen request.
    SDL_DisplayMode mode;
    // When the desktop mode cannot be read, only the full-screen request is made.
    if (SDL_GetDesktopDisplayMode(SDL_GetWindowDisplayIndex(window), &mode) == 0) {
        SDL_SetWindowBordered(window, SDL_FALSE);
        SDL_SetWindowPosition(window, 0, 0);
        SDL_SetWindowSize(window, mode.w, mode.h);
    }
    SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void toggle_window_mode(SDL_Window* window, int windowed_width, int windowed_height)
{
    if (!window)
        return;
    if (is_full_screen(window)) {
        // Full screen is left first, so that the border, size and centring that follow act on a
        // normal window.
        SDL_SetWindowFullscreen(window, 0);
        SDL_SetWindowBordered(window, SDL_TRUE);
        SDL_SetWindowSize(window, windowed_width, windowed_height);
        SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        return;
    }
    enter_full_screen(window);
}

} // namespace blix
