// Where the game finds its data and keeps its saves. The pictures, fonts, sounds, music and
// maps sit beside the program itself (the build tree) or in the install's games data
// folder, wherever it was started from. "options.dat" and the
// high scores are kept there too while that folder can be written; an installed game whose
// folder cannot be written keeps them in the user's data folder instead and reads them
// from there first.
#pragma once

#include <string>
#include <vector>

namespace plinkadex {

struct GameFolders {
  std::string data;                   // ends in '/'; "" for the working folder
  std::string saves;                  // where saves are written
  std::vector<std::string> readSaves; // where saves are looked for, in order
};

// Folder of the running program with every link resolved, ending in '/'; "" when it
// cannot be found.
std::string ProgramFolder();
// $XDG_DATA_HOME/zeraded/plinkadex/, or ~/.local/share/zeraded/plinkadex/ when that is
// unset or not absolute; "" when neither is known.
std::string UserDataFolder(const char* xdgDataHome, const char* home);
// The folder of the game's data for a program in programFolder: that folder itself when
// sprites/ is beside the program (the build tree), else the games data folder of an
// install laid out as distributions lay out games, P/share/games/zeraded/plinkadex/ for a
// program in P/lib/games/zeraded/plinkadex/; programFolder when neither has sprites/.
std::string DataFolder(const std::string& programFolder);
// Data from DataFolder(programFolder). Saves beside the data when that folder can be
// written; otherwise in userFolder (created), read from there first and then from the
// data folder.
GameFolders ChooseGameFolders(const std::string& programFolder, const std::string& userFolder);
// The first place a save of this name exists, or the place it would be written.
std::string SaveToRead(const GameFolders& folders, const std::string& name);

}  // namespace plinkadex
