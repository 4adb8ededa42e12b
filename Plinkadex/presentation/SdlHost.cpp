#include "SdlHost.h"

#include <cstdio>
#include <stdexcept>
#include <string>

namespace plinkadex {

bool SdlHost::PollEvent(InputEvent& out) {
  SDL_Event e;
  if (!SDL_PollEvent(&e)) return false;
  out = InputEvent{};
  switch (e.type) {
    case SDL_QUIT:
      out.type = InputEvent::Quit;
      break;
    case SDL_MOUSEMOTION:
      out.type = InputEvent::MouseMotion;
      out.x = e.motion.x;
      out.y = e.motion.y;
      break;
    case SDL_MOUSEBUTTONDOWN:
      out.type = InputEvent::MouseDown;
      break;
    case SDL_MOUSEBUTTONUP:
      out.type = InputEvent::MouseUp;
      break;
    case SDL_KEYDOWN:
      out.type = InputEvent::KeyDown;
      out.key = e.key.keysym.sym;
      out.ch = e.key.keysym.unicode < 128 ? e.key.keysym.unicode : 0;
      break;
    case SDL_KEYUP:
      out.type = InputEvent::KeyUp;
      out.key = e.key.keysym.sym;
      break;
    default:
      break;
  }
  return true;
}

void SdlHost::GrabInput(bool on) {
  if (grabbed_ == (on ? 1 : 0)) return;
  grabbed_ = on ? 1 : 0;
  SDL_WM_GrabInput(on ? SDL_GRAB_ON : SDL_GRAB_OFF);
  SDL_ShowCursor(on ? SDL_DISABLE : SDL_ENABLE);
}

void SdlHost::Report(const std::string& message) { std::fprintf(stderr, "Plinkadex: %s\n", message.c_str()); }

bool SdlHost::KeyDown(int key) {
  int count = 0;
  const Uint8* state = SDL_GetKeyState(&count);
  return state && key >= 0 && key < count && state[key] != 0;
}

void PrepareScreen(SDL_Surface* screen, SDL_Surface* palette) {
  SDL_Rect clip{80, 0, 480, 480};
  SDL_SetClipRect(screen, &clip);
  if (palette && palette->format->palette) {
    SDL_Palette* p = palette->format->palette;
    SDL_SetColors(screen, p->colors, 0, p->ncolors < 256 ? p->ncolors : 256);
  }
}

void SdlHost::SetVideoMode(bool fullscreen) {
  const Uint32 flags = SDL_HWSURFACE | SDL_HWPALETTE | SDL_DOUBLEBUF;
  SDL_Surface* s = SDL_SetVideoMode(640, 480, 8, flags | (fullscreen ? SDL_FULLSCREEN : 0));
  if (!s && fullscreen) s = SDL_SetVideoMode(640, 480, 8, flags);  // no full-screen mode: a window will do
  if (!s) throw std::runtime_error(std::string("cannot open the 640 x 480 video mode: ") + SDL_GetError());
  screen_ = s;
  PrepareScreen(screen_, palette_);
}

void SdlHost::DrawFrame(Context& context) {
  if (!screen_) return;
  renderer_.Draw(screen_, context);
  SDL_Flip(screen_);
}

}  // namespace plinkadex
