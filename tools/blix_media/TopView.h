// The arena as the game's camera shows it, drawn from a media tree on disk by
// our own small renderer: the camera 16 units above looking straight down at
// 640 x 480, the ambient light and the two player lights of a level without a
// light file, the floor and wall meshes, the crates of the scene file, the
// characters with the game's transform, bombs, the light pools under the
// players and the blast fire. Every pixel also records what it shows, so tests
// can measure the picture (the brightness of floor, walls and crates, the
// size of a character).
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "Image.h"
#include "ImageFiles.h"
#include "Mesh.h"

namespace blixmedia {

// Reads the files of a media tree back: pictures through our BMP/DDS readers,
// X files through Assimp, MD2 frames and scene files by hand. Every damaged or
// missing file throws std::runtime_error naming it.
class MediaReader {
 public:
  explicit MediaReader(std::filesystem::path media) : media_(std::move(media)) {}

  struct Part {
    std::vector<Vertex> tris;
    const Image* texture = nullptr;
    Color tint{1, 1, 1, 1}, emissive{0, 0, 0, 1};
  };

  Bytes read(const std::string& rel) const;
  const Image& picture(const std::string& rel);
  // Every mesh of an X file in the game's own (left-handed) coordinates
  // (read once, then kept).
  const std::vector<Part>& xFile(const std::string& rel);
  // One frame of an MD2 file as a triangle list in model units (y up).
  std::vector<Vertex> md2Frame(const std::string& rel, int frame, std::string& name);
  // Positions of the objects of a scene file.
  std::vector<Vec3> sceneObjects(const std::string& rel);
  const std::filesystem::path& folder() const { return media_; }

 private:
  std::filesystem::path media_;
  std::map<std::string, Image> pictures_;
  std::map<std::string, std::vector<Part>> meshes_;
};

// What a pixel of a play frame shows.
enum class Shows : uint8_t { Nothing, Floor, Wall, Crate, Player0, Player1, Bomb, Fire, Ground };

struct PlayScene {
  struct Player {
    Vec3 at;
    float heading = 45;  // degrees as the rules store them: 45 right, 225 left, -45 up, 135 down
    int frame = 0;       // MD2 frame: 0..7 standing, 8..15 running
  };
  int level = 1;
  Player players[2] = {{{7, 0, 5}, 225, 0}, {{-7, 0, -5}, 45, 0}};
  std::vector<Vec3> bombs;                 // cells
  std::vector<std::pair<Vec3, int>> fire;  // blasted cells and the player whose bomb it was
  std::vector<Vec3> cratesGone;            // crates of the scene file already destroyed
};

struct PlayFrame {
  Image image;
  std::vector<Shows> shows;  // one per pixel, row by row
  float cellPixels = 0;      // width of one floor cell on the screen
  Shows at(int x, int y) const { return shows[static_cast<size_t>(y) * image.width() + x]; }
};

PlayFrame renderPlay(MediaReader& media, const PlayScene& scene, int width = 640, int height = 480);

// Three moments of play, one per arena: both players on the move, a bomb
// ticking, a blast running along a row of crates.
std::vector<PlayScene> samplePlay();

}  // namespace blixmedia
