// Reads back what the X server shows of the current SDL GL window, for window
// tests that compare pixels. Include after <gtest/gtest.h>: Xlib defines macros
// (None, Bool) that clash with it.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdint>
#include <vector>

namespace testsupport {

// 0xRRGGBB of every pixel of the current GL window, row by row; empty when
// there is no such window on an X display.
inline std::vector<std::uint32_t> window_pixels(int& width, int& height)
{
    std::vector<std::uint32_t> out;
    SDL_Window* sdl = SDL_GL_GetCurrentWindow();
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!sdl || !SDL_GetWindowWMInfo(sdl, &info) || info.subsystem != SDL_SYSWM_X11)
        return out;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return out;
    XWindowAttributes attributes;
    XGetWindowAttributes(display, info.info.x11.window, &attributes);
    width = attributes.width;
    height = attributes.height;
    if (XImage* image = XGetImage(display, info.info.x11.window, 0, 0, static_cast<unsigned>(width),
                                  static_cast<unsigned>(height), AllPlanes, ZPixmap)) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                out.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF));
        XDestroyImage(image);
    }
    XCloseDisplay(display);
    return out;
}

// The current GL window's pixels (0xRRGGBB) with its size.
struct WindowShot {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t at(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

inline WindowShot window_shot()
{
    WindowShot shot;
    shot.pixels = window_pixels(shot.width, shot.height);
    return shot;
}

} // namespace testsupport
