/*
 * Shared fixtures for the game-folder tests: fixed name lists for every sprite, sound, level and
 * font, and small readers for BMP files, raw bytes and bitmap-font glyph strips. Each name list is
 * a function-local static built on its first call and returned by reference. Loaded pictures come
 * back as Surface, whose deleter frees them. pixel8 and font_glyphs read the pixel buffer
 * directly: pixel8 treats it as one byte per pixel, and font_glyphs treats row 0 as the marker
 * row.
 */
#include "GameFolder.h"

#include <fstream>
#include <iterator>

namespace plinktest {

const std::vector<std::string>& sprite_names() {
  static const std::vector<std::string> names = {
      "ball", "ball_fire", "wall_v", "wall_h", "wall_rt", "gray", "blue", "green", "purple", "red", "yellow",
      "white", "cracked", "solid", "paddle", "paddle_large", "paddle_small", "paddle_magnet",
      "paddle_small_magnet", "paddle_large_magnet", "bonus", "bonus_ball", "bonus_normal", "bonus_paddlelarge",
      "bonus_paddlesmall", "bonus_fire", "bonus_magnet", "bonus_question", "bonus_speedup", "bonus_speeddown",
      "bonus_life", "bonus_reverse", "bonus_paddlespeed", "floater", "beam_blue", "beam_red", "beam_green",
      "beamer_left", "beamer_right", "life", "hud", "energy_bar", "message", "menu", "background", "mask", "spark",
      "zapp", "floater_zapp", "fall", "star", "logo", "plinkadex", "check_off", "check_on"};
  return names;
}

const std::vector<std::string>& sound_names() {
  static const std::vector<std::string> names = {
      "ping", "pong", "solid", "brick_explosion", "bonus_launch", "bonus_pickup", "ball_lost", "floater_enter",
      "floater_zapp", "extra_ball", "extra_life", "fireball", "large_paddle", "small_paddle", "magnet", "speed_up",
      "speed_down", "reverse", "game_over", "game_done", "menu_step", "menu_select"};
  return names;
}

const std::vector<std::string>& level_titles() {
  static const std::vector<std::string> titles = {
      "go easy on me", "dutchie land", "oh deer", "arrr matey", "core dump", "have a heart", "dilbert",
      "bad to the bone", "diamond", "blue screen of death", "i sea turtle", "full of air",
      "it was a purple elephant i tell ya", "it's a kind of magic", "balls balls and balls",
      "open wide and say AAAH", "beware of the penguin", "sideways", "Simple Directmedia Layer", "milk and sugar",
      "rattle and snake", "oh christmas tree", "rainy day", "what you pointing at", "something fishy",
      "watch your fingers", "heavy traffic", "space invaders", "sponge bob", "triangular", "stop bugging me",
      "tutti fruity", "wakka wakka wakka", "that russian game", "quibbet is cool", "watch the birdy",
      "take your time", "won't let the sun go down on me", "x factor", "psychedelic earthworm"};
  return titles;
}

const std::vector<std::string>& font_names() {
  static const std::vector<std::string> names = {"menu", "menudark", "score"};
  return names;
}

Surface load_bmp(const std::filesystem::path& path) {
  // The 1 tells SDL to close the stream after loading. A load failure yields an empty Surface, and
  // SDL_GetError says why.
  return Surface(SDL_LoadBMP_RW(SDL_RWFromFile(path.c_str(), "rb"), 1));
}

std::uint8_t pixel8(SDL_Surface* s, int x, int y) {
  // Rows are stepped by pitch, not width, because rows may be padded. One byte is read per pixel
  // with no bounds check, so this is right only for 8-bit surfaces and in-range coordinates.
  return static_cast<const std::uint8_t*>(s->pixels)[y * s->pitch + x];
}

std::vector<std::uint8_t> read_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // The whole file is read in binary mode; a file that cannot be opened gives an empty vector.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<Glyph> font_glyphs(SDL_Surface* font) {
  // There is one slot for each code from 33 to 126. A slot keeps w 0 if the marker row runs out
  // before its code is reached.
  std::vector<Glyph> glyphs(94);
  SDL_LockSurface(font);
  const int bpp = font->format->BytesPerPixel;
  int start = 0, width = 0, code = 33;
  for (int c = 0; c < font->w && code <= 126; ++c) {
    const auto* p = static_cast<const std::uint8_t*>(font->pixels) + c * bpp;
    std::uint32_t raw = 0;
    // The pixel's bytes are assembled low byte first at any depth, and any non-zero value counts
    // as a boundary marker.
    for (int b = 0; b < bpp; ++b) raw |= static_cast<std::uint32_t>(p[b]) << (8 * b);
    ++width;
    if (raw != 0) {
      // Markers at columns 5 and 12 give '!' at x 0 with w 6 (columns 0..5) and '"' at x 5 with w
      // 7 (columns 5..11). Only the first pair shares a column. y 1 and h - 1 leave out the marker
      // row.
      glyphs[static_cast<std::size_t>(code - 33)] = {start, 1, width, font->h - 1};
      start = c;
      width = 0;
      ++code;
    }
  }
  SDL_UnlockSurface(font);
  return glyphs;
}

}  // namespace plinktest
