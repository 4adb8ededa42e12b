#include "Renderer.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "Context.h"
#include "Maps.h"
#include "Menu.h"

namespace plinkadex {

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
void FillBlack(SDL_Surface* screen) { SDL_FillRect(screen, nullptr, 0); }
}  // namespace

void Renderer::Draw(SDL_Surface* screen, Context& c) {
  switch (c.programState) {
    case psIntro:
      DrawIntro(screen, c);
      break;
    case psMenu:
      DrawMenu(screen, c);
      break;
    case psGame:
      if (c.Option(optBackground)) {
        DrawBackground(screen);
      } else {
        FillBlack(screen);
      }
      if (c.Option(optStars) && c.stars) DrawParticles(screen, *c.stars);
      DrawField(screen, c);
      DrawObjects(screen, c);
      DrawHud(screen, c);
      break;
    case psExit:
      break;
  }
}

void Renderer::DrawParticles(SDL_Surface* screen, const CParticleSystem& system) {
  SDL_Surface* s = sprites_[ParticleSpriteId(system.sprite())];
  if (!s) return;
  const auto& ps = system.particles();
  for (size_t i = ps.size(); i-- > 0;) DrawSprite(screen, s, ps[i].x - s->w / 2, ps[i].y - s->h / 2);
}

void Renderer::DrawIntro(SDL_Surface* screen, const Context& c) {
  FillBlack(screen);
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
  FillBlack(screen);
  if (c.stars) DrawParticles(screen, *c.stars);
  if (c.menuState != msOptions && c.menuState != msCredits) DrawSprite(screen, sprites_[SpriteId::Title], 40, 48);
  SDL_Surface* box = sprites_[SpriteId::Menu];
  const CFont& menu = fonts_.menu;
  switch (c.menuState) {
    case msMain:
      DrawBox(screen, box, 6, 2 * c.menuCursor + 10, 2, 12);
      DrawText(screen, c.resumeState == 2 ? menu : fonts_.menuDark, 200, 208, "continue");
      DrawText(screen, menu, 196, 248, "new game");
      DrawText(screen, menu, 205, 288, "options");
      DrawText(screen, menu, 219, 328, "help");
      DrawText(screen, menu, 204, 368, "credits");
      DrawText(screen, menu, 219, 408, "exit");
      break;
    case msNewGame:
      DrawBox(screen, box, 6, 2 * c.menuCursor + 10, 2, 12);
      DrawText(screen, menu, 206, 208, "newbie");
      DrawText(screen, menu, 186, 248, "experienced");
      DrawText(screen, menu, 206, 288, "master");
      DrawText(screen, menu, 212, 328, "crazy");
      DrawText(screen, menu, 210, 368, "AAARGH");
      break;
    case msOptions: {
      DrawBox(screen, box, 6, 2 * c.menuCursor + 8, 2, 12);
      static const char* const kLabels[] = {"fullscreen", "music", "sound", "background", "stars", "explosions"};
      for (int line = 0; line < 6; ++line) {
        const int y = 168 + 40 * line;
        DrawText(screen, menu, 136, y, kLabels[line]);
        const bool on = c.options[static_cast<size_t>(OptionForMenuLine(line))].value;
        DrawSprite(screen, sprites_[on ? SpriteId::CheckOn : SpriteId::CheckOff], 328, y + 4);
      }
      break;
    }
    case msHelp:
      DrawHelp(screen);
      break;
    case msCredits:
      DrawCredits(screen);
      break;
  }
}

