/*
 * Draws each program state on the screen: intro, menu, game with its HUD, pause, game-over and
 * notice overlays, and the map editor. Draw dispatches on programState and tells menuLayers_ the
 * screen no longer shows a menu frame. DrawChanges is the menu path: it snapshots the look with
 * LookOf, flags the still part when that look changes, and lets MenuLayers redraw only what the
 * stars touched. DrawText, DrawBox and the DrawSprite calls here take playfield coordinates, while
 * BlitScreen, FillZero, Outline and SDL_FillRect take screen coordinates. Colours are palette
 * indices picked by NearestColour; shard sprites and the dim table are built on first use and
 * kept.
 */
#include "Renderer.h"

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "Context.h"
#include "EditorScreen.h"
#include "HighScores.h"
#include "Maps.h"
#include "Menu.h"

namespace plinkadex {

// The folder is joined to each file name as is. The first font that fails throws with SDL's
// message; fonts loaded before it stay loaded.
void FontSet::Load(const std::string& folder) {
  const struct {
    CFont* font;
    const char* file;
  } kFonts[] = {{&menu, "fonts//menu.fnt"}, {&menuDark, "fonts//menudark.fnt"}, {&score, "fonts//score.fnt"}};
  for (const auto& f : kFonts) {
    const std::string path = folder + f.file;
    if (!LoadFont(path, *f.font)) throw std::runtime_error("cannot load font \"" + path + "\": " + SDL_GetError());
  }
}

std::string LevelLabel(int mapIndex) {
  return DifficultyName(mapIndex) + "-" + std::to_string(LevelNumber(mapIndex));
}

namespace {
// Colour 0 over a rectangle (clipped to the surface's clip rectangle). An 8-bit surface is
// filled row by row with memset, several times quicker than SDL's byte loop.
void FillZero(SDL_Surface* screen, SDL_Rect area) {
  SDL_Rect clip;
  SDL_GetClipRect(screen, &clip);
  const int x0 = std::max<int>(area.x, clip.x), y0 = std::max<int>(area.y, clip.y);
  const int x1 = std::min<int>(area.x + area.w, clip.x + clip.w), y1 = std::min<int>(area.y + area.h, clip.y + clip.h);
  if (x1 <= x0 || y1 <= y0) return;
  // Without one byte per pixel, or when the surface needs locking, the raw pixels are not written;
  // SDL fills the clipped rectangle instead.
  if (screen->format->BytesPerPixel != 1 || SDL_MUSTLOCK(screen)) {
    SDL_Rect r{static_cast<Sint16>(x0), static_cast<Sint16>(y0), static_cast<Uint16>(x1 - x0), static_cast<Uint16>(y1 - y0)};
    SDL_FillRect(screen, &r, 0);
    return;
  }
  // One byte per pixel, so x0 is also the byte offset into each row.
  for (int y = y0; y < y1; ++y) std::memset(static_cast<Uint8*>(screen->pixels) + y * screen->pitch + x0, 0, static_cast<size_t>(x1 - x0));
}

void FillBlack(SDL_Surface* screen) { FillZero(screen, SDL_Rect{0, 0, static_cast<Uint16>(screen->w), static_cast<Uint16>(screen->h)}); }

// Between the last two steps' positions, by the share of a step that has passed since.
int Between(float from, float to, float fraction) {
  // Truncates toward zero: from 100 to 110 at fraction 0.35 gives 103.5, drawn at 103.
  return static_cast<int>(std::trunc(from + (to - from) * fraction));
}

// Centred on the 480-pixel playfield.
int Centred(const CFont& font, const std::string& text) { return (480 - TextWidth(font, text)) / 2; }
}  // namespace

Renderer::~Renderer() {
  for (SDL_Surface* s : shards_) SDL_FreeSurface(s);
}

// Searches the HUD sprite's palette with a squared distance weighted 3:4:2 for red, green and
// blue. The first of equally near colours wins, and 0 is returned without a palette. For the
// target (40,60,150), the entry (40,60,140) scores 2*10*10 = 200.
Uint8 Renderer::NearestColour(int r, int g, int b) const {
  SDL_Surface* hud = sprites_[SpriteId::Hud];
  if (!hud || !hud->format->palette) return 0;
  const SDL_Palette* p = hud->format->palette;
  int best = 0;
  long bestDistance = -1;
  for (int i = 0; i < p->ncolors && i < 256; ++i) {
    const SDL_Color& c = p->colors[i];
    const long dr = c.r - r, dg = c.g - g, db = c.b - b;
    const long d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
    if (bestDistance < 0 || d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return static_cast<Uint8>(best);
}

SDL_Surface* Renderer::ShardSprite(TBrickColour colour) {
  SDL_Surface* spark = sprites_[SpriteId::Spark];
  // Colours outside the brick range, or a missing spark, use the spark itself. Each valid colour's
  // shard is built once and cached in shards_.
  if (colour <= bcNone || colour > bcCracked || !spark) return spark;
  SDL_Surface*& shard = shards_[static_cast<size_t>(colour)];
  if (shard) return shard;
  SDL_Surface* brick = sprites_[BrickSprite(colour)];
  if (!brick || brick->format->BitsPerPixel != 8 || spark->format->BitsPerPixel != 8 || !brick->format->palette ||
      !spark->format->palette) {
    return spark;
  }
  // The brick's own colour: the average of its pictured (non-magenta) pixels, brightened.
  long sum[3] = {0, 0, 0}, count = 0;
  const SDL_Color* bp = brick->format->palette->colors;
  if (SDL_LockSurface(brick) != 0) return spark;  // sprites are run-length encoded
  for (int y = 0; y < brick->h; ++y) {
    for (int x = 0; x < brick->w; ++x) {
      const SDL_Color& c = bp[static_cast<Uint8*>(brick->pixels)[y * brick->pitch + x]];
      // Magenta is the sprites' transparent colour, so it is left out of the average.
      if (c.r == 255 && c.g == 0 && c.b == 255) continue;
      sum[0] += c.r;
      sum[1] += c.g;
      sum[2] += c.b;
      ++count;
    }
  }
  SDL_UnlockSurface(brick);
  if (count == 0) return spark;
  int base[3];
  // Starting at 1 keeps the later division by top from dividing by zero for an all-black brick.
  int top = 1;
  for (int k = 0; k < 3; ++k) {
    base[k] = static_cast<int>(sum[k] / count);
    if (base[k] > top) top = base[k];
  }
  // A copy of the spark in its own format, remapped in place below.
  shard = SDL_ConvertSurface(spark, spark->format, SDL_SWSURFACE);
  if (!shard) return spark;
  SDL_SetColorKey(shard, 0, 0);  // a plain copy to remap; keyed again below
  // Each pixel keeps its brightness and takes the brick's hue; magenta stays the key.
  const SDL_Color* sp = spark->format->palette->colors;
  std::array<int, 256> remap;
  remap.fill(-1);
  for (int y = 0; y < shard->h; ++y) {
    for (int x = 0; x < shard->w; ++x) {
      Uint8& px = static_cast<Uint8*>(shard->pixels)[y * shard->pitch + x];
      // Each palette index is converted once and cached in remap; later pixels of that index just
      // look it up.
      if (remap[px] < 0) {
        const SDL_Color& c = sp[px];
        if (c.r == 255 && c.g == 0 && c.b == 255) {
          remap[px] = px;
        } else {
          const int light = (c.r * 3 + c.g * 4 + c.b * 2) / 9;
          int rgb[3];
          // The brick's hue, scaled so its largest channel reaches 255, times the pixel's
          // brightness, plus a quarter of the brightness. For base (200,100,50), top 200 and light
          // 180: red is 255*180/255+45 = 225, green 127*180/255+45 = 134, blue 63*180/255+45 = 89.
          for (int k = 0; k < 3; ++k) rgb[k] = std::min(255, base[k] * 255 / top * light / 255 + light / 4);
          remap[px] = NearestColour(rgb[0], rgb[1], rgb[2]);
        }
      }
      px = static_cast<Uint8>(remap[px]);
    }
  }
  // Magenta pixels kept their index, so the restored key still makes them transparent.
  SDL_SetColorKey(shard, SDL_SRCCOLORKEY, SDL_MapRGB(shard->format, 255, 0, 255));
  return shard;
}

void Renderer::DrawPaused(SDL_Surface* screen) {
  // Built once: each palette entry at two fifths of its brightness, mapped to the nearest colour.
  // Indices past the palette map to the colour nearest black.
  if (!dimReady_) {
    SDL_Surface* hud = sprites_[SpriteId::Hud];
    for (int i = 0; i < 256; ++i) {
      const SDL_Color c = (hud && hud->format->palette && i < hud->format->palette->ncolors)
                              ? hud->format->palette->colors[i]
                              : SDL_Color{0, 0, 0, 0};
      dim_[static_cast<size_t>(i)] = NearestColour(c.r * 2 / 5, c.g * 2 / 5, c.b * 2 / 5);
    }
    dimReady_ = true;
  }
  // Dims the playfield, screen x 80 to 559 and y 0 to 479, in place. It is skipped when the screen
  // is not 8-bit or cannot be locked.
  if (screen->format->BitsPerPixel == 8 && SDL_LockSurface(screen) == 0) {
    for (int y = 0; y < 480 && y < screen->h; ++y) {
      Uint8* row = static_cast<Uint8*>(screen->pixels) + y * screen->pitch;
      for (int x = 80; x < 560 && x < screen->w; ++x) row[x] = dim_[row[x]];
    }
    SDL_UnlockSurface(screen);
  }
  // The box and texts come after the dimming, so they stay at full brightness.
  DrawBox(screen, sprites_[SpriteId::Message], 8, 14, 3, 8);
  DrawText(screen, fonts_.menu, Centred(fonts_.menu, "paused"), 299, "paused");
  DrawText(screen, fonts_.score, Centred(fonts_.score, "press any key"), 350, "press any key");
}

void Renderer::DrawScoreTable(SDL_Surface* screen, const HighScoreTable& table, int highlight, int row,
                              const std::string& heading, const std::string& footer) {
  // A box 12 grid rows high and 20 columns wide; its top is 20 pixels per grid row.
  DrawBox(screen, sprites_[SpriteId::Message], 2, row, 12, 20);
  const int top = 20 * row;
  DrawText(screen, fonts_.menu, Centred(fonts_.menu, heading), top + 10, heading);
  const CFont& f = fonts_.score;
  const auto& entries = table.entries();
  if (entries.empty()) DrawText(screen, f, Centred(f, "no scores yet"), top + 110, "no scores yet");
  for (size_t i = 0; i < entries.size(); ++i) {
    const int y = top + 42 + 16 * static_cast<int>(i);
    // A highlight of -1 matches no entry.
    if (static_cast<int>(i) == highlight) {
      SDL_Rect bar{static_cast<Sint16>(80 + 52), static_cast<Sint16>(y), 376, 16};
      SDL_FillRect(screen, &bar, NearestColour(40, 60, 150));
    }
    char line[80];
    // The rank is right-aligned in 2 characters, the name left-aligned in 12 and the score in 8.
    // snprintf cuts the line to fit the 80-byte buffer.
    std::snprintf(line, sizeof line, "%2zu. %-12s %8d  %s", i + 1, entries[i].name.c_str(), entries[i].score,
                  LevelLabel(entries[i].mapIndex).c_str());
    DrawText(screen, f, 56, y, line);
  }
  DrawText(screen, f, Centred(f, footer), top + 206, footer);
}

void Renderer::DrawGameOverTable(SDL_Surface* screen, const Context& c) {
  if (c.enteringName) {
    // The table as it will be, the new name being typed in its row.
    HighScoreTable preview = c.highScores;
    HighScore entry;
    entry.name = c.entryName;
    // The cursor blinks every 10 ticks and is left off once the name has its full length.
    if (c.entryName.size() < kHighScoreNameLength && (c.tick / 10) % 2 == 0) entry.name += '_';
    entry.score = c.score;
    entry.mapIndex = c.mapIndex;
    const int rank = preview.Insert(entry);
    DrawScoreTable(screen, preview, rank, 2, "new high score!",
                   c.players > 1 ? PlayerLabel(c.turn) + ": type your name, then Return" : "type your name, then Return");
  } else {
    DrawScoreTable(screen, c.highScores, c.entryRank, 2, "high scores", "click or space: back to the menu");
  }
}

// Collects everything the still part depends on. High scores are copied only on their page and the
// new-game fields only on the new-game page, so other pages compare equal whatever those hold.
Renderer::MenuLook Renderer::LookOf(const Context& c) {
  MenuLook look;
  look.state = c.menuState;
  look.cursor = c.menuCursor;
  look.resumeState = c.resumeState;
  for (size_t i = 0; i < look.options.size(); ++i) look.options[i] = c.options[i].value;
  look.mouseSpeed = c.mouseSpeed;
  look.controls = c.controls;
  look.bindingAction = c.bindingAction;
  if (c.menuState == msHighScores) look.highScores = c.highScores;
  look.notice = c.notice;
  if (c.menuState == msNewGame) {
    // A playSet outside ownSets means the game's own maps.
    look.playedMaps = c.playSet >= 0 && c.playSet < static_cast<int>(c.ownSets.size())
                          ? "maps: " + c.ownSets[static_cast<size_t>(c.playSet)]
                          : std::string("maps: the game's own");
    look.players = c.playerChoice;
  }
  return look;
}

const std::vector<SDL_Rect>* Renderer::DrawChanges(SDL_Surface* screen, Context& c) {
  // Outside the menu every frame is drawn whole, which nullptr reports.
  if (c.programState != psMenu) {
    Draw(screen, c);
    return nullptr;
  }
  MenuLook look = LookOf(c);
  // Any change in the look makes MenuLayers prepare the still part again. The lambda reads
  // menuLook_ when it runs, so it always draws the stored look.
  if (!menuLookKnown_ || !(look == menuLook_)) {
    menuLook_ = std::move(look);
    menuLookKnown_ = true;
    menuLayers_.StillChanged();
  }
  SDL_Surface* star = c.stars ? sprites_[ParticleSpriteId(c.stars->sprite())] : nullptr;
  return menuLayers_.Draw(screen, c.stars.get(), star, [this](SDL_Surface* s) { DrawMenuStill(s, menuLook_); });
}

void Renderer::ScreenReopened() {
  // Both the screen's contents and its surface are new, so both the last frame and the prepared
  // layers are dropped.
  menuLayers_.ScreenChanged();
  menuLayers_.StillChanged();
}

void Renderer::Draw(SDL_Surface* screen, Context& c) {
  menuLayers_.ScreenChanged();  // whatever is drawn here is not the menu's last frame
  switch (c.programState) {
    case psIntro:
      DrawIntro(screen, c);
      break;
    case psMenu:
      DrawMenu(screen, c);
      break;
    case psGame:
      // The background picture or plain black, then the stars.
      if (c.Option(optBackground)) {
        DrawBackground(screen);
      } else {
        FillBlack(screen);
      }
      if (c.Option(optStars) && c.stars) DrawParticles(screen, *c.stars);
      DrawField(screen, c);
      DrawObjects(screen, c);
      DrawHud(screen, c);
      // Overlays in this order: the game-over table, then the pause dimming over all of it, then
      // the notice on top.
      if (c.gameState == gsGameOver) DrawGameOverTable(screen, c);
      if (c.paused) DrawPaused(screen);
      DrawNotice(screen, c.notice);
      break;
    case psEditor:
      DrawEditor(screen, c);
      DrawNotice(screen, c.notice);
      break;
    case psExit:
      break;
  }
}

// A one-pixel frame on the rectangle's border, from x to x+w-1 and y to y+h-1.
void Renderer::Outline(SDL_Surface* screen, int x, int y, int w, int h, Uint8 colour) {
  const SDL_Rect sides[4] = {{static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Uint16>(w), 1},
                             {static_cast<Sint16>(x), static_cast<Sint16>(y + h - 1), static_cast<Uint16>(w), 1},
                             {static_cast<Sint16>(x), static_cast<Sint16>(y), 1, static_cast<Uint16>(h)},
                             {static_cast<Sint16>(x + w - 1), static_cast<Sint16>(y), 1, static_cast<Uint16>(h)}};
  for (SDL_Rect r : sides) SDL_FillRect(screen, &r, colour);
}

void Renderer::DrawEditor(SDL_Surface* screen, const Context& c) {
  FillBlack(screen);
  if (!c.editor) return;
  const Editor& e = *c.editor;
  const MapGrid& grid = e.set.maps[static_cast<size_t>(e.current)];
  const Uint8 faint = NearestColour(50, 50, 70), cursor = NearestColour(255, 255, 0), wall = NearestColour(90, 90, 110);
  // Cells start at playfield (17, 17) in 32x16 steps, so this frame sits one pixel outside the
  // grid.
  Outline(screen, 80 + 16, 16, 32 * kMapColumns + 2, 16 * kMapRows + 2, wall);
  for (int row = 0; row < kMapRows; ++row) {
    for (int column = 0; column < kMapColumns; ++column) {
      const MapCell& cell = grid.at(row, column);
      // Column 2, row 3 gives x 81, y 65, at screen x 161.
      const int x = 32 * column + 17, y = 16 * row + 17;
      if (cell.colour == bcNone) {
        SDL_Rect dot{static_cast<Sint16>(80 + x + 15), static_cast<Sint16>(y + 7), 2, 2};
        SDL_FillRect(screen, &dot, faint);
        continue;
      }
      DrawSprite(screen, sprites_[BrickSprite(static_cast<TBrickColour>(cell.colour))], x, y);
      if (cell.colour == bcGray) DrawSprite(screen, sprites_[SpriteId::Solid], x, y);
      // Gray bricks show the solid overlay and never a bonus icon.
      if (cell.bonus != bbNone && cell.colour != bcGray) {
        DrawSprite(screen, sprites_[BonusIcon(static_cast<TBrickBonus>(cell.bonus))], x, y);
      }
    }
  }
  Outline(screen, 80 + 32 * e.column + 17, 16 * e.row + 17, 32, 16, cursor);

  for (int entry = 0; entry < kPaletteSize; ++entry) {
    int x = 0, y = 0;
    PaletteEntryPlace(entry, x, y);
    // Entry 0 is the eraser, drawn as an empty frame. Entries below kFirstBonusEntry are brick
    // colours by number; the rest are bonuses, with kFirstBonusEntry as bonus 1.
    if (entry == 0) {
      Outline(screen, x + 4, y + 2, 24, 12, wall);
    } else if (entry < kFirstBonusEntry) {
      // PaletteEntryPlace gives screen x, so 80 is taken off for DrawSprite.
      DrawSprite(screen, sprites_[BrickSprite(static_cast<TBrickColour>(entry))], x - 80, y);
      if (entry == bcGray) DrawSprite(screen, sprites_[SpriteId::Solid], x - 80, y);
    } else {
      DrawSprite(screen, sprites_[SpriteId::Bonus], x - 80, y);
      DrawSprite(screen, sprites_[BonusIcon(static_cast<TBrickBonus>(entry - kFirstBonusEntry + 1))], x - 80, y);
    }
    if (entry == e.brush) Outline(screen, x - 2, y - 2, 36, 20, cursor);
  }

  const CFont& f = fonts_.score;
  const bool blink = (c.tick / 10) % 2 == 0;
  const std::string title = e.set.titles[static_cast<size_t>(e.current)];
  DrawText(screen, f, 20, 364, "map " + std::to_string(e.current + 1) + "/" + std::to_string(e.set.maps.size()) + ": " +
                                   title + (e.typing == Editor::Title && blink ? "_" : ""));
  DrawText(screen, f, 20, 380, "set: " + e.set.name + (e.typing == Editor::SetName && blink ? "_" : "") +
                                   (e.dirty ? "  (not saved)" : ""));
  std::string status = e.status;
  while (!status.empty() && TextWidth(f, status) > 460) status.pop_back();
  DrawText(screen, f, 20, 400, status);
  DrawText(screen, f, 20, 424, "mouse: left paints, right erases, wheel or [ ] brush");
  DrawText(screen, f, 20, 440, "arrows move, space paints, del erases, tab names");
  DrawText(screen, f, 20, 456, "a add c copy o open t test s save pgup/dn Esc");
}

void Renderer::DrawParticles(SDL_Surface* screen, const CParticleSystem& system) {
  // Tinted systems use the brick-coloured shard; others use their own sprite.
  SDL_Surface* s = system.tint != bcNone ? ShardSprite(system.tint) : sprites_[ParticleSpriteId(system.sprite())];
  if (!s) return;
  const auto& ps = system.particles();
  // Last to first, so earlier particles land on top.
  for (size_t i = ps.size(); i-- > 0;) DrawSprite(screen, s, ps[i].x - s->w / 2, ps[i].y - s->h / 2);
}

void Renderer::DrawIntro(SDL_Surface* screen, const Context& c) {
  FillBlack(screen);
  // The logo shows until tick 280, with the text from tick 150. Then come the stars and the title,
  // which stays until tick 400 and then rises 4 pixels per tick, to y 52 at tick 427, after which
  // it is gone.
  if (c.tick < 280) {
    SDL_Surface* logo = sprites_[SpriteId::Logo];
    DrawSprite(screen, logo, (480 - logo->w) / 2, (480 - logo->h) / 2);
    if (c.tick >= 150) DrawText(screen, fonts_.score, 200, 320, "PRESENTS");
  } else {
    if (c.stars) DrawParticles(screen, *c.stars);
    if (c.tick < 400) {
      DrawSprite(screen, sprites_[SpriteId::Title], 40, 160);
    } else if (c.tick < 428) {
      DrawSprite(screen, sprites_[SpriteId::Title], 40, 160 - 4 * (c.tick - 400));
    }
  }
}

void Renderer::DrawMenu(SDL_Surface* screen, const Context& c) {
  // The plain full menu, drawn with the same still part the layered path uses.
  FillBlack(screen);
  if (c.stars) DrawParticles(screen, *c.stars);
  DrawMenuStill(screen, LookOf(c));
}

void Renderer::DrawMenuStill(SDL_Surface* screen, const MenuLook& c) {
  // The new-game page's first line (the players) sits where the title would end.
  if (c.state != msOptions && c.state != msCredits && c.state != msHighScores && c.state != msNewGame &&
      c.state != msControls) {
    DrawSprite(screen, sprites_[SpriteId::Title], 40, 48);
  }
  SDL_Surface* box = sprites_[SpriteId::Menu];
  const CFont& menu = fonts_.menu;
  switch (c.state) {
    case msMain:
      // Cursor 0 gives grid row 10, y 200, the row of "continue" at 208; each item is two grid
      // rows (40 pixels) lower.
      DrawBox(screen, box, 6, 2 * c.cursor + 10, 2, 12);
      // "continue" uses the bright font only when resumeState is 2, otherwise the dark one.
      DrawText(screen, c.resumeState == 2 ? menu : fonts_.menuDark, 200, 208, "continue");
      DrawText(screen, menu, 196, 248, "new game");
      DrawText(screen, menu, 205, 288, "options");
      DrawText(screen, menu, 219, 328, "help");
      DrawText(screen, menu, 204, 368, "credits");
      DrawText(screen, menu, Centred(menu, "high scores"), 408, "high scores");
      DrawText(screen, menu, 219, 448, "exit");
      break;
    case msNewGame: {
      // The players line takes grid row 8 (y 160), above the difficulty rows.
      DrawBox(screen, box, 6, c.cursor == kPlayersLine ? 8 : 2 * c.cursor + 10, 2, 12);
      const std::string players = c.players == 1 ? "1 player" : std::to_string(c.players) + " players";
      DrawText(screen, menu, Centred(menu, "<" + players + ">"), 168, "<" + players + ">");
      DrawText(screen, menu, 206, 208, "newbie");
      DrawText(screen, menu, 186, 248, "experienced");
      DrawText(screen, menu, 206, 288, "master");
      DrawText(screen, menu, 212, 328, "crazy");
      DrawText(screen, menu, 210, 368, "AAARGH");
      DrawText(screen, menu, Centred(menu, c.playedMaps), 408, c.playedMaps);
      DrawText(screen, menu, Centred(menu, "editor"), 448, "editor");
      break;
    }
    case msOptions: {
      // Rows start at grid row 8 here, y 160, for the first label at 168.
      DrawBox(screen, box, 6, 2 * c.cursor + 8, 2, 12);
      static const char* const kLabels[] = {"fullscreen", "music", "sound", "background", "stars", "explosions"};
      for (int line = 0; line < 6; ++line) {
        const int y = 168 + 40 * line;
        DrawText(screen, menu, 136, y, kLabels[line]);
        // The menu line picks its option through OptionForMenuLine.
        const bool on = c.options[static_cast<size_t>(OptionForMenuLine(line))];
        DrawSprite(screen, sprites_[on ? SpriteId::CheckOn : SpriteId::CheckOff], 328, y + 4);
      }
      DrawText(screen, menu, 136, 408, "controls");
      break;
    }
    case msControls: {
      DrawBox(screen, box, 6, 2 * c.cursor + 8, 2, 12);
      static const char* const kLabels[] = {"left", "right", "launch", "pause", "key speed", "mouse speed"};
      Controls keys = c.controls;
      for (int line = 0; line < kControlLines; ++line) {
        const int y = 168 + 40 * line;
        DrawText(screen, menu, 136, y, kLabels[line]);
        std::string value;
        if (line == c.bindingAction) {
          value = "press a key";
        } else if (line < kKeyActions) {
          // Key actions show the key's name; the two speed lines show their number in angle
          // brackets.
          value = SDL_GetKeyName(static_cast<SDLKey>(ActionKey(keys, line)));
        } else {
          value = "<" + std::to_string(line == kKeySpeedLine ? c.controls.keySpeed : c.mouseSpeed) + ">";
        }
        // Right-aligned to end at x 350.
        DrawText(screen, menu, 350 - TextWidth(menu, value), y, value);  // inside the highlight
      }
      DrawText(screen, fonts_.score, Centred(fonts_.score, "Return: press the new key; Escape: back"), 420,
               "Return: press the new key; Escape: back");
      break;
    }
    case msHighScores:
      DrawScoreTable(screen, c.highScores, -1, 4, "high scores", "Escape returns to the menu");
      break;
    case msHelp:
      DrawHelp(screen);
      break;
    case msCredits:
      DrawCredits(screen);
      break;
  }
  DrawNotice(screen, c.notice);
}

void Renderer::DrawNotice(SDL_Surface* screen, const std::string& notice) {
  if (notice.empty()) return;
  const CFont& f = fonts_.score;
  // One line: what does not fit is cut, with dots to say so.
  std::string line = notice;
  // Trimmed until the text plus "..." fits in 470 pixels, then the dots are added.
  if (TextWidth(f, line) > 470) {
    while (!line.empty() && TextWidth(f, line + "...") > 470) line.pop_back();
    line += "...";
  }
  // A 20-pixel strip across the top of the playfield is blackened under the text.
  FillZero(screen, SDL_Rect{80, 0, 480, 20});
  DrawText(screen, f, Centred(f, line), 3, line);
}

void Renderer::DrawHelp(SDL_Surface* screen) {
  const CFont& f = fonts_.score;
  // The text stands on black: the stars pass behind the title and below, not through it.
  FillZero(screen, SDL_Rect{80, 186, 480, 264});
  DrawText(screen, f, 80, 192, "Left/right cursor keys or mouse move paddle");
  DrawText(screen, f, 80, 208, "Spacebar or left mouse button release ball");
  static const struct {
    TBrickBonus bonus;
    const char* text;
  } kLegend[2][6] = {
      {{bbBall, "extra ball"}, {bbNormal, "reset powers"}, {bbPaddleLarge, "large paddle"},
       {bbPaddleSmall, "small paddle"}, {bbFire, "fire ball"}, {bbReverse, "reverse paddle"}},
      {{bbMagnet, "magnet (sticky ball)"}, {bbQuestion, "mystery powerup"}, {bbSpeedUp, "speed up ball"},
       {bbSpeedDown, "slow down ball"}, {bbLife, "extra life"}, {bbPaddleSpeed, "slow down paddle"}}};
  for (int column = 0; column < 2; ++column) {
    // Two columns of six bonus legends, at playfield x 80 and 240.
    const int x = column == 0 ? 80 : 240;
    for (int row = 0; row < 6; ++row) {
      const int y = 240 + 16 * row;
      DrawSprite(screen, sprites_[SpriteId::Bonus], x, y);
      DrawSprite(screen, sprites_[BonusIcon(kLegend[column][row].bonus)], x, y);
      DrawText(screen, f, x + 36, y, kLegend[column][row].text);
    }
  }
  DrawSprite(screen, sprites_[SpriteId::Floater], 90, 352);
  DrawText(screen, f, 116, 352, "bubble (bounces ball)");
  DrawText(screen, f, 80, 384, "You lose powerups when energy bar is depleted");
  DrawText(screen, f, 80, 400, "P pauses the game, any key resumes");
  DrawText(screen, f, 80, 416, "Escape enters/exits menu");
  DrawText(screen, f, 80, 432, "Pressing N advances map but resets score");
}

void Renderer::DrawCredits(SDL_Surface* screen) {
  const CFont& f = fonts_.score;
  static const struct {
    int x, y;
    const char* text;
  } kLines[] = {
      {40, 64, "Programming"},  {240, 64, "ZERADED games"},
      {40, 80, "Art"},          {240, 80, "ZERADED games"},
      {40, 96, "Sound"},        {240, 96, "ZERADED games"},
      {40, 112, "Music"},       {240, 112, "ZERADED games"},
      {40, 144, "Testing"},     {240, 144, "the ZERADED team"},
      {240, 160, "our friends"}, {240, 176, "you"},
      {40, 208, "Mapping"},     {240, 208, "ZERADED games"},
      {240, 224, "level guests"}, {240, 240, "the map editor"},
      {40, 272, "Thanks"},      {240, 272, "everyone who plays"},
      {20, 336, "Plinkadex is made by ZERADED games."},
      {20, 352, "Every picture, sound and tune was made"},
      {20, 368, "by our own generators for this game."},
      {20, 400, "Press Escape to return to the menu"},
  };
  for (const auto& line : kLines) DrawText(screen, f, line.x, line.y, line.text);
}

void Renderer::DrawBackground(SDL_Surface* screen) {
  // Only the top half is cleared; the background sprite covers from y 240 down.
  FillZero(screen, SDL_Rect{80, 0, 480, 240});
  DrawSprite(screen, sprites_[SpriteId::Background], 0, 240);
}

void Renderer::DrawField(SDL_Surface* screen, Context& c) {
  SDL_Surface* wallV = sprites_[SpriteId::WallV];
  SDL_Surface* wallH = sprites_[SpriteId::WallH];
  SDL_Surface* beam = sprites_[SpriteId::BeamBlue];
  if (wallV && wallV->h > 0) {
    // Side walls are tiled from y 16 down, in steps of the sprite's height.
    for (int y = 16; y < 480; y += wallV->h) {
      BlitScreen(screen, wallV, 0, 0, wallV->w, wallV->h, 80, y);
      BlitScreen(screen, wallV, 0, 0, wallV->w, wallV->h, 560 - wallV->w, y);
    }
  }
  if (wallH && wallH->h > 0) {
    for (int x = 96; x < 448; x += wallH->h) BlitScreen(screen, wallH, 0, 0, wallH->w, wallH->h, x, 0);
  }
  // The beam's source x follows animationCounter (0 to 15), so the pattern scrolls.
  for (int x = 448; x < 528; x += 8) BlitScreen(screen, beam, c.animationCounter, 0, 8, 8, x, 4);
  if (wallH && wallH->h > 0) {
    for (int x = 528; x < 544; x += wallH->h) BlitScreen(screen, wallH, 0, 0, wallH->w, wallH->h, x, 0);
  }
  SDL_Surface* corner1 = sprites_[SpriteId::WallRt];
  SDL_Surface* corner2 = sprites_[SpriteId::WallRt2];
  BlitScreen(screen, corner1, 0, 0, corner1->w, corner1->h, 80, 0);
  BlitScreen(screen, corner2, 0, 0, corner2->w, corner2->h, 544, 0);

  // Advanced once per drawn game frame. It also sets the rail's offset and the magnet's bob below.
  c.animationCounter = (c.animationCounter + 1) % 16;

  SDL_Surface* rail = sprites_[BeamSprite(c.paddle.size)];
  for (int x = 95; x < 536; x += 8) BlitScreen(screen, rail, c.animationCounter, 0, 8, 8, x, 416);
  SDL_Surface* left = sprites_[SpriteId::BeamerLeft];
  SDL_Surface* right = sprites_[SpriteId::BeamerRight];
  BlitScreen(screen, left, 0, 0, left->w, left->h, 96, 416);
  BlitScreen(screen, right, 0, 0, right->w, right->h, 536, 416);
}

void Renderer::DrawObjects(SDL_Surface* screen, const Context& c) {
  for (const auto& b : c.bricks) {
    if (b->colour == bcNone) continue;
    DrawSprite(screen, sprites_[BrickSprite(b->colour)], b->x - 16, b->y - 8);
    if (b->special == bsSolid) DrawSprite(screen, sprites_[SpriteId::Solid], b->x - 16, b->y - 8);
    // Bricks with flash above zero get the mask sprite on top.
    if (b->flash > 0) DrawSprite(screen, sprites_[SpriteId::Mask], b->x - 16, b->y - 8);
  }
  for (const auto& f : c.floaters) DrawSprite(screen, sprites_[SpriteId::Floater], f->x - f->radius, f->y - f->radius);

  // Moving things are drawn where they are between the last two steps.
  const float f = c.stepFraction;
  const int paddleX = Between(static_cast<float>(c.paddle.previousX), static_cast<float>(c.paddle.x), f);
  const int hw = c.paddle.HalfWidth(c);
  DrawSprite(screen, sprites_[PaddleSprite(c.paddle.size)], paddleX - hw, c.paddle.y - 8);
  // The magnet shows only while the first ball is a magnet ball.
  if (!c.balls.empty() && c.balls.front()->type == btMagnet) {
    SDL_Surface* magnet = sprites_[MagnetSprite(c.paddle.size)];
    // BlitScreen takes screen coordinates, hence the +80; the counter moves it down 0 to 15
    // pixels.
    BlitScreen(screen, magnet, 0, 0, magnet->w, magnet->h, paddleX + 80 - hw + 2,
               c.paddle.y - 24 + c.animationCounter);
  }

  if (c.Option(optExplosions)) {
    for (const auto& e : c.effects) DrawParticles(screen, *e);
  }
  for (const auto& b : c.balls) {
    // A ball held by the magnet rides with the paddle as drawn.
    const int x = b->stuck ? paddleX : Between(b->previousX, b->x, f);
    DrawSprite(screen, sprites_[b->type == btFire ? SpriteId::BallFire : SpriteId::Ball], x - 8,
               Between(b->previousY, b->y, f) - 8);
  }
  for (const auto& b : c.bonuses) {
    const int y = Between(static_cast<float>(b->previousY), static_cast<float>(b->y), f);
    DrawSprite(screen, sprites_[SpriteId::Bonus], b->x - 16, y - 8);
    // Only types from bbBall to bbPaddleSpeed have an icon.
    if (b->type >= bbBall && b->type <= bbPaddleSpeed) DrawSprite(screen, sprites_[BonusIcon(b->type)], b->x - 16, y - 8);
  }
}

void Renderer::DrawHud(SDL_Surface* screen, const Context& c) {
  DrawSprite(screen, sprites_[SpriteId::Hud], 0, 432);
  char score[32];
  std::snprintf(score, sizeof score, "%8d", c.score);
  DrawText(screen, fonts_.score, 43, 447, score);
  // One segment per 2000 energy, 5 pixels apart: 9999 energy draws 4.
  for (int i = 0; i < c.energy / 2000; ++i) DrawSprite(screen, sprites_[SpriteId::EnergyBar], 244 + 5 * i, 447);
  // Lives are drawn leftward from x 405, 10 pixels apart.
  for (int k = 0; k < c.lives; ++k) DrawSprite(screen, sprites_[SpriteId::Life], 405 - 10 * k, 433);
  // Whose turn it is, between the score and the energy, when several players take turns.
  if (c.players > 1) DrawText(screen, fonts_.score, 126, 447, PlayerLabel(c.turn));

  SDL_Surface* box = sprites_[SpriteId::Message];
  const CFont& f = fonts_.menu;
  switch (c.gameState) {
    case gsFirstBall: {
      const std::string label = LevelLabel(c.mapIndex);
      const int wl = TextWidth(f, label), wt = TextWidth(f, c.mapName);
      // Box width in 20-pixel columns from the wider text, rounded up to even, plus 4 columns. For
      // 150 pixels, n = 7 becomes 8, giving a 12-column box at column 6, centred on the playfield.
      int n = (wl >= wt ? wl : wt) / 20;
      if (n % 2 != 0) ++n;
      DrawBox(screen, box, (24 - n) / 2 - 2, 12, 5, n + 4);
      DrawText(screen, f, (480 - wl) / 2, 259, label);
      DrawText(screen, f, (480 - wt) / 2, 299, c.mapName);
      break;
    }
    case gsNewBall:
    case gsGameOver:
    case gsGameDone: {
      // The short messages share one box; each sits at its own x.
      const bool ready = c.gameState == gsNewBall;
      DrawBox(screen, box, 8, 14, 3, 8);
      if (ready && c.players > 1) {
        // A new ball in a game of several is a new turn: the box says whose.
        DrawText(screen, f, Centred(f, PlayerLabel(c.turn)), 299, PlayerLabel(c.turn));
        break;
      }
      // Each message has its own hand-placed x.
      DrawText(screen, f, ready ? 198 : 197, 299,
               ready ? "get ready" : c.gameState == gsGameOver ? "game over" : "well done");
      break;
    }
    // No message while the ball is in play or lost.
    case gsBallInGame:
    case gsBallLost:
      break;
  }
}

}  // namespace plinkadex
