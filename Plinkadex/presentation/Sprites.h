// Sprite pictures: loading with the magenta colour key and drawing in playfield coordinates
// (x 0..480 lands on screen x 80..560).
#pragma once

#include <SDL.h>

#include <array>
#include <string>

#include "Types.h"

namespace plinkadex {

enum class SpriteId {
  Ball, BallFire, WallV, WallH, WallRt, WallRt2, Gray, Blue, Green, Purple, Red, Yellow, White,
  Cracked, Solid, Paddle, PaddleLarge, PaddleSmall, PaddleMagnet, PaddleSmallMagnet,
  PaddleLargeMagnet, Bonus, BonusBall, BonusNormal, BonusPaddleLarge, BonusPaddleSmall, BonusFire,
  BonusMagnet, BonusQuestion, BonusSpeedUp, BonusSpeedDown, BonusLife, BonusReverse,
  BonusPaddleSpeed, Floater, BeamBlue, BeamRed, BeamGreen, BeamerLeft, BeamerRight, Life, Hud,
  EnergyBar, Message, Menu, Background, Mask, Spark, Zapp, FloaterZapp, Fall, Star, Logo, Title,
  CheckOff, CheckOn, Count
};
constexpr int kSpriteCount = static_cast<int>(SpriteId::Count);

// File of each sprite, relative to the working folder, in load order.
const char* SpriteFile(SpriteId id);

// Reads a BMP picture; nullptr (with SDL's error set) when it is missing, damaged or not a
// regular file (a FIFO in its place is refused, not waited on).
SDL_Surface* LoadBmpFile(const std::string& path);
// Loads a BMP and makes exact magenta transparent; nullptr when it cannot be read.
SDL_Surface* LoadSprite(const std::string& path);
// Whole surface with its top-left corner at playfield (x, y).
void DrawSprite(SDL_Surface* screen, SDL_Surface* sprite, int x, int y);
// Part of a surface at screen (x, y).
void BlitScreen(SDL_Surface* screen, SDL_Surface* sprite, int sx, int sy, int w, int h, int x, int y);

class SpriteSet {
 public:
  SpriteSet() { surfaces_.fill(nullptr); }
  ~SpriteSet();
  SpriteSet(const SpriteSet&) = delete;
  SpriteSet& operator=(const SpriteSet&) = delete;
  // Loads every sprite below folder ("" for the working folder). Throws std::runtime_error
  // naming the first file that cannot be loaded.
  void Load(const std::string& folder);
  SDL_Surface* operator[](SpriteId id) const { return surfaces_[static_cast<size_t>(id)]; }

 private:
  std::array<SDL_Surface*, kSpriteCount> surfaces_;
};

SpriteId BrickSprite(TBrickColour colour);  // bcGray..bcCracked
SpriteId BonusIcon(TBrickBonus bonus);       // bbBall..bbPaddleSpeed
SpriteId PaddleSprite(TPaddleSize size);
SpriteId MagnetSprite(TPaddleSize size);
SpriteId BeamSprite(TPaddleSize size);
SpriteId ParticleSpriteId(ParticleSprite sprite);

}  // namespace plinkadex
