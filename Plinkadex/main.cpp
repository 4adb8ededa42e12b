// Plinkadex: a one-player brick-breaker. Runs in its working folder, which holds sprites/,
// fonts/, sounds/, music/, maps/ and "options.dat". An optional argument names a map title
// to play at once.
#include <SDL.h>

#include <cstdio>
#include <exception>
#include <string>

#include "Audio.h"
#include "Context.h"
#include "Loop.h"
#include "Maps.h"
#include "Menu.h"
#include "Renderer.h"
#include "SdlHost.h"
#include "Sprites.h"

using namespace plinkadex;

namespace {
constexpr const char* kOptionsFile = "options.dat";

int Fail(const std::string& message) {
  std::fprintf(stderr, "Plinkadex: %s\n", message.c_str());
  SDL_Quit();
  return 1;
}
}  // namespace

int main(int argc, char** argv) {
  std::string mapTitle = argc > 1 ? argv[1] : "";
  if (!IsSafeMapTitle(mapTitle)) {
    std::fprintf(stderr, "Plinkadex: \"%s\" is not a map title; give the title of a map in the maps folder, without a path\n",
                 mapTitle.c_str());
    return 2;
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return Fail(std::string("cannot start SDL: ") + SDL_GetError());
  SDL_WM_SetCaption("Plinkadex", nullptr);
  SDL_ShowCursor(SDL_DISABLE);

  Audio audio;
  if (!audio.Open()) std::fprintf(stderr, "Plinkadex: no sound (%s)\n", SDL_GetError());

  SpriteSet sprites;
  FontSet fonts;
  try {
    sprites.Load("");
    audio.Load("");
    fonts.Load("");
  } catch (const std::exception& e) {
    audio.Close();
    return Fail(e.what());
  }

  Renderer renderer(sprites, fonts);
  SdlHost host(renderer, audio, sprites[SpriteId::Hud]);
  int status = 0;
  {
    Context context(host);
    context.metrics.paddleWidth[psNormal] = sprites[SpriteId::Paddle]->w;
    context.metrics.paddleWidth[psLarge] = sprites[SpriteId::PaddleLarge]->w;
    context.metrics.paddleWidth[psSmall] = sprites[SpriteId::PaddleSmall]->w;
    context.metrics.floaterWidth = sprites[SpriteId::Floater]->w;

    context.options = LoadOptions(kOptionsFile);
    try {
      ApplyOptions(context);
      StartGame(context, mapTitle);
      while (!context.quit) RunPass(context);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "Plinkadex: %s\n", e.what());
      status = 1;
    }
    ShutDown(context);
    audio.Close();
    SDL_Quit();
    std::string error;
    if (!SaveOptions(kOptionsFile, context.options, &error)) {
      std::fprintf(stderr, "Plinkadex: %s\n", error.c_str());
      status = 1;
    }
  }
  return status;
}
