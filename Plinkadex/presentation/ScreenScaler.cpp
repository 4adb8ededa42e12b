/*
 * Shows an 8-bit palette picture on a screen of any depth, scaled by nearest neighbour. Fit finds
 * the largest centred 4:3 rectangle. Present rebuilds its column and row lookup tables and clears
 * the screen to black only when the target screen differs from the last one. The colour map is
 * rebuilt on every call. Only the changed areas are then converted and handed to SDL to update.
 */
#include "ScreenScaler.h"

#include <cstring>

namespace plinkadex {

// Example: a 1920 x 1080 screen gives fh 1440, which is too tall, so the fit is 1440 x 1080 at x
// 240, y 0.
SDL_Rect ScreenScaler::Fit(int w, int h) {
  int fw = w, fh = w * 3 / 4;
  if (fh > h) {
    fh = h;
    fw = h * 4 / 3;
  }
  return SDL_Rect{static_cast<Sint16>((w - fw) / 2), static_cast<Sint16>((h - fh) / 2), static_cast<Uint16>(fw),
                  static_cast<Uint16>(fh)};
}

void ScreenScaler::Present(SDL_Surface* picture, SDL_Surface* screen, const std::vector<SDL_Rect>& changed) {
  if (!picture || !screen || picture->format->BytesPerPixel != 1 || !picture->format->palette) return;
  const bool fresh = shownOn_ != screen;
  if (fresh) {
    shownOn_ = screen;
    fit_ = Fit(screen->w, screen->h);
    sourceX_.resize(fit_.w);
    sourceY_.resize(fit_.h);
    // Each screen column takes the picture column it falls in, rounded down. For example, with a
    // 1440-wide fit, column 1439 reads picture column 639, so the index never passes the picture's
    // width.
    for (int x = 0; x < fit_.w; ++x) sourceX_[static_cast<size_t>(x)] = x * picture->w / fit_.w;
    for (int y = 0; y < fit_.h; ++y) sourceY_[static_cast<size_t>(y)] = y * picture->h / fit_.h;
    SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 0, 0));
  }
  const SDL_Palette* palette = picture->format->palette;
  // Rebuilt every call so a palette change in the picture shows on the next frame; indices beyond
  // the palette map to black.
  for (int i = 0; i < 256; ++i) {
    const SDL_Color c = i < palette->ncolors ? palette->colors[i] : SDL_Color{0, 0, 0, 0};
    colours_[static_cast<size_t>(i)] = SDL_MapRGB(screen->format, c.r, c.g, c.b);
  }
  if (SDL_MUSTLOCK(screen) && SDL_LockSurface(screen) != 0) return;
  const int bytes = screen->format->BytesPerPixel;
  shown_.clear();
  for (SDL_Rect area : changed) {
    // On a fresh screen the first area is replaced by the whole picture, and the loop ends after
    // it.
    if (fresh) area = SDL_Rect{0, 0, static_cast<Uint16>(picture->w), static_cast<Uint16>(picture->h)};
    // The screen pixels whose source lies in the area (all of them are redrawn from the
    // whole picture, so rounding at the edges only redraws a pixel more).
    const int x0 = area.x * fit_.w / picture->w, x1 = ((area.x + area.w) * fit_.w + picture->w - 1) / picture->w;
    // The start rounds down and the end rounds up. For example, picture x 100, width 10, into a
    // 1440-wide fit gives screen columns 225 up to 248.
    const int y0 = area.y * fit_.h / picture->h, y1 = ((area.y + area.h) * fit_.h + picture->h - 1) / picture->h;
    const int right = x1 < fit_.w ? x1 : fit_.w, bottom = y1 < fit_.h ? y1 : fit_.h;
    for (int y = y0; y < bottom; ++y) {
      Uint8* row = static_cast<Uint8*>(screen->pixels) + (fit_.y + y) * screen->pitch + (fit_.x + x0) * bytes;
      const Uint8* source = static_cast<const Uint8*>(picture->pixels) + sourceY_[static_cast<size_t>(y)] * picture->pitch;
      if (bytes == 4) {
        Uint32* out = reinterpret_cast<Uint32*>(row);
        for (int x = x0; x < right; ++x) out[x - x0] = colours_[source[sourceX_[static_cast<size_t>(x)]]];
      } else {
        for (int x = x0; x < right; ++x) {
          const Uint32 v = colours_[source[sourceX_[static_cast<size_t>(x)]]];
          std::memcpy(row + (x - x0) * bytes, &v, static_cast<size_t>(bytes));  // little-endian screens
        }
      }
    }
    // Only areas that produced pixels are reported to SDL.
    if (right > x0 && bottom > y0) {
      shown_.push_back(SDL_Rect{static_cast<Sint16>(fit_.x + x0), static_cast<Sint16>(fit_.y + y0),
                                static_cast<Uint16>(right - x0), static_cast<Uint16>(bottom - y0)});
    }
    if (fresh) break;
  }
  if (SDL_MUSTLOCK(screen)) SDL_UnlockSurface(screen);
  if (screen != SDL_GetVideoSurface()) return;  // an off-screen surface needs no showing
  // The whole screen, so the black borders cleared above show too.
  if (fresh) {
    SDL_UpdateRect(screen, 0, 0, 0, 0);
  } else if (!shown_.empty()) {
    SDL_UpdateRects(screen, static_cast<int>(shown_.size()), shown_.data());
  }
}

}  // namespace plinkadex
