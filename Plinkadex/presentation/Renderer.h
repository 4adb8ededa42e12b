// Draws every screen of the game onto the 8-bit 640 x 480 surface: intro, menus, help and
// credits, and the playfield with its frame, objects and status strip.
#pragma once

#include <SDL.h>

#include <string>

#include "Font.h"
#include "Sprites.h"

namespace plinkadex {

struct Context;
class CParticleSystem;

struct FontSet {
  CFont menu, menuDark, score;
  // Throws std::runtime_error naming the first font that cannot be loaded.
  void Load(const std::string& folder);
};

class Renderer {
 public:
  Renderer(const SpriteSet& sprites, const FontSet& fonts) : sprites_(sprites), fonts_(fonts) {}

  // The frame for the program state (nothing for psExit).
  void Draw(SDL_Surface* screen, Context& context);

  void DrawIntro(SDL_Surface* screen, const Context& context);
  void DrawMenu(SDL_Surface* screen, const Context& context);
  void DrawBackground(SDL_Surface* screen);
  // Walls, gate and rail; advances the animation counter.
  void DrawField(SDL_Surface* screen, Context& context);
  void DrawObjects(SDL_Surface* screen, const Context& context);
  void DrawHud(SDL_Surface* screen, const Context& context);
  void DrawParticles(SDL_Surface* screen, const CParticleSystem& system);

 private:
  void DrawHelp(SDL_Surface* screen);
  void DrawCredits(SDL_Surface* screen);

  const SpriteSet& sprites_;
  const FontSet& fonts_;
};

// Level box label for the level-intro message, e.g. "newbie-1".
std::string LevelLabel(int mapIndex);

}  // namespace plinkadex
