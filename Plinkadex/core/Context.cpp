/*
 * Builds the Context and turns game events into sound and effects. Sounds are played only when the
 * sound option is on. Tell reports a message to the host and shows a shortened copy for
 * kNoticeSteps ticks. The spawn helpers append particle systems to the effects list.
 */
#include "Context.h"

#include "Maps.h"

namespace plinkadex {

Context::Context(IHost& host_) : host(host_), levelList(BuildLevelList()) {}

void Context::PlaySound(Sound sound) {
  if (Option(optSound)) host.PlaySound(sound);
}

void Context::Tell(const std::string& message) {
  host.Report(message);
  // On screen the folders of a quoted path are left out: the line stays short.
  std::string line = message;
  // Example: saving "a/b/c" failed becomes saving "c" failed; the last slash must lie between the
  // first two quotes.
  const size_t open = line.find('"'), close = open == std::string::npos ? open : line.find('"', open + 1);
  if (close != std::string::npos) {
    const size_t slash = line.rfind('/', close);
    if (slash != std::string::npos && slash > open) line.erase(open + 1, slash - open);
  }
  notice = line;
  // The notice disappears once tick passes noticeUntil, 240 steps after the message.
  noticeUntil = tick + kNoticeSteps;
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
