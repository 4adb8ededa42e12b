/*
 * Keeps a copy of the last 8-bit picture shown and reports what differs. Find compares row by row
 * inside the clip rectangle and merges each 16-row band's changes into one rectangle. Known takes
 * the areas the caller names and only copies them. Both update the copy, so every shown frame must
 * go through one of them.
 */
#include "ChangedAreas.h"

#include <algorithm>
#include <cstring>

namespace plinkadex {

bool ChangedAreas::Matches(const SDL_Surface* picture) const {
  return picture->format->BytesPerPixel == 1 && picture->w == w_ && picture->h == h_ &&
         last_.size() == static_cast<size_t>(w_) * static_cast<size_t>(h_);
}

const std::vector<SDL_Rect>& ChangedAreas::Find(const SDL_Surface* picture) {
  rects_.clear();
  const int w = picture->w, h = picture->h;
  const Uint8* pixels = static_cast<const Uint8*>(picture->pixels);
  // This covers a first frame, a new size or format, or a Reset. Rows are copied one by one
  // because the pitch can exceed the width, and the whole picture is reported.
  if (!Matches(picture)) {
    last_.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    w_ = w;
    h_ = h;
    for (int y = 0; y < h; ++y) std::memcpy(&last_[static_cast<size_t>(y) * w], pixels + y * picture->pitch, static_cast<size_t>(w));
    rects_.push_back(SDL_Rect{0, 0, static_cast<Uint16>(w), static_cast<Uint16>(h)});
    return rects_;
  }
  // Drawing never reaches past the clip rectangle: only that part is compared.
  const SDL_Rect& clip = picture->clip_rect;
  const int cx = clip.x, cw = clip.w, cy = clip.y, ch = clip.h;
  if (cw <= 0 || ch <= 0) return rects_;
  for (int top = cy; top < cy + ch; top += kBand) {
    int left = w, right = -1, first = -1, last = -1;
    for (int y = top; y < top + kBand && y < cy + ch; ++y) {
      const Uint8* row = pixels + y * picture->pitch;
      Uint8* old = &last_[static_cast<size_t>(y) * w];
      if (std::memcmp(row + cx, old + cx, static_cast<size_t>(cw)) == 0) continue;
      // memcmp found a difference inside the span, so both scans stop within it.
      int x0 = cx, x1 = cx + cw - 1;
      while (row[x0] == old[x0]) ++x0;
      while (row[x1] == old[x1]) --x1;
      if (x0 < left) left = x0;
      if (x1 > right) right = x1;
      if (first < 0) first = y;
      last = y;
      // Only the changed span is copied; the rest of the row already matched.
      std::memcpy(old + x0, row + x0, static_cast<size_t>(x1 - x0 + 1));
    }
    if (first >= 0) {
      // Changes at row 18, x 30..40, and at row 25, x 100..110, in one band give {30, 18, 81, 8}.
      rects_.push_back(SDL_Rect{static_cast<Sint16>(left), static_cast<Sint16>(first),
                                static_cast<Uint16>(right - left + 1), static_cast<Uint16>(last - first + 1)});
    }
  }
  return rects_;
}

const std::vector<SDL_Rect>& ChangedAreas::Known(const SDL_Surface* picture, const std::vector<SDL_Rect>& areas) {
  if (!Matches(picture)) return Find(picture);
  rects_.clear();
  const Uint8* pixels = static_cast<const Uint8*>(picture->pixels);
  for (const SDL_Rect& r : areas) {
    const int x0 = std::max(0, static_cast<int>(r.x)), y0 = std::max(0, static_cast<int>(r.y));
    // Each area is clipped to the picture, and areas left empty are dropped.
    const int x1 = std::min(w_, r.x + r.w), y1 = std::min(h_, r.y + r.h);
    if (x1 <= x0 || y1 <= y0) continue;
    for (int y = y0; y < y1; ++y) {
      std::memcpy(&last_[static_cast<size_t>(y) * w_ + x0], pixels + y * picture->pitch + x0, static_cast<size_t>(x1 - x0));
    }
    rects_.push_back(SDL_Rect{static_cast<Sint16>(x0), static_cast<Sint16>(y0), static_cast<Uint16>(x1 - x0),
                              static_cast<Uint16>(y1 - y0)});
  }
  return rects_;
}

}  // namespace plinkadex
