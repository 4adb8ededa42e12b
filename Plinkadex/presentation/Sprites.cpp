/*
 * Loads the game's BMP pictures and places them on the screen. The file table is indexed by
 * SpriteId, and each picture gets the magenta colour key. SpriteSet owns one surface per id and
 * frees them all when destroyed. The small mapping functions turn game values into sprite ids by
 * their offset in the enum. They rely on the enum keeping related pictures in consecutive runs.
 */
#include "Sprites.h"

#include <stdexcept>
#include <vector>

#include "Files.h"

namespace plinkadex {

namespace {
// Entry i is the file of SpriteId i, so this order must follow the enum's order.
const char* const kFiles[kSpriteCount] = {
    "sprites//ball.bmp", "sprites//ball_fire.bmp", "sprites//wall_v.bmp", "sprites//wall_h.bmp",
    "sprites//wall_rt.bmp", "sprites//wall_rt.bmp", "sprites//gray.bmp", "sprites//blue.bmp",
    "sprites//green.bmp", "sprites//purple.bmp", "sprites//red.bmp", "sprites//yellow.bmp",
    "sprites//white.bmp", "sprites//cracked.bmp", "sprites//solid.bmp", "sprites//paddle.bmp",
    "sprites//paddle_large.bmp", "sprites//paddle_small.bmp", "sprites//paddle_magnet.bmp",
    "sprites//paddle_small_magnet.bmp", "sprites//paddle_large_magnet.bmp", "sprites//bonus.bmp",
    "sprites//bonus_ball.bmp", "sprites//bonus_normal.bmp", "sprites//bonus_paddlelarge.bmp",
    "sprites//bonus_paddlesmall.bmp", "sprites//bonus_fire.bmp", "sprites//bonus_magnet.bmp",
    "sprites//bonus_question.bmp", "sprites//bonus_speedup.bmp", "sprites//bonus_speeddown.bmp",
    "sprites//bonus_life.bmp", "sprites//bonus_reverse.bmp", "sprites//bonus_paddlespeed.bmp",
    "sprites//floater.bmp", "sprites//beam_blue.bmp", "sprites//beam_red.bmp",
    "sprites//beam_green.bmp", "sprites//beamer_left.bmp", "sprites//beamer_right.bmp",
    "sprites//life.bmp", "sprites//hud.bmp", "sprites//energy_bar.bmp", "sprites//message.bmp",
    "sprites//menu.bmp", "sprites//background.bmp", "sprites//mask.bmp", "sprites//spark.bmp",
    "sprites//zapp.bmp", "sprites//floater_zapp.bmp", "sprites//fall.bmp", "sprites//star.bmp",
    "sprites//logo.bmp", "sprites//plinkadex.bmp", "sprites//check_off.bmp",
    "sprites//check_on.bmp"};
}  // namespace

const char* SpriteFile(SpriteId id) { return kFiles[static_cast<size_t>(id)]; }

SDL_Surface* LoadBmpFile(const std::string& path) {
  std::vector<unsigned char> bytes;
  std::string error;
  // Files are capped at 64 MiB (64 << 20 bytes). The reason for a read failure is put in SDL's
  // error, so callers report it through SDL_GetError as they do for a bad picture.
  if (!ReadRegularFile(path, 64u << 20, bytes, &error)) {
    SDL_SetError("%s", error.c_str());
    return nullptr;
  }
  // The bytes stay alive until this function returns, after SDL_LoadBMP_RW has read them and
  // closed the stream (its second argument is 1).
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  return rw ? SDL_LoadBMP_RW(rw, 1) : nullptr;
}

SDL_Surface* LoadSprite(const std::string& path) {
  SDL_Surface* surface = LoadBmpFile(path);
  if (!surface) return nullptr;
  // Run-length encoded on first use: keyed blits then skip the transparent runs. Code that
  // reads a sprite's pixels locks it first.
  SDL_SetColorKey(surface, SDL_SRCCOLORKEY | SDL_RLEACCEL, SDL_MapRGB(surface->format, 255, 0, 255));
  return surface;
}

void DrawSprite(SDL_Surface* screen, SDL_Surface* sprite, int x, int y) {
  if (!sprite) return;
  // Playfield x 0 lands on screen x 80; y is not shifted.
  SDL_Rect dst{static_cast<Sint16>(x + 80), static_cast<Sint16>(y), 0, 0};
  SDL_BlitSurface(sprite, nullptr, screen, &dst);
}

// Unlike DrawSprite, no playfield offset is added. The source rectangle picks the part of the
// sprite to copy.
void BlitScreen(SDL_Surface* screen, SDL_Surface* sprite, int sx, int sy, int w, int h, int x, int y) {
  if (!sprite) return;
  SDL_Rect src{static_cast<Sint16>(sx), static_cast<Sint16>(sy), static_cast<Uint16>(w), static_cast<Uint16>(h)};
  SDL_Rect dst{static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
  SDL_BlitSurface(sprite, &src, screen, &dst);
}

SpriteSet::~SpriteSet() {
  // Slots never loaded are null, which SDL_FreeSurface ignores.
  for (SDL_Surface* s : surfaces_) SDL_FreeSurface(s);
}

// Each path is folder followed directly by the file name, so a non-empty folder needs its trailing
// separator.
void SpriteSet::Load(const std::string& folder) {
  for (int i = 0; i < kSpriteCount; ++i) {
    const std::string path = folder + kFiles[i];
    SDL_Surface* s = LoadSprite(path);
    if (!s) throw std::runtime_error("cannot load sprite \"" + path + "\": " + SDL_GetError());
    // The old surface is freed only once its replacement has loaded. If a later file throws, the
    // sprites before it are already replaced and the rest keep their old surfaces.
    SDL_FreeSurface(surfaces_[static_cast<size_t>(i)]);
    surfaces_[static_cast<size_t>(i)] = s;
  }
}

// Offset from bcGray added to SpriteId::Gray. For example, two colours past bcGray gives Green.
SpriteId BrickSprite(TBrickColour colour) {
  return static_cast<SpriteId>(static_cast<int>(SpriteId::Gray) + (colour - bcGray));
}
// Same offset scheme, from bbBall onto BonusBall.
SpriteId BonusIcon(TBrickBonus bonus) {
  return static_cast<SpriteId>(static_cast<int>(SpriteId::BonusBall) + (bonus - bbBall));
}
// Any size other than large or small gets the normal paddle.
SpriteId PaddleSprite(TPaddleSize size) {
  return size == psLarge ? SpriteId::PaddleLarge : size == psSmall ? SpriteId::PaddleSmall : SpriteId::Paddle;
}
SpriteId MagnetSprite(TPaddleSize size) {
  return size == psLarge ? SpriteId::PaddleLargeMagnet
         : size == psSmall ? SpriteId::PaddleSmallMagnet
                           : SpriteId::PaddleMagnet;
}
SpriteId BeamSprite(TPaddleSize size) {
  return size == psLarge ? SpriteId::BeamGreen : size == psSmall ? SpriteId::BeamRed : SpriteId::BeamBlue;
}
SpriteId ParticleSpriteId(ParticleSprite sprite) {
  switch (sprite) {
    case ParticleSprite::Spark: return SpriteId::Spark;
    case ParticleSprite::Zapp: return SpriteId::Zapp;
    case ParticleSprite::FloaterZapp: return SpriteId::FloaterZapp;
    case ParticleSprite::Fall: return SpriteId::Fall;
    case ParticleSprite::Star: return SpriteId::Star;
  }
  // Reached only for a value outside the listed enumerators.
  return SpriteId::Spark;
}

}  // namespace plinkadex
