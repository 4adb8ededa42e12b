// blix_icons OUTPUT_FOLDER
// Draws the desktop icons as OUTPUT_FOLDER/blix/NxN.png and
// OUTPUT_FOLDER/blix_showcase/NxN.png at every hicolor size.
#include <cstdio>
#include <exception>
#include <string>

#include "Icons.h"
#include "Media.h"

int main(int argc, char** argv) {
  // A wrong argument count exits with 2, which keeps usage errors apart from the 1 returned when
  // drawing or writing fails.
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
    return 2;
  }
  // Exceptions thrown while drawing, encoding or writing are caught here, printed with the tool's
  // prefix, and turn into exit code 1.
  try {
    blixmedia::MediaSet icons;
    // Each size adds two entries, such as "blix/16x16.png" and "blix_showcase/16x16.png". Every
    // entry is collected in memory before writeMediaTree writes anything.
    for (const int size : blixmedia::kIconSizes) {
      const std::string name = std::to_string(size) + "x" + std::to_string(size) + ".png";
      icons.add("blix/" + name, blixmedia::encodePngRgba(blixmedia::blixIcon(size)));
      icons.add("blix_showcase/" + name, blixmedia::encodePngRgba(blixmedia::showcaseIcon(size)));
    }
    std::string error;
    if (!blixmedia::writeMediaTree(icons, argv[1], error)) {
      std::fprintf(stderr, "blix_icons: %s\n", error.c_str());
      return 1;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "blix_icons: %s\n", e.what());
    return 1;
  }
  return 0;
}