void Renderer::DrawHelp(SDL_Surface* screen) {
  const CFont& f = fonts_.score;
  DrawText(screen, f, 80, 192, "Left/right cursor keys or mouse move paddle");
  DrawText(screen, f, 80, 208, "Spacebar or left mouse button release ball");
  static const struct {
    TBrickBonus bonus;
    const char* text;
  } kLegend[2][6] = {
      {{bbBall, "extra ball"}, {bbNormal, "reset powers"}, {bbPaddleLarge, "large paddle"},
       {bbPaddleSmall, "small paddle"}, {bbFire, "fire ball"}, {bbReverse, "reverse paddle"}},
      {{bbMagnet, "magnet (sticky ball)"}, {bbQuestion, "mystery powerup"}, {bbSpeedUp, "speed up ball"},
       {bbSpeedDown, "slow down ball"}, {bbLife, "extra paddle"}, {bbPaddleSpeed, "slow down paddle"}}};
  for (int column = 0; column < 2; ++column) {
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
  SDL_Rect top{80, 0, 480, 240};
  SDL_FillRect(screen, &top, 0);
  DrawSprite(screen, sprites_[SpriteId::Background], 0, 240);
}

void Renderer::DrawField(SDL_Surface* screen, Context& c) {
  SDL_Surface* wallV = sprites_[SpriteId::WallV];
  SDL_Surface* wallH = sprites_[SpriteId::WallH];
  SDL_Surface* beam = sprites_[SpriteId::BeamBlue];
  if (wallV && wallV->h > 0) {
    for (int y = 16; y < 480; y += wallV->h) {
      BlitScreen(screen, wallV, 0, 0, wallV->w, wallV->h, 80, y);
      BlitScreen(screen, wallV, 0, 0, wallV->w, wallV->h, 560 - wallV->w, y);
    }
  }
  if (wallH && wallH->h > 0) {
    for (int x = 96; x < 448; x += wallH->h) BlitScreen(screen, wallH, 0, 0, wallH->w, wallH->h, x, 0);
  }
  for (int x = 448; x < 528; x += 8) BlitScreen(screen, beam, c.animationCounter, 0, 8, 8, x, 4);
  if (wallH && wallH->h > 0) {
    for (int x = 528; x < 544; x += wallH->h) BlitScreen(screen, wallH, 0, 0, wallH->w, wallH->h, x, 0);
  }
  SDL_Surface* corner1 = sprites_[SpriteId::WallRt];
  SDL_Surface* corner2 = sprites_[SpriteId::WallRt2];
  BlitScreen(screen, corner1, 0, 0, corner1->w, corner1->h, 80, 0);
  BlitScreen(screen, corner2, 0, 0, corner2->w, corner2->h, 544, 0);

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
    if (b->flash > 0) DrawSprite(screen, sprites_[SpriteId::Mask], b->x - 16, b->y - 8);
  }
  for (const auto& f : c.floaters) DrawSprite(screen, sprites_[SpriteId::Floater], f->x - f->radius, f->y - f->radius);

  const int hw = c.paddle.HalfWidth(c);
  DrawSprite(screen, sprites_[PaddleSprite(c.paddle.size)], c.paddle.x - hw, c.paddle.y - 8);
  if (!c.balls.empty() && c.balls.front()->type == btMagnet) {
    SDL_Surface* magnet = sprites_[MagnetSprite(c.paddle.size)];
    BlitScreen(screen, magnet, 0, 0, magnet->w, magnet->h, c.paddle.x + 80 - hw + 2,
               c.paddle.y - 24 + c.animationCounter);
  }

  if (c.Option(optExplosions)) {
    for (const auto& e : c.effects) DrawParticles(screen, *e);
  }
  for (const auto& b : c.balls) {
    DrawSprite(screen, sprites_[b->type == btFire ? SpriteId::BallFire : SpriteId::Ball],
               static_cast<int>(std::trunc(b->x)) - 8, static_cast<int>(std::trunc(b->y)) - 8);
  }
  for (const auto& b : c.bonuses) {
    DrawSprite(screen, sprites_[SpriteId::Bonus], b->x - 16, b->y - 8);
    if (b->type >= bbBall && b->type <= bbPaddleSpeed) DrawSprite(screen, sprites_[BonusIcon(b->type)], b->x - 16, b->y - 8);
  }
}

void Renderer::DrawHud(SDL_Surface* screen, const Context& c) {
  DrawSprite(screen, sprites_[SpriteId::Hud], 0, 432);
  char score[32];
  std::snprintf(score, sizeof score, "%8d", c.score);
  DrawText(screen, fonts_.score, 43, 447, score);
  for (int i = 0; i < c.energy / 2000; ++i) DrawSprite(screen, sprites_[SpriteId::EnergyBar], 244 + 5 * i, 447);
  for (int k = 0; k < c.lives; ++k) DrawSprite(screen, sprites_[SpriteId::Life], 405 - 10 * k, 433);

  SDL_Surface* box = sprites_[SpriteId::Message];
  const CFont& f = fonts_.menu;
  switch (c.gameState) {
    case gsFirstBall: {
      const std::string label = LevelLabel(c.mapIndex);
      const int wl = TextWidth(f, label), wt = TextWidth(f, c.mapName);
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
      DrawText(screen, f, ready ? 198 : 197, 299,
               ready ? "get ready" : c.gameState == gsGameOver ? "game over" : "well done");
      break;
    }
    case gsBallInGame:
    case gsBallLost:
      break;
  }
}

}  // namespace plinkadex
