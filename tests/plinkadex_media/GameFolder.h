// Shared helpers for the tests of the Plinkadex game folder.
#pragma once
#include <SDL/SDL.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace plinktest {

inline std::filesystem::path game_dir() { return PLINKMEDIA_GAME_DIR; }

// Every file the game opens, by its own names.
const std::vector<std::string>& sprite_names();  // "ball", "wall_v", ...
const std::vector<std::string>& sound_names();   // "ping", ...
const std::vector<std::string>& level_titles();  // in play order
const std::vector<std::string>& font_names();    // "menu", "menudark", "score"

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Loads a BMP the way the game does.
Surface load_bmp(const std::filesystem::path& path);

std::uint8_t pixel8(SDL_Surface* s, int x, int y);

std::vector<std::uint8_t> read_bytes(const std::filesystem::path& path);

struct Glyph {
  int x = 0, y = 0, w = 0, h = 0;
};
// The game's font reader: marker row 0, non-zero raw pixels mark boundaries.
std::vector<Glyph> font_glyphs(SDL_Surface* font);

}  // namespace plinktest
