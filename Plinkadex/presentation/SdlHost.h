// The game's machine on SDL 1.2: clock, events, keyboard, pointer, screen and sound.
#pragma once

#include <SDL.h>

#include "Audio.h"
#include "Host.h"
#include "ChangedAreas.h"
#include "Renderer.h"
#include "ScreenScaler.h"

namespace plinkadex {

class SdlHost : public IHost {
 public:
  // palette: the picture whose 256 colours the screen takes (the status strip's).
  // Call after SDL_Init and before any video mode: full screen takes the desktop's size.
  SdlHost(Renderer& renderer, Audio& audio, SDL_Surface* palette);
  ~SdlHost() override;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  uint32_t Ticks() override { return SDL_GetTicks(); }
  void Delay(uint32_t ms) override { SDL_Delay(ms); }
  bool PollEvent(InputEvent& event) override;
  bool KeyDown(int key) override;
  void GrabInput(bool on) override;
  void WarpMouse(int x, int y) override { SDL_WarpMouse(static_cast<Uint16>(x), static_cast<Uint16>(y)); }
  void PlaySound(Sound sound) override { audio_.Play(sound); }
  void PlayMusic() override { audio_.PlayMusic(); }
  void HaltMusic() override { audio_.HaltMusic(); }
  void SetVideoMode(bool fullscreen) override;
  void DrawFrame(Context& context) override;
  void Report(const std::string& message) override;

  SDL_Surface* screen() const { return screen_; }
  // What the game draws on: the screen itself in a window, the 640 x 480 picture that is
  // scaled up in full screen.
  // A pointer position in the window as a point of the 640 x 480 picture.
  void PicturePoint(int x, int y, InputEvent& out) const;
  SDL_Surface* picture() const { return scaled_ ? picture_ : screen_; }

 private:
  Renderer& renderer_;
  Audio& audio_;
  SDL_Surface* palette_;
  SDL_Surface* screen_ = nullptr;
  SDL_Surface* picture_ = nullptr;  // full screen: drawn here, then scaled
  bool scaled_ = false;
  int desktopW_ = 0, desktopH_ = 0;
  ScreenScaler scaler_;
  ChangedAreas changed_;
  bool exposed_ = false;  // the window needs showing whole again
  int grabbed_ = -1;  // -1 until first set
};

// Clip rectangle to the playfield and the palette of the given picture.
void PrepareScreen(SDL_Surface* screen, SDL_Surface* palette);

}  // namespace plinkadex
