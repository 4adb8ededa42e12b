// Everything the game folder needs, made in memory: pictures, fonts, sounds,
// the theme and the compiled maps.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "MapText.h"
#include "Music.h"
#include "Sounds.h"
#include "Sprites.h"

namespace plinkmedia {

struct MediaFile {
  std::string path;  // relative to the game folder
  std::vector<std::uint8_t> bytes;
};

struct MediaSet {
  std::vector<NamedImage> sprites;
  std::vector<NamedImage> fonts;  // menu, menudark, score
  std::vector<NamedSound> sounds;
  StereoTrack theme;
  std::vector<MapLayout> levels;  // in play order
};

// Reads the 40 level texts 00.txt .. 39.txt from map_folder. Throws
// std::runtime_error with the file, line and fault for any bad level.
std::vector<MapLayout> read_levels(const std::filesystem::path& map_folder);

std::vector<NamedImage> make_fonts(const Typeface& sans_bold, const Typeface& mono_bold);

MediaSet make_media(const std::filesystem::path& map_folder, bool with_audio);

// Encodes every piece into the bytes of its file.
std::vector<MediaFile> encode_media(const MediaSet& media);

// Writes a file through a temporary beside it and a rename, so a reader never
// sees half a file. Throws std::runtime_error naming the path on failure.
void write_file_atomically(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

}  // namespace plinkmedia
