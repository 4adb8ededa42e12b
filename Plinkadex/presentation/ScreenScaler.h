// Full screen on today's desktops: the game's 640 x 480 8-bit picture shown on a screen of
// the desktop's own size (so the monitor never switches mode), scaled as large as fits with
// its aspect kept, centred on black.
#pragma once

#include <SDL.h>

#include <array>
#include <vector>

namespace plinkadex {

class ScreenScaler {
 public:
  // Where a 640 x 480 picture lands on a w x h screen: the largest size that keeps 4:3,
  // centred.
  static SDL_Rect Fit(int w, int h);
  // Forget the screen drawn on: the next Present clears it and shows it whole.
  void Reset() { shownOn_ = nullptr; }
  // Scales the changed parts of picture (8-bit, 640 x 480; rectangles in its pixels) onto
  // screen (any depth) and shows them; the whole screen the first time.
  void Present(SDL_Surface* picture, SDL_Surface* screen, const std::vector<SDL_Rect>& changed);

 private:
  SDL_Surface* shownOn_ = nullptr;
  SDL_Rect fit_{0, 0, 0, 0};
  std::vector<int> sourceX_;  // picture column of each screen column of the fit
  std::vector<int> sourceY_;
  std::array<Uint32, 256> colours_{};
  std::vector<SDL_Rect> shown_;
};

}  // namespace plinkadex
