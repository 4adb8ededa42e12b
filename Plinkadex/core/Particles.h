// Sprite-particle bursts (sparks, zaps, falling trails) and the star field.
#pragma once

#include <memory>
#include <vector>

#include "Types.h"

namespace plinkadex {

class Random;

struct CParticle {
  int x = 0, y = 0, dx = 0, dy = 0;
  int life = 0;  // steps left; -1 never runs out
};

class CParticleSystem {
 public:
  explicit CParticleSystem(ParticleSprite sprite) : sprite_(sprite) {}
  virtual ~CParticleSystem() = default;
  // Moves every particle and ages it; dead ones are dropped. Returns false once the system
  // is empty, so its owner removes it.
  virtual bool Update();
  ParticleSprite sprite() const { return sprite_; }
  // Colour the particles are drawn in (a brick colour); bcNone keeps the sprite's own.
  TBrickColour tint = bcNone;
  // Last to first, which is also the drawing order.
  const std::vector<CParticle>& particles() const { return particles_; }

 protected:
  std::vector<CParticle> particles_;

 private:
  ParticleSprite sprite_;
};

// Eight particles flying apart for 48 steps.
class CSpark : public CParticleSystem {
 public:
  CSpark(int x, int y, ParticleSprite sprite, Random& random);
};

// Six particles rising at 1..3 pixels per step for 48 steps.
class CFall : public CParticleSystem {
 public:
  CFall(int x, int y, ParticleSprite sprite, Random& random);
};

// Up to 64 stars streaming left to right across the 480-pixel field and wrapping around.
class CStars : public CParticleSystem {
 public:
  CStars(ParticleSprite sprite, Random& random);
  bool Update() override;

 private:
  Random& random_;
};

}  // namespace plinkadex
