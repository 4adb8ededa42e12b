// Where blix writes: its own program folder, as it always has, or the user's
// data folder when the program folder cannot be written (an install owned by
// root). The working folder is made the data folder at start-up, so the
// collision library's "log.txt" lands there and nowhere else; the editors
// save below it and loaders read its copy of a file first.
#pragma once

#include <string>

namespace blix {

// The user's data folder of a game: $XDG_DATA_HOME/zeraded/<game>/ (an
// absolute XDG_DATA_HOME only), else $HOME/.local/share/zeraded/<game>/, else
// the same below the account's home folder. Ends in '/'; empty when no home
// folder is known. Nothing is created.
std::string user_data_folder(const std::string& game);
// The same for the user's settings: $XDG_CONFIG_HOME/zeraded/<game>/, else
// below $HOME/.config/.
std::string user_config_folder(const std::string& game);

// The folder that holds media/ for a program whose file is in
// `program_folder`: that folder itself when media/ is beside the program (the
// build tree), else the games data folder of an install laid out as
// distributions lay out games, P/share/games/zeraded/blix/ for a program in
// P/lib/games/zeraded/blix/. Ends in '/'; `program_folder` when neither has
// media/.
std::string media_home(const std::string& program_folder);

// Whether files can be made in `folder` by this process.
bool folder_is_writable(const std::string& folder);

// `program_folder` when it can be written, else `user_folder`, created (with
// its parents, private to the user) when missing. Empty when neither can be
// written.
std::string choose_data_folder(const std::string& program_folder, const std::string& user_folder);

// The folders in use for the run, set once at start-up (both end in '/').
void Set_Data_Folders(const std::string& program_folder, const std::string& data_folder);
const std::string& Program_Folder();
const std::string& Data_Folder();

// Where to save `path`: unchanged when it is not below the program folder or
// the program folder is the data folder; otherwise the same place below the
// data folder, its folders created.
std::string Path_To_Write(const std::string& path);
// Where to read `path` from: the data folder's copy when there is one (a file
// the editors saved there), else `path` itself.
std::string Path_To_Read(const std::string& path);

} // namespace blix
