// The game's media tree, built in memory by the generator units and then
// written out under one root folder.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "ImageFiles.h"

namespace blixmedia {

class MediaSet {
 public:
  // Paths are relative to the media folder, "/"-separated, UTF-8.
  void add(const std::string& path, Bytes bytes);
  void addText(const std::string& path, const std::string& text);
  // A folder the game writes into or looks in even when nothing ships there.
  void addFolder(const std::string& path) { folders_.push_back(path); }
  const std::map<std::string, Bytes>& files() const { return files_; }
  const std::vector<std::string>& folders() const { return folders_; }

 private:
  std::map<std::string, Bytes> files_;
  std::vector<std::string> folders_;
};

// Generator units, one per kind of media.
void addTextures(MediaSet& media);    // textures, icons, particles, glow, lens flare, inventory
void addScreens(MediaSet& media);     // full-screen pictures and the palette
void addModels(MediaSet& media);      // crate, bomb, pick-ups and the floor plane
void addArenas(MediaSet& media);      // the three levels and their scene files
void addCharacter(MediaSet& media);   // the MD2 character and its two skins
void addSound(MediaSet& media);       // sound effects
void addShowcase(MediaSet& media);    // the engine showcase's slope floor and hex tile
void addNetScreens(MediaSet& media);    // network play: key line, banners, address box
void addPlayerScreens(MediaSet& media); // intro banner and strip for the computer opponent and gamepads

MediaSet generateMedia();

// Whether arena `level` (1..3) has a wall block on the cell (x, z), the
// closing walls around the field (x = +-8, z = +-6) included.
bool arenaWall(int level, int x, int z);

// Writes every file under root (creating folders); each file goes to a
// temporary name first and is renamed into place, so no half-written file is
// left behind. Returns false with a message on the first failure.
bool writeMediaTree(const MediaSet& media, const std::filesystem::path& root, std::string& error);

}  // namespace blixmedia
