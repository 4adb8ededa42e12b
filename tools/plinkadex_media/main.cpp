// plinkadex_mediagen: makes every file Plinkadex reads from its folder.
//   plinkadex_mediagen --maps DIR [--out DIR] [--preview FILE.png] [--stamp FILE]
//   plinkadex_mediagen --icons DIR
// --out writes sprites/, fonts/, sounds/, music/ and maps/ below DIR;
// --icons writes the desktop icon as DIR/16x16.png ... DIR/256x256.png;
// --preview writes the contact sheet; --stamp is touched when all is written.
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>

#include "Icons.h"
#include "Media.h"
#include "Preview.h"

int main(int argc, char** argv) {
  std::filesystem::path maps, out, preview, stamp, icons;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) {
      std::fprintf(stderr, "plinkadex_mediagen: %s needs a value\n", arg.c_str());
      return 2;
    }
    const char* value = argv[++i];
    if (arg == "--maps") maps = value;
    else if (arg == "--out") out = value;
    else if (arg == "--preview") preview = value;
    else if (arg == "--stamp") stamp = value;
    else if (arg == "--icons") icons = value;
    else {
      std::fprintf(stderr, "plinkadex_mediagen: unknown option %s\n", arg.c_str());
      return 2;
    }
  }
  if (!icons.empty() && maps.empty()) {
    try {
      for (const int size : plinkmedia::kIconSizes) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size) + ".png";
        plinkmedia::write_file_atomically(icons / name, plinkmedia::encode_png(plinkmedia::game_icon(size)));
      }
    } catch (const std::exception& e) {
      std::fprintf(stderr, "plinkadex_mediagen: %s\n", e.what());
      return 1;
    }
    return 0;
  }
  if (maps.empty() || (out.empty() && preview.empty())) {
    std::fprintf(stderr, "usage: plinkadex_mediagen --maps DIR [--out DIR] [--preview FILE.png] [--stamp FILE]\n"
                         "       plinkadex_mediagen --icons DIR\n");
    return 2;
  }
  try {
    using namespace plinkmedia;
    const MediaSet media = make_media(maps, !out.empty());
    if (!out.empty()) {
      for (const MediaFile& f : encode_media(media)) write_file_atomically(out / f.path, f.bytes);
    }
    if (!preview.empty()) write_file_atomically(preview, render_contact_sheet(media));
    if (!stamp.empty()) write_file_atomically(stamp, {'o', 'k', '\n'});
  } catch (const std::exception& e) {
    std::fprintf(stderr, "plinkadex_mediagen: %s\n", e.what());
    return 1;
  }
  return 0;
}
