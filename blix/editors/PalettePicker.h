// Paleta: the colour picker the light editor shows modally. It holds the
// palette picture; hovering a pixel shows its colour in the swatch, a click
// takes the swatch's colour, Cancel takes nothing.
//
// Colours are packed as the window toolkit of the original packs them:
// r + g * 256 + b * 65536 (0x00BBGGRR); -1 means cancelled.
#pragma once

#include "Image.h"

#include <cstdint>
#include <string>

namespace blix {

constexpr std::int32_t kPaletteCancelled = -1;

// The result of the last palette window (program-wide; kept as it was when
// the window is closed by its frame).
extern std::int32_t palette_colour;

std::int32_t Pack_Palette_Colour(std::uint8_t r, std::uint8_t g, std::uint8_t b);
// Splits a picked colour: values below 1 give black.
void Split_Palette_Colour(std::int32_t colour, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b);

class PalettePicker {
public:
    // Loads "Paleta.bmp" from `screens_folder`; a missing or unreadable
    // picture leaves the palette empty (hovering and clicking then take
    // the swatch's colour as it is).
    void load(const std::string& screens_folder);
    void set_picture(assets::RgbaImage picture) { picture_ = std::move(picture); }
    const assets::RgbaImage& picture() const { return picture_; }

    // Pointer over picture pixel (x, y): the swatch takes that pixel's
    // colour. Outside the picture nothing changes.
    void hover(int x, int y);
    // A click on the picture: palette_colour = the swatch's colour.
    void take();
    // "Cancel": palette_colour = -1.
    void cancel();

    // The swatch starts white, as an unpainted box.
    std::int32_t swatch() const { return swatch_; }

private:
    assets::RgbaImage picture_;
    std::int32_t swatch_ = 0xFFFFFF;
};

} // namespace blix
