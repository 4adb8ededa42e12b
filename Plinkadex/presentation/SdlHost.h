// The game's machine on SDL 1.2: clock, events, keyboard, pointer, screen and sound.
#pragma once

#include <SDL.h>

#include "Audio.h"
#include "Host.h"
#include "Renderer.h"

namespace plinkadex {

class SdlHost : public IHost {
 public:
  // palette: the picture whose 256 colours the screen takes (the status strip's).
  SdlHost(Renderer& renderer, Audio& audio, SDL_Surface* palette)
      : renderer_(renderer), audio_(audio), palette_(palette) {}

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

 private:
  Renderer& renderer_;
  Audio& audio_;
  SDL_Surface* palette_;
  SDL_Surface* screen_ = nullptr;
  int grabbed_ = -1;  // -1 until first set
};

// Clip rectangle to the playfield and the palette of the given picture.
void PrepareScreen(SDL_Surface* screen, SDL_Surface* palette);

}  // namespace plinkadex
