#include "Menu.h"

#include "Context.h"
#include "Loop.h"
#include "Maps.h"

namespace plinkadex {

int OptionForMenuLine(int line) {
  static const int kOrder[] = {optFullscreen, optMusic, optSound, optBackground, optStars, optExplosions};
  return (line >= 0 && line < 6) ? kOrder[line] : optFullscreen;
}

void ApplyOptions(Context& c) {
  COption& full = c.options[optFullscreen];
  if (!full.applied) {
    c.host.SetVideoMode(full.value);
    full.applied = true;
  }
  COption& music = c.options[optMusic];
  if (!music.applied) {
    if (music.value) {
      c.host.PlayMusic();
    } else {
      c.host.HaltMusic();
    }
    music.applied = true;
  }
}

void ResumeGame(Context& c) {
  c.programState = psGame;
  c.host.HaltMusic();
  RecentrePointer(c);
}

namespace {

// Up and Down within 0..last; moving plays the step sound, the ends are silent.
void MoveCursor(Context& c, int key, int last) {
  if (key == keys::Up && c.menuCursor > 0) {
    c.PlaySound(Sound::MenuStep);
    --c.menuCursor;
  } else if (key == keys::Down && c.menuCursor < last) {
    c.PlaySound(Sound::MenuStep);
    ++c.menuCursor;
  }
}

}  // namespace

void MenuKey(Context& c, int key) {
  switch (c.menuState) {
    case msMain:
      MoveCursor(c, key, kMainMenuLines - 1);
      if (key != keys::Return) return;
      c.PlaySound(Sound::MenuSelect);
      switch (c.menuCursor) {
        case 0:
          if (c.resumeState == 2) ResumeGame(c);
          break;
        case 1:
          c.menuState = msNewGame;
          c.menuCursor = 0;
          break;
        case 2:
          c.menuState = msOptions;
          c.menuCursor = 0;
          break;
        case 3:
          c.menuState = msHelp;
          break;
        case 4:
          c.menuState = msCredits;
          break;
        case 5:
          c.menuState = msHighScores;
          break;
        case 6:
          c.programState = psExit;
          break;
        default:
          break;
      }
      break;
    case msNewGame:
      MoveCursor(c, key, 4);
      if (key != keys::Return) return;
      c.PlaySound(Sound::MenuSelect);
      c.programState = psGame;
      c.gameState = gsFirstBall;
      c.mapIndex = kLevelCount * c.menuCursor - 1;
      c.score = 0;
      c.lives = 3;
      c.host.HaltMusic();
      RecentrePointer(c);
      NextMap(c);
      break;
    case msOptions:
      MoveCursor(c, key, kOptionLines - 1);
      if (c.menuCursor == kMouseSpeedLine) {
        // Left and Right set the speed; Return and space step it round.
        int speed = c.mouseSpeed;
        if (key == keys::Left) --speed;
        if (key == keys::Right) ++speed;
        if (key == keys::Return || key == keys::Space) speed = speed >= kMaxMouseSpeed ? kMinMouseSpeed : speed + 1;
        if (speed < kMinMouseSpeed || speed > kMaxMouseSpeed || speed == c.mouseSpeed) return;
        c.PlaySound(key == keys::Left || key == keys::Right ? Sound::MenuStep : Sound::MenuSelect);
        c.mouseSpeed = speed;
        return;
      }
      if (key != keys::Return && key != keys::Space) return;
      c.PlaySound(Sound::MenuSelect);
      {
        COption& option = c.options[OptionForMenuLine(c.menuCursor)];
        option.SetValue(!option.value);
      }
      ApplyOptions(c);
      break;
    case msHelp:
    case msCredits:
      break;
    case msHighScores:
      if (key != keys::Return && key != keys::Space) return;
      c.PlaySound(Sound::MenuSelect);
      c.menuState = msMain;
      break;
  }
}

}  // namespace plinkadex
