/*
 * Writes small test media to disk: each sprite as an 8-bit BMP filled with its own palette index,
 * fonts whose glyph edges are marked along the top row, one short WAV per sound, and 513-byte map
 * files. MakeIndexedSurface builds every 8-bit picture on the shared FixturePalette, and
 * SaveSurface writes and frees it, so each writer hands its surface over there and must not touch
 * it afterwards. Direct pixel writes go through SetPixel between SDL_LockSurface and
 * SDL_UnlockSurface.
 */
#include "Fixtures.h"

#include <fstream>

#include "Audio.h"
#include "Sprites.h"

namespace plinkadex::test {

namespace fs = std::filesystem;

// Index 0 is black, 1 magenta and 2 one step off magenta; every other index takes its red channel
// from the index itself, e.g. 10 gives (10, 245, 70), so no two indexes above 2 share a colour.
SDL_Color FixturePalette(int i) {
  if (i == 0) return SDL_Color{0, 0, 0, 0};
  if (i == 1) return SDL_Color{255, 0, 255, 0};
  if (i == 2) return SDL_Color{255, 0, 254, 0};
  return SDL_Color{static_cast<Uint8>(i), static_cast<Uint8>(255 - i), static_cast<Uint8>((i * 7) & 255), 0};
}

// Sprite i is filled with index 10 + i, so each sprite has its own colour.
int FixtureSpriteColour(int spriteIndex) { return 10 + spriteIndex; }
// Glyph widths cycle through 4 to 8 pixels, e.g. code 33 is 4 + 33 % 5 = 7 wide.
int FixtureGlyphWidth(int code) { return 4 + code % 5; }

// The caller owns the returned surface; all 256 palette entries are set before the fill, so the
// fill index shows as that palette colour.
SDL_Surface* MakeIndexedSurface(int w, int h, int fill) {
  SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 8, 0, 0, 0, 0);
  SDL_Color colours[256];
  for (int i = 0; i < 256; ++i) colours[i] = FixturePalette(i);
  SDL_SetColors(s, colours, 0, 256);
  SDL_FillRect(s, nullptr, static_cast<Uint32>(fill));
  return s;
}

// Creates the parent folders first, and frees the surface whether or not the save succeeded, so
// the caller gives it up in every case.
bool SaveSurface(SDL_Surface* s, const fs::path& path) {
  fs::create_directories(path.parent_path());
  const bool ok = SDL_SaveBMP(s, path.string().c_str()) == 0;
  SDL_FreeSurface(s);
  return ok;
}

