// Writes the tests' small media (sprites, fonts, sounds, and the walled-in map under every
// level title) into a folder, for trying the program or measuring it before the real media exist.
#include <cstdio>

#include "Fixtures.h"
#include "Maps.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  plinkadex::test::WriteFixtureMedia(dir);
  for (const std::string& title : plinkadex::BuildLevelList()) {
    plinkadex::test::WriteWalledMap(dir / "maps" / (title + ".map"));
  }
  return 0;
}
