// Writes the tests' small media (sprites, fonts, sounds and one walled-in map as the first
// level) into a folder, for trying the program or measuring it before the real media exist.
#include <cstdio>

#include "Fixtures.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  plinkadex::test::WriteFixtureMedia(dir);
  plinkadex::test::WriteWalledMap(dir / "maps" / "go easy on me.map");
  return 0;
}
