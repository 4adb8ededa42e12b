#include "Menu.h"

#include "Context.h"
#include "Loop.h"
#include "EditorScreen.h"
#include "Maps.h"

namespace plinkadex {

int OptionForMenuLine(int line) {
  static const int kOrder[] = {optFullscreen, optMusic, optSound, optBackground, optStars, optExplosions};
  // Lines outside 0..5 fall back to fullscreen.
  return (line >= 0 && line < 6) ? kOrder[line] : optFullscreen;
}

void ApplyOptions(Context& c) {
  COption& full = c.options[optFullscreen];
  // applied being false marks a change not yet given to the host, so unchanged options do not
  // reset the video mode or restart the music.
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

int MenuLineAt(const Context& c, int x, int y) {
  // The highlight boxes: 240 pixels wide from screen x 200, 40 high, one per line.
  int first = 0, lines = 0;
  switch (c.menuState) {
    case msMain: first = 200, lines = kMainMenuLines; break;
    case msNewGame:
      // The players box spans y 160..199, just above the page's lines, which start at 200.
      if (x >= 200 && x < 440 && y >= 160 && y < 200) return kPlayersLine;
      first = 200, lines = kNewGameLines;
      break;
    case msOptions: first = 160, lines = kOptionLines; break;
    case msControls: first = 160, lines = kControlLines; break;
    default: return -1;
  }
  // For example, on the options page y = 250 gives (250 - 160) / 40 = 2, the sound line.
  if (x < 200 || x >= 440 || y < first || y >= first + 40 * lines) return -1;
  return (y - first) / 40;
}

bool MenuMouse(Context& c, const InputEvent& e) {
  const bool lined =
      c.menuState == msMain || c.menuState == msNewGame || c.menuState == msOptions || c.menuState == msControls;
  if (e.type == InputEvent::MouseMotion) {
    const int line = MenuLineAt(c, e.x, e.y);
    // Motion off every line, or within the current one, changes nothing and makes no repeated step
    // sound.
    if (line < 0 || line == c.menuCursor) return false;
    c.PlaySound(Sound::MenuStep);
    c.menuCursor = line;
    return true;
  }
  if (e.type != InputEvent::MouseDown) return false;
  if (e.button == buttons::WheelUp || e.button == buttons::WheelDown) {
    const bool up = e.button == buttons::WheelUp;
    // On the set line, wheel up steps back like Left; on the players line and the speed lines it
    // raises the value.
    if (c.menuState == msNewGame && c.menuCursor == kSetLine) {
      MenuKey(c, up ? keys::Left : keys::Right);
    } else if (c.menuState == msNewGame && c.menuCursor == kPlayersLine) {
      MenuKey(c, up ? keys::Right : keys::Left);
    } else if (c.menuState == msControls && c.menuCursor >= kKeySpeedLine) {
      MenuKey(c, up ? keys::Right : keys::Left);
    } else if (c.menuState == msControls || (c.menuState == msOptions && c.menuCursor == kControlsLine)) {
      // the keys are changed by pressing one
    } else if (c.menuState == msOptions) {
      // Wheel up means on and down means off; Return toggles only when the option is not already
      // at that value.
      if (c.options[OptionForMenuLine(c.menuCursor)].value != up) MenuKey(c, keys::Return);
    } else if (lined) {
      MenuKey(c, up ? keys::Up : keys::Down);
    }
    // The wheel counts as used on every page, even where it does nothing.
    return true;
  }
  if (e.button != buttons::Left) return false;
  if (!lined) return false;  // pages without lines: the caller goes back as for Escape
  const int line = MenuLineAt(c, e.x, e.y);
  // A click beside the lines counts as used, so the caller does not treat it as going back.
  if (line < 0) return true;
  c.menuCursor = line;
  MenuKey(c, keys::Return);
  return true;
}

void ChoosePlayedMaps(Context& c) {
  c.levelList = BuildLevelList();
  c.mapsFolder = c.shippedMapsFolder;
  // A playSet of -1 or any index out of range means the shipped maps, set just above.
  if (c.playSet < 0 || c.playSet >= static_cast<int>(c.ownSets.size())) return;
  MapSet set;
  std::string error;
  // A partly read set is still played with the maps that did load.
  if (!LoadMapSet(c.setsFolder, c.ownSets[static_cast<size_t>(c.playSet)], set, &error)) c.Tell(error);
  if (set.titles.empty()) {
    c.Tell("the set \"" + set.name + "\" holds no maps: playing the game's own");
    return;
  }
  c.levelList = set.titles;
  // The folder ends with '/', as LoadMap joins it directly to the title.
  c.mapsFolder = c.setsFolder + set.name + "/";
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

// Left and Right set a value within low..high; Return and space step it round.
void StepValue(Context& c, int key, int& value, int low, int high) {
  int v = value;
  if (key == keys::Left) --v;
  if (key == keys::Right) ++v;
  // Return and space wrap around: from high they go to low.
  if (key == keys::Return || key == keys::Space) v = v >= high ? low : v + 1;
  // A value that would leave the range or stay the same makes no sound.
  if (v < low || v > high || v == value) return;
  c.PlaySound(key == keys::Left || key == keys::Right ? Sound::MenuStep : Sound::MenuSelect);
  value = v;
}

}  // namespace

void BindKey(Context& c, int key) {
  if (key == keys::Escape) {
    c.PlaySound(Sound::MenuSelect);
    c.bindingAction = -1;
    return;
  }
  // A key that cannot be bound leaves bindingAction as it is, so the page goes on waiting.
  if (!BindableKey(key) || c.bindingAction < 0 || c.bindingAction >= kKeyActions) return;
  int& bound = ActionKey(c.controls, c.bindingAction);
  for (int other = 0; other < kKeyActions; ++other) {
    // Any other action holding the new key takes the old one, so no two actions share a key. The
    // action itself is also visited, and it only gets its own key back.
    if (ActionKey(c.controls, other) == key) ActionKey(c.controls, other) = bound;
  }
  bound = key;
  c.PlaySound(Sound::MenuSelect);
  c.bindingAction = -1;
}

void MenuKey(Context& c, int key) {
  switch (c.menuState) {
    case msMain:
      MoveCursor(c, key, kMainMenuLines - 1);
      if (key != keys::Return) return;
      c.PlaySound(Sound::MenuSelect);
      switch (c.menuCursor) {
        case 0:
          // Continue acts only when resumeState is 2; otherwise it just plays the select sound.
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
      if (c.menuCursor == kPlayersLine) {
        // Down goes to the first difficulty; Left and Right set 1..4 players, Return steps round.
        int players = c.playerChoice;
        if (key == keys::Down) {
          c.PlaySound(Sound::MenuStep);
          c.menuCursor = 0;
          return;
        }
        if (key == keys::Left && players > 1) --players;
        if (key == keys::Right && players < kMaxPlayers) ++players;
        // Return and space wrap: 4 players steps to 1.
        if (key == keys::Return || key == keys::Space) players = players % kMaxPlayers + 1;
        if (players == c.playerChoice) return;
        c.PlaySound(Sound::MenuStep);
        c.playerChoice = players;
        return;
      }
      if (key == keys::Up && c.menuCursor == 0) {
        c.PlaySound(Sound::MenuStep);
        c.menuCursor = kPlayersLine;
        return;
      }
      MoveCursor(c, key, kNewGameLines - 1);
      // This check runs after MoveCursor, so it also catches the Up or Down that moved the cursor
      // onto this line. That key matches none of those handled below, and the function returns.
      if (c.menuCursor == kSetLine) {
        // Left, Right and Return step through the shipped maps and the player's own sets.
        if (key != keys::Left && key != keys::Right && key != keys::Return && key != keys::Space) return;
        const int count = static_cast<int>(c.ownSets.size()) + 1;
        const int step = key == keys::Left ? count - 1 : 1;
        // playSet runs from -1 (shipped) to the number of own sets minus 1. A step of count - 1
        // acts as -1. With 2 own sets, count is 3: from -1, Right gives (0 + 1) % 3 - 1 = 0, and
        // Left gives (0 + 2) % 3 - 1 = 1, the last set.
        c.playSet = (c.playSet + 1 + step) % count - 1;
        c.PlaySound(Sound::MenuStep);
        return;
      }
      if (key != keys::Return) return;
      c.PlaySound(Sound::MenuSelect);
      if (c.menuCursor == kEditorLine) {
        OpenEditor(c);
        return;
      }
      ChoosePlayedMaps(c);
      c.programState = psGame;
      c.gameState = gsFirstBall;
      c.host.HaltMusic();
      RecentrePointer(c);
      // The start index is one below the difficulty's first map index: cursor 2 gives 79, while 80
      // is where DifficultyName turns to "master".
      StartPlayers(c, c.playerChoice, kLevelCount * c.menuCursor - 1);
      break;
    case msOptions:
      MoveCursor(c, key, kOptionLines - 1);
      if (key != keys::Return && key != keys::Space) return;
      c.PlaySound(Sound::MenuSelect);
      if (c.menuCursor == kControlsLine) {
        c.menuState = msControls;
        c.menuCursor = 0;
        return;
      }
      {
        COption& option = c.options[OptionForMenuLine(c.menuCursor)];
        // The option is switched and then applied at once.
        option.SetValue(!option.value);
      }
      ApplyOptions(c);
      break;
    case msControls:
      MoveCursor(c, key, kControlLines - 1);
      if (c.menuCursor >= kKeySpeedLine) {
        int& value = c.menuCursor == kKeySpeedLine ? c.controls.keySpeed : c.mouseSpeed;
        const int low = c.menuCursor == kKeySpeedLine ? kMinKeySpeed : kMinMouseSpeed;
        const int high = c.menuCursor == kKeySpeedLine ? kMaxKeySpeed : kMaxMouseSpeed;
        StepValue(c, key, value, low, high);
        return;
      }
      if (key != keys::Return && key != keys::Space) return;
      c.PlaySound(Sound::MenuSelect);
      c.bindingAction = c.menuCursor;  // the next key pressed
      break;
    case msHelp:
    case msCredits:
      // These pages take no keys here; leaving them is handled before MenuKey.
      break;
    case msHighScores:
      if (key != keys::Return && key != keys::Space) return;
      c.PlaySound(Sound::MenuSelect);
      // Return or space on the high scores page goes back to the main menu, with the cursor where
      // it was.
      c.menuState = msMain;
      break;
  }
}

}  // namespace plinkadex
