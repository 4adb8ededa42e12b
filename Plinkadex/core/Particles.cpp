/*
 * Moves and ages sprite particles. Bursts die after 48 steps and report empty so they can be
 * dropped, while the star field keeps up to 64 everlasting stars wrapping across the screen.
 */
#include "Particles.h"

#include "Random.h"

namespace plinkadex {

bool CParticleSystem::Update() {
  // Goes back to front, so erasing one particle does not skip the next. A life of -1 never counts
  // down.
  for (size_t i = particles_.size(); i-- > 0;) {
    CParticle& p = particles_[i];
    p.x += p.dx;
    p.y += p.dy;
    if (p.life > 0) {
      --p.life;
      if (p.life == 0) particles_.erase(particles_.begin() + static_cast<long>(i));
    }
  }
  return !particles_.empty();
}

CSpark::CSpark(int x, int y, ParticleSprite sprite, Random& random) : CParticleSystem(sprite) {
  for (int i = 0; i < 8; ++i) {
    CParticle p{x, y, 0, 0, 48};
    p.dx = RandomNonZero(random, 3);
    p.dy = RandomNonZero(random, 3);
    particles_.push_back(p);
  }
}

CFall::CFall(int x, int y, ParticleSprite sprite, Random& random) : CParticleSystem(sprite) {
  for (int i = 0; i < 6; ++i) particles_.push_back({x, y, 0, -(random.Next(3) + 1), 48});
}

CStars::CStars(ParticleSprite sprite, Random& random) : CParticleSystem(sprite), random_(random) {
  // One star is added per step, so 256 steps fill the field with 64 stars that are already spread
  // out.
  for (int i = 0; i < 256; ++i) Update();
}

bool CStars::Update() {
  if (particles_.size() < 64) particles_.push_back({0, random_.Next(480), random_.Next(8) + 1, 0, -1});
  CParticleSystem::Update();
  for (CParticle& p : particles_) {
    if (p.x > 480) p.x = 0;
  }
  return true;
}

}  // namespace plinkadex
