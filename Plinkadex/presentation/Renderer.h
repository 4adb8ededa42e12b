// Draws every screen of the game onto the 8-bit 640 x 480 surface: intro, menus, help and
// credits, and the playfield with its frame, objects and status strip.
#pragma once

#include <SDL.h>

#include <array>
#include <string>
#include <vector>

#include "Font.h"
#include "HighScores.h"
#include "MenuLayers.h"
#include "Options.h"
#include "Sprites.h"

namespace plinkadex {

struct Context;
class CParticleSystem;
class HighScoreTable;

struct FontSet {
  CFont menu, menuDark, score;
  // Throws std::runtime_error naming the first font that cannot be loaded.
  void Load(const std::string& folder);
};

class Renderer {
 public:
  Renderer(const SpriteSet& sprites, const FontSet& fonts) : sprites_(sprites), fonts_(fonts) {}
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // The frame for the program state (nothing for psExit).
  void Draw(SDL_Surface* screen, Context& context);
  // The same frame, drawn where it can be only where it changed since the last one drawn
  // on this screen by this call: returns those areas (the menu while only its stars move),
  // or nullptr when any part of the screen may have changed.
  const std::vector<SDL_Rect>* DrawChanges(SDL_Surface* screen, Context& context);
  // The screen was reopened: the next frame is drawn whole.
  void ScreenReopened();

  void DrawIntro(SDL_Surface* screen, const Context& context);
  void DrawMenu(SDL_Surface* screen, const Context& context);
  void DrawBackground(SDL_Surface* screen);
  // Walls, gate and rail; advances the animation counter.
  void DrawField(SDL_Surface* screen, Context& context);
  void DrawObjects(SDL_Surface* screen, const Context& context);
  void DrawHud(SDL_Surface* screen, const Context& context);
  void DrawParticles(SDL_Surface* screen, const CParticleSystem& system);
  // The playfield darkened, with "paused" in a box.
  void DrawPaused(SDL_Surface* screen);
  // The ten best games in a box whose top is at playfield row `row` (20-pixel grid);
  // highlight: a row drawn on a bar, -1 for none.
  void DrawScoreTable(SDL_Surface* screen, const HighScoreTable& table, int highlight, int row,
                      const std::string& heading, const std::string& footer);

 private:
  // Everything the menu shows apart from its stars; the still part is drawn from this
  // alone, so a frame whose look is unchanged differs only where the stars moved.
  struct MenuLook {
    TMenuState state = msMain;
    int cursor = 0;
    int resumeState = 1;
    std::array<bool, kOptionCount> options{};
    int mouseSpeed = 0;
    Controls controls;
    int bindingAction = -1;
    HighScoreTable highScores;  // the high-score page only
    std::string notice;
    std::string playedMaps;  // the new-game page's choice of maps
    int players = 1;         // and of players
    bool operator==(const MenuLook&) const = default;
  };
  static MenuLook LookOf(const Context& context);
  // Title, highlight, texts and check boxes: the menu without its stars.
  void DrawMenuStill(SDL_Surface* screen, const MenuLook& look);

  void DrawHelp(SDL_Surface* screen);
  // The map editor: its field, palette, names, status and keys.
  void DrawEditor(SDL_Surface* screen, const Context& context);
  void Outline(SDL_Surface* screen, int x, int y, int w, int h, Uint8 colour);
  // The notice line of the context, if any, on black across the top of the playfield.
  void DrawNotice(SDL_Surface* screen, const std::string& notice);
  void DrawCredits(SDL_Surface* screen);
  void DrawGameOverTable(SDL_Surface* screen, const Context& context);
  // Palette index nearest to a colour in the screen's palette (that of the status strip).
  Uint8 NearestColour(int r, int g, int b) const;
  // The spark picture in a brick's colour, made once per colour; the plain one when the
  // pictures are not 8-bit.
  SDL_Surface* ShardSprite(TBrickColour colour);

  const SpriteSet& sprites_;
  const FontSet& fonts_;
  std::array<SDL_Surface*, 9> shards_{};  // by brick colour
  std::array<Uint8, 256> dim_{};
  bool dimReady_ = false;
  MenuLayers menuLayers_;
  MenuLook menuLook_;
  bool menuLookKnown_ = false;
};

// Level box label for the level-intro message, e.g. "newbie-1".
std::string LevelLabel(int mapIndex);

}  // namespace plinkadex
