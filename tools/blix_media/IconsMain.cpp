// blix_icons OUTPUT_FOLDER
// Draws the desktop icons as OUTPUT_FOLDER/blix/NxN.png and
// OUTPUT_FOLDER/blix_showcase/NxN.png at every hicolor size.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

#include "Icons.h"
#include "ImageFiles.h"

namespace {

bool write(const std::filesystem::path& file, const blixmedia::Bytes& bytes) {
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  std::filesystem::path part = file;
  part += ".part";
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) return false;
  }
  std::filesystem::rename(part, file, error);
  return !error;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
    return 2;
  }
  try {
    const std::filesystem::path out = argv[1];
    for (const int size : blixmedia::kIconSizes) {
      const std::string name = std::to_string(size) + "x" + std::to_string(size) + ".png";
      if (!write(out / "blix" / name, blixmedia::encodePngRgba(blixmedia::blixIcon(size))) ||
          !write(out / "blix_showcase" / name, blixmedia::encodePngRgba(blixmedia::showcaseIcon(size)))) {
        std::fprintf(stderr, "blix_icons: cannot write %s\n", (out / name).c_str());
        return 1;
      }
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "blix_icons: %s\n", e.what());
    return 1;
  }
  return 0;
}
