// What changed on the screen since the last frame that was shown, so only that is sent to
// the display: the 8-bit picture is compared with a copy of the last one, band by band.
#pragma once

#include <SDL.h>

#include <vector>

namespace plinkadex {

class ChangedAreas {
 public:
  static constexpr int kBand = 16;  // rows per band

  // Forget the last frame: the next Find reports the whole picture.
  void Reset() { last_.clear(); }
  // Rectangles (one per band of rows at most) covering every pixel of picture (8-bit) that
  // differs from the last picture passed in; the whole picture the first time. Only the
  // picture's clip rectangle is compared, since nothing is drawn outside it. Keeps a copy.
  const std::vector<SDL_Rect>& Find(const SDL_Surface* picture);
  // The same when the drawing already knows what it changed: takes those areas of picture
  // into the copy and returns them, without comparing. Falls back to Find when there is no
  // copy to keep up to date.
  const std::vector<SDL_Rect>& Known(const SDL_Surface* picture, const std::vector<SDL_Rect>& areas);

 private:
  // The copy is of an 8-bit picture of this size, and kept (not reset).
  bool Matches(const SDL_Surface* picture) const;

  std::vector<Uint8> last_;
  int w_ = 0, h_ = 0;
  std::vector<SDL_Rect> rects_;
};

}  // namespace plinkadex
