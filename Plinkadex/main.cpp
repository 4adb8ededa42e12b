// Plinkadex: a one-player brick-breaker. Its data folder holds sprites/, fonts/, sounds/,
// music/ and maps/, found beside the program (or in an install's games data folder) whatever
// folder it is started from; "options.dat" and "highscores.dat" are kept there too, or in the
// user's data folder when that folder cannot be written. An optional argument names a map title to play at once.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "Audio.h"
#include "Context.h"
#include "Files.h"
#include "GameFolders.h"
#include "HighScores.h"
#include "Loop.h"
#include "MapSets.h"
#include "Maps.h"
#include "Menu.h"
#include "Renderer.h"
#include "SdlHost.h"
#include "Sprites.h"
#include "VideoStart.h"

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
  const std::string programFolder = ProgramFolder();
  if (programFolder.empty()) {
    std::fprintf(stderr, "Plinkadex: cannot find the program's own folder (no /proc/self/exe)\n");
    return 1;
  }
  const GameFolders folders = ChooseGameFolders(programFolder, UserDataFolder(getenv("XDG_DATA_HOME"), getenv("HOME")));
  const std::string data = folders.data;
  // What a save killed half-way left beside the saves.
  RemoveStaleTemporaryFiles(folders.saves, {kOptionsFile, kHighScoreFile, kWriteProbe});

  std::string videoError;
  if (!StartVideo(videoError)) return Fail(videoError);
  QuitOnHangUp();
  SDL_WM_SetCaption("Plinkadex", nullptr);
  SDL_ShowCursor(SDL_DISABLE);
  SDL_EnableUNICODE(1);  // typed characters for the high-score names

  Audio audio;
  if (!audio.Open()) std::fprintf(stderr, "Plinkadex: no sound (%s)\n", SDL_GetError());

  SpriteSet sprites;
  FontSet fonts;
  try {
    sprites.Load(data);
    audio.Load(data);
    fonts.Load(data);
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

    context.mapsFolder = data + "maps//";
    context.shippedMapsFolder = context.mapsFolder;
    // The player's own map sets, made in the editor.
    if (const std::string user = UserDataFolder(getenv("XDG_DATA_HOME"), getenv("HOME")); !user.empty()) {
      context.setsFolder = user + "maps/";
      context.ownSets = ListMapSets(context.setsFolder);
    }
    const StoredOptions stored = LoadOptions(SaveToRead(folders, kOptionsFile));
    context.options = stored.options;
    context.mouseSpeed = stored.mouseSpeed;
    context.controls = stored.controls;
    std::string error;
    if (!LoadHighScores(SaveToRead(folders, kHighScoreFile), context.highScores, &error)) {
      std::fprintf(stderr, "Plinkadex: %s\n", error.c_str());
    }
    context.highScorePath = folders.saves + kHighScoreFile;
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
    if (!SaveOptions(folders.saves + kOptionsFile, context.options, context.mouseSpeed, context.controls, &error)) {
      std::fprintf(stderr, "Plinkadex: %s\n", error.c_str());
      status = 1;
    }
  }
  return status;
}
