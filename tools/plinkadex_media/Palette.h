// The one 256-colour palette every Plinkadex picture shares. The screen copies
// it from "hud.bmp", so every sprite and font is stored against it and blits
// need no colour conversion.
#pragma once
#include <array>
#include <cstdint>

namespace plinkmedia {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

constexpr std::uint8_t kBlack = 0;    // transparent in fonts
constexpr std::uint8_t kMagenta = 1;  // transparent in sprites

using Palette = std::array<Rgb, 256>;

// Built once; the same on every run.
const Palette& game_palette();

// Nearest palette entry to a colour, never the magenta key. Channels 0..1.
std::uint8_t nearest_index(float r, float g, float b);

}  // namespace plinkmedia
