// blix_media OUTPUT_FOLDER
// Lays out blix's media tree (textures, screens, models, arenas, character,
// sound) under OUTPUT_FOLDER. The same build always writes the same bytes.
#include <cstdio>
#include <exception>

#include "Media.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
    return 2;
  }
  try {
    blixmedia::MediaSet media = blixmedia::generateMedia();
    std::string error;
    if (!blixmedia::writeMediaTree(media, argv[1], error)) {
      std::fprintf(stderr, "blix_media: %s\n", error.c_str());
      return 1;
    }
    std::printf("blix_media: %zu files in %s\n", media.files().size(), argv[1]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "blix_media: %s\n", e.what());
    return 1;
  }
  return 0;
}
