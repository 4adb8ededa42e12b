/*
 * Decides where the game's data lives and where its saves are read and written. The program's own
 * location comes from the /proc link. DataFolder then looks for sprites/ beside the program or in
 * the install layout. ChooseGameFolders picks the save folder by actually trying to create a file
 * there. SaveToRead walks readSaves in order and falls back to the save folder.
 */
#include "GameFolders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "Files.h"

namespace plinkadex {

std::string ProgramFolder() {
  std::string path(4096, '\0');
  // readlink does not null-terminate; the result is cut to the n bytes it reported.
  const ssize_t n = readlink("/proc/self/exe", path.data(), path.size() - 1);
  if (n <= 0) return "";
  path.resize(static_cast<size_t>(n));
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string UserDataFolder(const char* xdgDataHome, const char* home) {
  std::string base;
  if (xdgDataHome && xdgDataHome[0] == '/') {
    base = xdgDataHome;
  } else if (home && home[0] == '/') {
    base = std::string(home) + "/.local/share";
  } else {
    return "";
  }
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  return base + "/zeraded/plinkadex/";
}

std::string DataFolder(const std::string& programFolder) {
  struct stat info {};
  if (stat((programFolder + "sprites").c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return programFolder;
  const std::string installed =
      std::filesystem::path(programFolder + "../../../../share/games/zeraded/plinkadex/").lexically_normal().string();
  if (stat((installed + "sprites").c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return installed;
  return programFolder;
}

GameFolders ChooseGameFolders(const std::string& programFolder, const std::string& userFolder) {
  GameFolders f;
  f.data = DataFolder(programFolder);
  // Without a user folder there is nowhere else to put saves, so they stay beside the data even
  // when that folder is read-only.
  if (FolderWritable(f.data) || userFolder.empty()) {
    f.saves = f.data;
    f.readSaves = {f.data};
    return f;
  }
  MakeFolders(userFolder);
  f.saves = userFolder;
  f.readSaves = {userFolder, f.data};
  return f;
}

std::string SaveToRead(const GameFolders& folders, const std::string& name) {
  for (const std::string& folder : folders.readSaves) {
    struct stat info {};
    // lstat counts a link, even a dangling one, as present, so it is chosen here and
    // ReadRegularFile decides what to make of it.
    if (lstat((folder + name).c_str(), &info) == 0) return folder + name;
  }
  return folders.saves + name;
}

}  // namespace plinkadex
