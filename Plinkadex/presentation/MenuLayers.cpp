/*
 * Draws menu frames as black, then the star sprites, then a colour-keyed copy of the still picture
 * over them. When the screen already shows the previous frame, only the areas the stars left and
 * entered are redrawn. Draw is the entry point. It prepares the layers through Prepare when
 * flagged, and falls back to a plain full frame when that fails. Otherwise it compares each star's
 * clipped rectangle from StarAreas with the one stored for the last frame, matched by particle
 * index, and hands the changed areas to Compose. starsShown_ and starsNow_ trade places after
 * every layered frame.
 */
#include "MenuLayers.h"

#include <algorithm>
#include <array>

#include "Sprites.h"

namespace plinkadex {

namespace {

bool Empty(const SDL_Rect& r) { return r.w == 0 || r.h == 0; }

// Strict comparisons, so rectangles that only touch at an edge do not overlap.
bool Overlap(const SDL_Rect& a, const SDL_Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Edges are computed in int, so sums past SDL_Rect's 16-bit fields do not wrap before comparing. A
// disjoint pair gives the all-zero rectangle: {0,0,10,10} and {10,0,5,5} give x0 = x1 = 10, so
// empty.
SDL_Rect Intersection(const SDL_Rect& a, const SDL_Rect& b) {
  const int x0 = std::max<int>(a.x, b.x), y0 = std::max<int>(a.y, b.y);
  const int x1 = std::min<int>(a.x + a.w, b.x + b.w), y1 = std::min<int>(a.y + a.h, b.y + b.h);
  if (x1 <= x0 || y1 <= y0) return SDL_Rect{0, 0, 0, 0};
  return SDL_Rect{static_cast<Sint16>(x0), static_cast<Sint16>(y0), static_cast<Uint16>(x1 - x0), static_cast<Uint16>(y1 - y0)};
}

// Bounding box of both, including any gap between them: {0,0,16,16} and {20,0,16,16} give
// {0,0,36,16}.
SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
  const int x0 = std::min<int>(a.x, b.x), y0 = std::min<int>(a.y, b.y);
  const int x1 = std::max<int>(a.x + a.w, b.x + b.w), y1 = std::max<int>(a.y + a.h, b.y + b.h);
  return SDL_Rect{static_cast<Sint16>(x0), static_cast<Sint16>(y0), static_cast<Uint16>(x1 - x0), static_cast<Uint16>(y1 - y0)};
}

// A star's old and new places are redrawn as one area when that area is small: one short
// blit and one update instead of two.
bool WorthJoining(const SDL_Rect& a, const SDL_Rect& b) {
  // Two 16x16 stars at x 0 and 20 give a union of 36*16 = 576, within 2*(256+256)+64 = 1088, so
  // they are joined. At x 0 and 100 the union is 116*16 = 1856, so they stay apart.
  const SDL_Rect u = Union(a, b);
  return u.w * u.h <= 2 * (a.w * a.h + b.w * b.h) + 64;
}

}  // namespace

MenuLayers::~MenuLayers() {
  SDL_FreeSurface(still_);
  SDL_FreeSurface(scratch_);
}

bool MenuLayers::Prepare(SDL_Surface* screen, const std::function<void(SDL_Surface*)>& drawStill) {
  // Both flags are cleared first, so a failed preparation leaves Draw on its plain path and a
  // later success redraws the whole frame.
  prepared_ = false;
  shown_ = nullptr;
  const SDL_Palette* palette = screen->format->palette;
  // The key trick works on palette indices, so only an 8-bit palettised screen can be layered.
  if (screen->format->BitsPerPixel != 8 || !palette) return false;
  // The still part over fill 0 and over fill 1: where the two differ it is transparent.
  const Uint32 fills[2] = {0, 1};
  SDL_Surface** layers[2] = {&still_, &scratch_};
  for (int i = 0; i < 2; ++i) {
    SDL_Surface*& s = *layers[i];
    // Surfaces of the right size are reused; a resized screen gets new ones.
    if (s && (s->w != screen->w || s->h != screen->h)) {
      SDL_FreeSurface(s);
      s = nullptr;
    }
    if (!s) s = SDL_CreateRGBSurface(SDL_SWSURFACE, screen->w, screen->h, 8, 0, 0, 0, 0);
    if (!s) return false;
    // Same palette as the screen, so the indices drawStill writes mean the same colours here.
    SDL_SetColors(s, palette->colors, 0, palette->ncolors);
    SDL_SetColorKey(s, 0, 0);
    // The fill ignores the clip rectangle and covers every pixel. drawStill is then clipped as it
    // would be on the screen.
    SDL_SetClipRect(s, nullptr);
    SDL_FillRect(s, nullptr, fills[i]);
    SDL_SetClipRect(s, &screen->clip_rect);
    drawStill(s);
  }
  // The key is a colour the still part itself never shows.
  std::array<bool, 256> used{};
  for (int y = 0; y < still_->h; ++y) {
    const Uint8* a = static_cast<const Uint8*>(still_->pixels) + y * still_->pitch;
    const Uint8* b = static_cast<const Uint8*>(scratch_->pixels) + y * scratch_->pitch;
    for (int x = 0; x < still_->w; ++x) {
      // Pixels that agree under both fills belong to the still part, so their colour cannot serve
      // as the key.
      if (a[x] == b[x]) used[a[x]] = true;
    }
  }
  const auto free = std::find(used.begin(), used.end(), false);
  // All 256 indices are in use: no key is possible, and Draw falls back to drawing plainly.
  if (free == used.end()) return false;
  const Uint8 key = static_cast<Uint8>(free - used.begin());
  for (int y = 0; y < still_->h; ++y) {
    Uint8* a = static_cast<Uint8*>(still_->pixels) + y * still_->pitch;
    const Uint8* b = static_cast<const Uint8*>(scratch_->pixels) + y * scratch_->pitch;
    for (int x = 0; x < still_->w; ++x) {
      // Pixels that differ are where the fill showed through; they become the key, so stars show
      // there.
      if (a[x] != b[x]) a[x] = key;
    }
  }
  SDL_SetClipRect(still_, nullptr);
  SDL_SetColorKey(still_, SDL_SRCCOLORKEY, key);
  prepared_ = true;
  return true;
}

void MenuLayers::StarAreas(const SDL_Surface* screen, const CParticleSystem* stars, const SDL_Surface* starSprite,
                           std::vector<SDL_Rect>& out) const {
  out.clear();
  if (!stars || !starSprite) return;
  // One entry per particle, even when it is off screen (then empty), so indices line up between
  // frames. The +80 turns playfield x into screen x.
  for (const CParticle& p : stars->particles()) {
    const SDL_Rect at{static_cast<Sint16>(p.x - starSprite->w / 2 + 80), static_cast<Sint16>(p.y - starSprite->h / 2),
                      static_cast<Uint16>(starSprite->w), static_cast<Uint16>(starSprite->h)};
    out.push_back(Intersection(at, screen->clip_rect));
  }
}

void MenuLayers::Compose(SDL_Surface* screen, SDL_Rect area, const CParticleSystem* stars, SDL_Surface* starSprite) {
  const SDL_Rect clip = screen->clip_rect;
  // Clipping to area keeps the stars and the still blit from touching pixels outside it; the saved
  // clip is restored at the end.
  SDL_SetClipRect(screen, &area);
  SDL_FillRect(screen, &area, 0);
  if (stars && starSprite) {
    // Last to first, the order the stars are always drawn in.
    const auto& ps = stars->particles();
    for (size_t i = ps.size(); i-- > 0;) {
      // Stars whose current rectangle misses the area are skipped. Particles without a rectangle
      // in starsNow_ are drawn anyway.
      if (i < starsNow_.size() && !Overlap(starsNow_[i], area)) continue;
      DrawSprite(screen, starSprite, ps[i].x - starSprite->w / 2, ps[i].y - starSprite->h / 2);
    }
  }
  // Copies are passed because SDL_BlitSurface may change the rectangles it is given.
  SDL_Rect from = area, to = area;
  SDL_BlitSurface(still_, &from, screen, &to);
  SDL_SetClipRect(screen, &clip);
}

const std::vector<SDL_Rect>* MenuLayers::Draw(SDL_Surface* screen, const CParticleSystem* stars, SDL_Surface* starSprite,
                                              const std::function<void(SDL_Surface*)>& drawStill) {
  // Prepare runs only when the still part is flagged as changed or has never been prepared.
  if (!prepared_ && !Prepare(screen, drawStill)) {
    // No layers to work from: the frame the plain way.
    shown_ = nullptr;
    SDL_FillRect(screen, nullptr, 0);
    if (stars && starSprite) {
      const auto& ps = stars->particles();
      for (size_t i = ps.size(); i-- > 0;) DrawSprite(screen, starSprite, ps[i].x - starSprite->w / 2, ps[i].y - starSprite->h / 2);
    }
    drawStill(screen);
    return nullptr;
  }
  StarAreas(screen, stars, starSprite, starsNow_);
  // The screen does not show the last menu frame, so the whole clip rectangle is composed and no
  // area list is returned.
  if (shown_ != screen) {
    Compose(screen, screen->clip_rect, stars, starSprite);
    shown_ = screen;
    starsShown_.swap(starsNow_);
    return nullptr;
  }
  areas_.clear();
  // The longer of the two lists is walked, so stars that appeared or vanished still get their
  // areas repainted.
  const size_t n = std::max(starsNow_.size(), starsShown_.size());
  for (size_t i = 0; i < n; ++i) {
    const SDL_Rect was = i < starsShown_.size() ? starsShown_[i] : SDL_Rect{0, 0, 0, 0};
    const SDL_Rect is = i < starsNow_.size() ? starsNow_[i] : SDL_Rect{0, 0, 0, 0};
    // Same place and same sprite size: nothing there changed.
    if (!Empty(was) && !Empty(is) && was.x == is.x && was.y == is.y) continue;  // not moved
    if (!Empty(was) && !Empty(is) && WorthJoining(was, is)) {
      areas_.push_back(Union(was, is));
      continue;
    }
    if (!Empty(was)) areas_.push_back(was);
    if (!Empty(is)) areas_.push_back(is);
  }
  for (const SDL_Rect& area : areas_) Compose(screen, area, stars, starSprite);
  // The new rectangles become the shown ones. The old vector is reused by the next StarAreas,
  // which clears it.
  starsShown_.swap(starsNow_);
  // Points at a member, which the next call to Draw overwrites.
  return &areas_;
}

}  // namespace plinkadex
