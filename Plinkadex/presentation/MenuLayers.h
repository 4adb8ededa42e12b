// The menu as two layers: its still picture (title, highlight, texts, check boxes) and the
// star field passing behind it. The still part is prepared once per look on a colour-keyed
// copy; a frame in which only the stars moved then redraws just the small areas they left
// and entered (black, the stars there, the still part over them), so little is drawn and
// little is sent to the display.
#pragma once

#include <SDL.h>

#include <functional>
#include <vector>

#include "Particles.h"

namespace plinkadex {

class MenuLayers {
 public:
  MenuLayers() = default;
  ~MenuLayers();
  MenuLayers(const MenuLayers&) = delete;
  MenuLayers& operator=(const MenuLayers&) = delete;

  // The screen no longer shows the last menu frame (something else was drawn on it, or it
  // was reopened): the next frame is drawn whole.
  void ScreenChanged() { shown_ = nullptr; }
  // The still part must be prepared again before the next frame.
  void StillChanged() { prepared_ = false; }

  // Draws a menu frame on screen (8-bit, with its playfield clip rectangle): black, then
  // the stars (star sprite centred on each particle, playfield coordinates), then the still
  // part that drawStill puts on any surface of the screen's size and palette. Returns the
  // areas redrawn, or nullptr when the whole clip rectangle was drawn (the first frame,
  // after a change, or when the still part leaves no colour free for a key).
  const std::vector<SDL_Rect>* Draw(SDL_Surface* screen, const CParticleSystem* stars, SDL_Surface* starSprite,
                                    const std::function<void(SDL_Surface*)>& drawStill);

 private:
  bool Prepare(SDL_Surface* screen, const std::function<void(SDL_Surface*)>& drawStill);
  // Black, the stars and the still part, inside area only.
  void Compose(SDL_Surface* screen, SDL_Rect area, const CParticleSystem* stars, SDL_Surface* starSprite);
  void StarAreas(const SDL_Surface* screen, const CParticleSystem* stars, const SDL_Surface* starSprite,
                 std::vector<SDL_Rect>& out) const;

  SDL_Surface* still_ = nullptr;    // the still part, its key where the stars show through
  SDL_Surface* scratch_ = nullptr;  // the still part over another fill, to find its holes
  bool prepared_ = false;
  const SDL_Surface* shown_ = nullptr;  // the screen that shows the last frame
  std::vector<SDL_Rect> starsShown_;   // where each star was drawn in it (clipped)
  std::vector<SDL_Rect> starsNow_;
  std::vector<SDL_Rect> areas_;
};

}  // namespace plinkadex
