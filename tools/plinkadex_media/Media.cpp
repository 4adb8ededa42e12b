/*
 * Builds the game's media in memory and turns it into files. Level texts are read and checked
 * against the fixed title list. Sprites and three bitmap fonts are drawn from typeface patterns,
 * and sounds and the theme are synthesised only when audio is wanted. encode_media then pairs each
 * piece with a relative path and its encoded bytes, and write_file_atomically puts each of them on
 * disk.
 */
#include "Media.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "BitmapFont.h"
#include "Levels.h"

namespace plinkmedia {

// File names are the zero-padded index, so i = 7 reads 07.txt, while error messages count levels
// from 1. The count comes from kLevelTitles, and the first bad file stops the whole read.
std::vector<MapLayout> read_levels(const std::filesystem::path& map_folder) {
  std::vector<MapLayout> levels;
  for (std::size_t i = 0; i < kLevelTitles.size(); ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "%02zu.txt", i);
    const std::filesystem::path path = map_folder / name;
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read level file " + path.string());
    // The file is read in binary so the parser sees its exact bytes, line endings included.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    MapParse parsed = parse_map_text(text, path.string());
    if (!parsed.layout) throw std::runtime_error(parsed.error);
    // The title on the first line must match the list entry for this slot, which pins each file to
    // its place in the play order.
    if (parsed.layout->title != kLevelTitles[i])
      throw std::runtime_error(path.string() + " line 1: title \"" + parsed.layout->title + "\" but level " +
                               std::to_string(i + 1) + " is \"" + std::string(kLevelTitles[i]) + "\"");
    levels.push_back(std::move(*parsed.layout));
  }
  return levels;
}

// The fonts are returned as menu, menudark, score; the preview reads them back by position, so
// this order must hold.
std::vector<NamedImage> make_fonts(const Typeface& sans_bold, const Typeface& mono_bold) {
  FontStyle menu;
  menu.pixel_size = 17;
  menu.height = 25;
  menu.baseline = 18;
  menu.top = rgb(255, 250, 200);
  menu.bottom = rgb(255, 170, 40);
  menu.outline = {};
  menu.shadow = rgb(70, 30, 20);

  // Copying menu keeps size, height and baseline identical, so only the colours differ and dark
  // text lines up with menu text.
  FontStyle dark = menu;
  dark.top = rgb(120, 124, 140);
  dark.bottom = rgb(80, 84, 100);
  dark.shadow = rgb(30, 32, 44);

  FontStyle score;
  score.pixel_size = 13;
  score.height = 16;
  score.baseline = 11;
  score.fixed_advance = 8;
  score.top = rgb(240, 250, 255);
  score.bottom = rgb(130, 200, 255);
  score.zero_face = &sans_bold;  // an open oval: the mono face's dotted zero reads as an eight

  return {{"fonts/menu.fnt", make_bitmap_font(sans_bold, menu)},
          {"fonts/menudark.fnt", make_bitmap_font(sans_bold, dark)},
          {"fonts/score.fnt", make_bitmap_font(mono_bold, score)}};
}

MediaSet make_media(const std::filesystem::path& map_folder, bool with_audio) {
  MediaSet media;
  // Levels are read first, so a bad level file fails before any drawing or synthesis starts.
  media.levels = read_levels(map_folder);
  const Typeface sans_bold("DejaVu Sans:bold");
  const Typeface condensed_bold("DejaVu Sans:bold:width=75");
  const Typeface mono_bold("DejaVu Sans Mono:bold");
  media.sprites = make_sprites({sans_bold, mono_bold});
  // The fonts get the condensed face as their sans face, while the sprites use the regular one.
  media.fonts = make_fonts(condensed_bold, mono_bold);
  // Without audio, sounds and theme stay empty, and encode_media skips the music file because the
  // theme is empty.
  if (with_audio) {
    media.sounds = make_sounds();
    media.theme = make_theme();
  }
  return media;
}

std::vector<MediaFile> encode_media(const MediaSet& media) {
  std::vector<MediaFile> files;
  // Files come out as sprites, fonts, sounds, theme, then maps; each map is named after its title
  // and compiled with its play-order index.
  for (const NamedImage& s : media.sprites) files.push_back({s.path, encode_bmp(s.image)});
  for (const NamedImage& f : media.fonts) files.push_back({f.path, encode_bmp(f.image)});
  for (const NamedSound& s : media.sounds) files.push_back({s.path, encode_wav(s.samples, kSampleRate)});
  if (!media.theme.left.empty()) files.push_back({"music/plinkadex.ogg", encode_ogg(media.theme, kMusicRate)});
  for (std::size_t i = 0; i < media.levels.size(); ++i)
    files.push_back({"maps/" + media.levels[i].title + ".map", compile_map(media.levels[i], static_cast<int>(i))});
  return files;
}

// The temporary sits beside the target with a .part suffix, so the final rename stays within one
// folder. On any failure the temporary is removed before the exception leaves.
void write_file_atomically(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  if (ec) throw std::runtime_error("cannot create folder " + path.parent_path().string() + ": " + ec.message());
  std::filesystem::path temp = path;
  temp += ".part";
  {
    // The inner scope closes the stream before the rename, so the renamed file holds every written
    // byte.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) {
      out.close();
      std::filesystem::remove(temp, ec);
      throw std::runtime_error("cannot write " + path.string());
    }
  }
  // std::filesystem::rename replaces an existing file at path in one step.
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    std::error_code ignored;
    std::filesystem::remove(temp, ignored);
    throw std::runtime_error("cannot replace " + path.string() + ": " + ec.message());
  }
}

}  // namespace plinkmedia