namespace {

// Writes the low BytesPerPixel bytes of value at (x, y), lowest byte first; x and y must lie
// inside the surface and the surface must be locked.
void SetPixel(SDL_Surface* s, int x, int y, Uint32 value) {
  Uint8* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
  for (int b = 0; b < s->format->BytesPerPixel; ++b) p[b] = static_cast<Uint8>(value >> (8 * b));
}

// Per-sprite size; the rest are 16 x 16.
void SpriteSize(SpriteId id, int& w, int& h) {
  // Sprites not listed keep 16 x 16, which the Ball code in WriteFixtureMedia relies on when it
  // sets pixel (15, 15).
  w = 16;
  h = 16;
  switch (id) {
    case SpriteId::WallV: w = 16; h = 32; break;
    case SpriteId::Gray: case SpriteId::Blue: case SpriteId::Green: case SpriteId::Purple: case SpriteId::Red:
    case SpriteId::Yellow: case SpriteId::White: case SpriteId::Cracked: case SpriteId::Solid: case SpriteId::Mask:
    case SpriteId::Bonus: case SpriteId::BonusBall: case SpriteId::BonusNormal: case SpriteId::BonusPaddleLarge:
    case SpriteId::BonusPaddleSmall: case SpriteId::BonusFire: case SpriteId::BonusMagnet:
    case SpriteId::BonusQuestion: case SpriteId::BonusSpeedUp: case SpriteId::BonusSpeedDown:
    case SpriteId::BonusLife: case SpriteId::BonusReverse: case SpriteId::BonusPaddleSpeed:
      w = 32; h = 16; break;
    case SpriteId::Paddle: case SpriteId::PaddleMagnet: w = 64; h = 16; break;
    case SpriteId::PaddleLarge: case SpriteId::PaddleLargeMagnet: w = 96; h = 16; break;
    case SpriteId::PaddleSmall: case SpriteId::PaddleSmallMagnet: w = 40; h = 16; break;
    case SpriteId::Floater: w = 32; h = 32; break;
    case SpriteId::BeamBlue: case SpriteId::BeamRed: case SpriteId::BeamGreen: w = 24; h = 8; break;
    case SpriteId::BeamerLeft: case SpriteId::BeamerRight: w = 8; h = 16; break;
    case SpriteId::Life: w = 8; h = 12; break;
    case SpriteId::Hud: w = 480; h = 48; break;
    case SpriteId::EnergyBar: w = 4; h = 10; break;
    case SpriteId::Message: case SpriteId::Menu: w = 60; h = 60; break;
    case SpriteId::Background: w = 480; h = 240; break;
    case SpriteId::Spark: case SpriteId::Zapp: case SpriteId::FloaterZapp: case SpriteId::Fall: w = 4; h = 4; break;
    case SpriteId::Star: w = 2; h = 2; break;
    case SpriteId::Logo: w = 100; h = 40; break;
    case SpriteId::Title: w = 400; h = 80; break;
    default: break;
  }
}

void WriteWav(const fs::path& path) {
  // A mono 16-bit PCM file at 22050 Hz (byte rate 44100 = 22050 x 2, block size 2) holding 441
  // samples, i.e. 20 ms, of a sawtooth that climbs by 400 per sample up to 19600 and restarts
  // every 50 samples.
  const uint32_t samples = 441;
  std::string data;
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) data += static_cast<char>((v >> (8 * i)) & 0xff);
  };
  auto u16 = [&](uint32_t v) {
    data += static_cast<char>(v & 0xff);
    data += static_cast<char>((v >> 8) & 0xff);
  };
  data += "RIFF";
  // The RIFF size counts everything after this field: 36 bytes of format header plus 882 bytes of
  // samples.
  u32(36 + samples * 2);
  data += "WAVEfmt ";
  u32(16);
  u16(1);
  u16(1);
  u32(22050);
  u32(44100);
  u16(2);
  u16(16);
  data += "data";
  u32(samples * 2);
  for (uint32_t i = 0; i < samples; ++i) u16((i % 50) * 400);
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << data;
}

}  // namespace

void WriteFont(const fs::path& path, const std::vector<int>& widths, int height, int colour, int bitsPerPixel) {
  int total = 0;
  for (int w : widths) total += w;
  // An empty width list still gives a surface one pixel wide.
  total = total > 0 ? total : 1;
  SDL_Surface* s = nullptr;
  if (bitsPerPixel == 8) {
    s = MakeIndexedSurface(total, height, 0);
  } else {
    s = SDL_CreateRGBSurface(SDL_SWSURFACE, total, height, bitsPerPixel, 0xff0000, 0x00ff00, 0x0000ff, 0);
    SDL_FillRect(s, nullptr, 0);
  }
  // In 8-bit mode colour is a palette index; other depths ignore it and ink a fixed RGB colour.
  const Uint32 ink = bitsPerPixel == 8 ? static_cast<Uint32>(colour) : SDL_MapRGB(s->format, 200, 100, 50);
  SDL_LockSurface(s);
  // The first glyph spans 0..its marker; later ones start at the previous marker.
  int marker = -1;
  // For widths {4, 5}: glyph 0 puts its marker at x 3 and inks x 1..2; glyph 1 moves the marker to
  // 8, starts at 3 and inks x 4..7, so each marker sits on a glyph's last column and the last one
  // on column 8 of the 9-wide picture.
  for (size_t g = 0; g < widths.size(); ++g) {
    marker += widths[g];
    if (g == 0) marker = widths[0] - 1;
    // Row 0 holds only the markers, in a colour apart from the ink, because the ink starts at row
    // 1.
    SetPixel(s, marker, 0, bitsPerPixel == 8 ? 3u : SDL_MapRGB(s->format, 1, 2, 3));
    const int start = g == 0 ? 0 : marker - widths[g];
    for (int x = start + 1; x < marker; ++x) {
      for (int y = 1; y < height; ++y) SetPixel(s, x, y, ink);
    }
  }
  SDL_UnlockSurface(s);
  SaveSurface(s, path);
}

