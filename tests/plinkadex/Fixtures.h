// Small media written by the tests themselves: every sprite as an 8-bit BMP sharing one
// palette, the three fonts, short sounds and maps.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <string>
#include <vector>

namespace plinkadex::test {

// Palette of every fixture picture: 0 black, 1 magenta (transparent), 2 nearly magenta,
// others distinct colours.
SDL_Color FixturePalette(int index);

// Colour index a fixture sprite is filled with (by its position in the load order).
int FixtureSpriteColour(int spriteIndex);
// Width of the fixture glyph for a character code.
int FixtureGlyphWidth(int code);
constexpr int kFixtureFontHeight = 12;

// An 8-bit surface with the fixture palette, filled with one index.
SDL_Surface* MakeIndexedSurface(int w, int h, int fill);
bool SaveSurface(SDL_Surface* s, const std::filesystem::path& path);

// A font picture with the given glyph widths (first for '!'), glyph pixels in colour.
void WriteFont(const std::filesystem::path& path, const std::vector<int>& widths, int height, int colour,
               int bitsPerPixel = 8);
// sprites/, fonts/ and sounds/ below dir (no music).
void WriteFixtureMedia(const std::filesystem::path& dir);
// A 513-byte map; cells[i] = {colour, bonus} for i = 14 * row + column, the rest empty.
void WriteMap(const std::filesystem::path& path, const std::vector<std::pair<int, std::vector<int>>>& cells);
// A map whose only breakable brick sits walled in by solid ones, so play never scores.
void WriteWalledMap(const std::filesystem::path& path);

}  // namespace plinkadex::test
