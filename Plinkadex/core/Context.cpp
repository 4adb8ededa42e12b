#include "Context.h"

#include "Maps.h"

namespace plinkadex {

Context::Context(IHost& host_) : host(host_), levelList(BuildLevelList()) {}

void Context::PlaySound(Sound sound) {
  if (Option(optSound)) host.PlaySound(sound);
}

void SpawnSpark(Context& c, int x, int y, TBrickColour shardColour) {
  c.PlaySound(Sound::BrickExplosion);
  c.effects.push_back(std::make_unique<CSpark>(x, y, ParticleSprite::Spark, *c.random));
  c.effects.back()->tint = shardColour;
}

void SpawnBallZapp(Context& c, int x, int y) {
  c.PlaySound(Sound::BallLost);
  c.effects.push_back(std::make_unique<CSpark>(x, y, ParticleSprite::Zapp, *c.random));
}

void SpawnFloaterZapp(Context& c, int x, int y) {
  c.PlaySound(Sound::FloaterZapp);
  c.effects.push_back(std::make_unique<CSpark>(x, y, ParticleSprite::FloaterZapp, *c.random));
}

}  // namespace plinkadex
