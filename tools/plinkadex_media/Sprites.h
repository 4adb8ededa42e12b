// Every sprite of Plinkadex, drawn from shapes and lettering at build time.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "IndexedImage.h"
#include "Typeface.h"

namespace plinkmedia {

struct Fonts {
  const Typeface& sans_bold;
  const Typeface& mono_bold;
};

struct NamedImage {
  std::string path;  // relative to the game folder, e.g. "sprites/ball.bmp"
  IndexedImage image;
};

// In the order the game loads them; "sprites/hud.bmp" carries the palette.
std::vector<NamedImage> make_sprites(const Fonts& fonts);

// Paddle widths (the game's half width is width / 2 + 2).
constexpr int kPaddleWidth = 64, kPaddleLargeWidth = 96, kPaddleSmallWidth = 40;

}  // namespace plinkmedia
