/*
 * Decides where files are read and written. user_folder builds the per-user folders, and
 * media_home and choose_data_folder pick folders at start-up. Set_Data_Folders stores the chosen
 * pair in two function-local statics that Path_To_Write and Path_To_Read consult. Both map a path
 * below the program folder to the same relative place below the data folder and leave any other
 * path alone. Until Set_Data_Folders has run, or while the data folder is empty or equals the
 * program folder, every path passes through unchanged.
 */
#include "DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace blix {

namespace fs = std::filesystem;

namespace {

// A function-local static is constructed on first use, so it is ready whenever any start-up code
// reaches it.
std::string& program_folder_slot()
{
    static std::string folder;
    return folder;
}

std::string& data_folder_slot()
{
    static std::string folder;
    return folder;
}

std::string with_slash(std::string folder)
{
    // An empty folder stays empty rather than becoming "/", so an unset folder never turns into
    // the root.
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

// The part of `path` below `folder` (which ends in '/'), or empty when the
// path is not inside it.
std::string below(const std::string& path, const std::string& folder)
{
    // The path must be strictly longer than the folder, so the folder itself maps to nothing. With
    // folder "/opt/b/", the path "/opt/b/media/../x" gives "x", while "/opt/b/../etc" normalizes
    // to "../etc" and is refused.
    if (folder.empty() || path.size() <= folder.size() || path.compare(0, folder.size(), folder) != 0)
        return {};
    const fs::path relative = fs::path(path.substr(folder.size())).lexically_normal();
    // Also refuses "/opt/b//etc", whose remainder "/etc" is absolute and would escape the data
    // folder once appended.
    if (relative.empty() || *relative.begin() == ".." || relative.is_absolute())
        return {};
    return relative.string();
}

// The place below the data folder that stands for `path` below the program
// folder; empty when `path` stays where it is.
std::string data_folder_place(const std::string& path)
{
    // Pass-through case: with no separate data folder there is nowhere else to map to.
    if (Data_Folder().empty() || Data_Folder() == Program_Folder())
        return {};
    const std::string relative = below(path, Program_Folder());
    return relative.empty() ? std::string{} : Data_Folder() + relative;
}

} // namespace

namespace {

// $<variable>/zeraded/<game>/ for an absolute value of the variable, else
// <home>/<below_home>/zeraded/<game>/.
std::string user_folder(const char* variable, const char* below_home, const std::string& game)
{
    // A relative XDG value is ignored, just like an unset one; the fallback is HOME, then the
    // account's entry in the password database.
    const char* xdg = std::getenv(variable);
    if (xdg && xdg[0] == '/')
        return with_slash(xdg) + "zeraded/" + game + "/";
    std::string home;
    if (const char* h = std::getenv("HOME"); h && h[0] == '/')
        home = h;
    else if (const passwd* account = getpwuid(getuid()); account && account->pw_dir && account->pw_dir[0] == '/')
        home = account->pw_dir;
    if (home.empty())
        return {};
    return with_slash(home) + below_home + "zeraded/" + game + "/";
}

} // namespace

std::string user_data_folder(const std::string& game) { return user_folder("XDG_DATA_HOME", ".local/share/", game); }

std::string user_config_folder(const std::string& game) { return user_folder("XDG_CONFIG_HOME", ".config/", game); }

std::string media_home(const std::string& program_folder)
{
    std::error_code error;
    // The build-tree layout wins. Otherwise, for "/usr/lib/games/zeraded/blix/", going up four
    // levels and down again gives "/usr/share/games/zeraded/blix/".
    if (fs::is_directory(program_folder + "media", error))
        return program_folder;
    const std::string installed =
        with_slash(fs::path(program_folder + "../../../../share/games/zeraded/blix/").lexically_normal().string());
    return fs::is_directory(installed + "media", error) ? installed : program_folder;
}

bool folder_is_writable(const std::string& folder)
{
    std::error_code error;
    // A directory needs both the write and the search permission for files to be created in it.
    return !folder.empty() && fs::is_directory(folder, error) && access(folder.c_str(), W_OK | X_OK) == 0;
}

std::string choose_data_folder(const std::string& program_folder, const std::string& user_folder)
{
    if (folder_is_writable(program_folder))
        return with_slash(program_folder);
    if (user_folder.empty())
        return {};
    std::error_code error;
    // Errors from these two calls are not acted on; the writability check below decides the
    // result. Only the last folder gets mode 0700; parents made on the way keep the default mode.
    if (!fs::is_directory(user_folder, error)) {
        fs::create_directories(user_folder, error);
        fs::permissions(user_folder, fs::perms::owner_all, fs::perm_options::replace, error);
    }
    return folder_is_writable(user_folder) ? with_slash(user_folder) : std::string{};
}

void Set_Data_Folders(const std::string& program_folder, const std::string& data_folder)
{
    program_folder_slot() = with_slash(program_folder);
    data_folder_slot() = with_slash(data_folder);
}

const std::string& Program_Folder() { return program_folder_slot(); }
const std::string& Data_Folder() { return data_folder_slot(); }

std::string Path_To_Write(const std::string& path)
{
    const std::string target = data_folder_place(path);
    if (target.empty())
        return path;
    std::error_code error;
    // Creates the target's folders so the caller can open the returned path directly. A failure
    // here is ignored.
    fs::create_directories(fs::path(target).parent_path(), error);
    return target;
}

std::string Path_To_Read(const std::string& path)
{
    const std::string copy = data_folder_place(path);
    std::error_code error;
    // Without a regular file at the mapped place, the original path is read, so files never saved
    // by the editors still come from the program folder.
    return !copy.empty() && fs::is_regular_file(copy, error) ? copy : path;
}

} // namespace blix
