/*
 * Holds the program-wide palette result and packs and splits colours in r + g*256 + b*65536 form.
 * A PalettePicker turns the RGBA pixel under the pointer into its swatch, and take copies the
 * swatch into palette_colour.
 */
#include "PalettePicker.h"

namespace blix {

std::int32_t palette_colour = kPaletteCancelled;

std::int32_t Pack_Palette_Colour(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    return std::int32_t(r) + std::int32_t(g) * 256 + std::int32_t(b) * 65536;
}

void Split_Palette_Colour(std::int32_t colour, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b)
{
    // Clamping first keeps the -1 of a cancel from spreading set bits into the channels.
    if (colour < 1)
        colour = 0;
    r = std::uint8_t(colour & 255);
    g = std::uint8_t((colour / 256) & 255);
    b = std::uint8_t((colour / 65536) & 255);
}

void PalettePicker::load(const std::string& screens_folder)
{
    auto picture = assets::load_image(screens_folder + "Paleta.bmp");
    if (picture)
        picture_ = std::move(picture).value();
    else
        picture_ = {};
}

void PalettePicker::hover(int x, int y)
{
    if (x < 0 || y < 0 || x >= picture_.width || y >= picture_.height)
        return;
    // Example: pixel (3, 2) of a 10-wide picture starts at byte (2*10 + 3)*4 = 92.
    const std::size_t at = (std::size_t(y) * std::size_t(picture_.width) + std::size_t(x)) * 4;
    if (at + 2 >= picture_.pixels.size())
        return;
    swatch_ = Pack_Palette_Colour(picture_.pixels[at], picture_.pixels[at + 1], picture_.pixels[at + 2]);
}

void PalettePicker::take()
{
    palette_colour = swatch_;
}

void PalettePicker::cancel()
{
    palette_colour = kPaletteCancelled;
}

} // namespace blix
