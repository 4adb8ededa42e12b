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
      PicturePoint(e.motion.x, e.motion.y, out);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      out.type = e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::MouseDown : InputEvent::MouseUp;
      out.button = e.button.button;
      PicturePoint(e.button.x, e.button.y, out);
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
    case SDL_VIDEOEXPOSE:
    case SDL_ACTIVEEVENT:
      exposed_ = true;  // uncovered or restored: show the whole picture again
      break;
    default:
      break;
  }
  return true;
}

void SdlHost::PicturePoint(int x, int y, InputEvent& out) const {
  out.x = x;
  out.y = y;
  // While the pointer is free (the menu) it points at the picture, which full screen shows
  // scaled; in play only its travel from the centre counts, as the window reports it.
  if (!scaled_ || grabbed_ == 1 || !screen_) return;
  const SDL_Rect fit = ScreenScaler::Fit(screen_->w, screen_->h);
  if (fit.w == 0 || fit.h == 0) return;
  out.x = (x - fit.x) * 640 / fit.w;
  out.y = (y - fit.y) * 480 / fit.h;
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

SdlHost::SdlHost(Renderer& renderer, Audio& audio, SDL_Surface* palette)
    : renderer_(renderer), audio_(audio), palette_(palette) {
  // Before the first mode is set this is the desktop's own size.
  if (const SDL_VideoInfo* info = SDL_GetVideoInfo()) {
    desktopW_ = info->current_w;
    desktopH_ = info->current_h;
  }
}

SdlHost::~SdlHost() { SDL_FreeSurface(picture_); }

void SdlHost::SetVideoMode(bool fullscreen) {
  renderer_.ScreenReopened();
  if (fullscreen && desktopW_ >= 640 && desktopH_ >= 480 && (desktopW_ != 640 || desktopH_ != 480)) {
    // The desktop's own size and depth: the monitor keeps its mode, the picture is scaled.
    if (SDL_Surface* s = SDL_SetVideoMode(desktopW_, desktopH_, 0, SDL_SWSURFACE | SDL_FULLSCREEN)) {
      if (!picture_) picture_ = SDL_CreateRGBSurface(SDL_SWSURFACE, 640, 480, 8, 0, 0, 0, 0);
      if (picture_) {
        screen_ = s;
        scaled_ = true;
        scaler_.Reset();
        changed_.Reset();
        PrepareScreen(picture_, palette_);
        return;
      }
    }
  }
  scaled_ = false;
  changed_.Reset();
  const Uint32 flags = SDL_HWSURFACE | SDL_HWPALETTE | SDL_DOUBLEBUF;
  SDL_Surface* s = SDL_SetVideoMode(640, 480, 8, flags | (fullscreen ? SDL_FULLSCREEN : 0));
  if (!s && fullscreen) s = SDL_SetVideoMode(640, 480, 8, flags);  // no full-screen mode: a window will do
  if (!s) throw std::runtime_error(std::string("cannot open the 640 x 480 video mode: ") + SDL_GetError());
  screen_ = s;
  PrepareScreen(screen_, palette_);
}

void SdlHost::DrawFrame(Context& context) {
  if (!screen_) return;
  SDL_Surface* target = picture();
  if ((target->flags & SDL_DOUBLEBUF) || target->format->BytesPerPixel != 1) {
    // A real double buffer (never granted under X) holds the frame before last: drawn
    // whole and flipped whole.
    renderer_.Draw(target, context);
    SDL_Flip(screen_);
    exposed_ = false;
    return;
  }
  const std::vector<SDL_Rect>* drawn = renderer_.DrawChanges(target, context);
  if (exposed_) {
    changed_.Reset();
    scaler_.Reset();
    exposed_ = false;
  }
  // Only what changed since the last frame goes to the display: what the drawing says it
  // redrew, or else what differs from the copy of the last frame.
  const std::vector<SDL_Rect>& changed = drawn ? changed_.Known(target, *drawn) : changed_.Find(target);
  if (scaled_) {
    scaler_.Present(picture_, screen_, changed);
  } else if (!changed.empty()) {
    SDL_UpdateRects(screen_, static_cast<int>(changed.size()), const_cast<SDL_Rect*>(changed.data()));
  }
}

}  // namespace plinkadex