void WriteFixtureMedia(const fs::path& dir) {
  for (int i = 0; i < kSpriteCount; ++i) {
    const SpriteId id = static_cast<SpriteId>(i);
    int w = 0, h = 0;
    SpriteSize(id, w, h);
    SDL_Surface* s = MakeIndexedSurface(w, h, FixtureSpriteColour(i));
    // Message and Menu get a 3 x 3 grid of 20 x 20 tiles, each its own index (100..108 or
    // 120..128), so every tile of the 60 x 60 picture can be told apart.
    if (id == SpriteId::Message || id == SpriteId::Menu) {
      for (int t = 0; t < 9; ++t) {
        SDL_Rect r{static_cast<Sint16>(20 * (t % 3)), static_cast<Sint16>(20 * (t / 3)), 20, 20};
        SDL_FillRect(s, &r, static_cast<Uint32>((id == SpriteId::Message ? 100 : 120) + t));
      }
    }
    // Beams alternate column by column between their fill index and that index plus 100.
    if (id == SpriteId::BeamBlue || id == SpriteId::BeamRed || id == SpriteId::BeamGreen) {
      SDL_LockSurface(s);
      for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) SetPixel(s, x, y, static_cast<Uint32>(FixtureSpriteColour(i) + (x % 2) * 100));
      }
      SDL_UnlockSurface(s);
    }
    if (id == SpriteId::Ball) {  // transparent corners, one nearly-magenta pixel that is drawn
      SDL_LockSurface(s);
      SetPixel(s, 0, 0, 1);
      SetPixel(s, 15, 15, 1);
      SetPixel(s, 1, 0, 2);
      SDL_UnlockSurface(s);
    }
    SaveSurface(s, dir / SpriteFile(id));
  }
  std::vector<int> widths;
  // One glyph for each printable code from 33 to 126, 94 in all; the three fonts differ only in
  // their ink index.
  for (int code = 33; code <= 126; ++code) widths.push_back(FixtureGlyphWidth(code));
  WriteFont(dir / "fonts//menu.fnt", widths, kFixtureFontHeight, 200);
  WriteFont(dir / "fonts//menudark.fnt", widths, kFixtureFontHeight, 201);
  WriteFont(dir / "fonts//score.fnt", widths, kFixtureFontHeight, 202);
  // One WAV for each Sound value below Sound::Count, at the name SoundFile gives it.
  for (int i = 0; i < static_cast<int>(Sound::Count); ++i) WriteWav(dir / SoundFile(static_cast<Sound>(i)));
}

void WriteMap(const fs::path& path, const std::vector<std::pair<int, std::vector<int>>>& cells) {
  // Every byte that cells does not name stays zero, the 9-byte header included; 513 bytes are that
  // header plus two bytes for each of 252 cells.
  std::vector<unsigned char> bytes(513, 0);
  // Each value needs at least two numbers, colour first and bonus second, and only their low bytes
  // are kept.
  for (const auto& [cell, value] : cells) {
    bytes[static_cast<size_t>(9 + 2 * cell)] = static_cast<unsigned char>(value[0]);
    bytes[static_cast<size_t>(10 + 2 * cell)] = static_cast<unsigned char>(value[1]);
  }
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), 513);
}

void WriteWalledMap(const fs::path& path) {
  std::vector<std::pair<int, std::vector<int>>> cells;
  for (int row = 0; row < 3; ++row) {
    // Cells go in row by row, so entry 4 is row 1 column 1, cell 15, the middle of the 3 x 3
    // block, which the next line overwrites.
    for (int column = 0; column < 3; ++column) cells.push_back({14 * row + column, {1, 0}});
  }
  cells[4] = {14 + 1, {3, 0}};  // breakable, walled in, no bonus
  WriteMap(path, cells);
}

}  // namespace plinkadex::test
