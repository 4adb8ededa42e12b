/*
 * Builds the whole media tree in memory and writes it to disk. generateMedia registers the folders
 * first and then runs each generator unit in a fixed order, and each unit adds files to the shared
 * MediaSet. writeMediaTree creates every registered folder, then writes the files in the map's
 * path order. It skips files already identical on disk and replaces the rest through a .part file
 * and a rename.
 */
#include "Media.h"

#include <fstream>
#include <system_error>

namespace blixmedia {

// Assigns into the map, so a repeated path keeps only the last bytes added.
void MediaSet::add(const std::string& path, Bytes bytes) { files_[path] = std::move(bytes); }

// Stores the string's bytes unchanged, with no terminator and no line-ending conversion.
void MediaSet::addText(const std::string& path, const std::string& text) { add(path, Bytes(text.begin(), text.end())); }

MediaSet generateMedia() {
  MediaSet media;
  // Every media folder of the program, including those that start empty: the
  // light editor saves into Light/, and Maps/anim/ and engin/ are looked in.
  for (const char* folder : {"FileX", "Sound", "Light", "Scena", "Maps/anim", "Maps/plocha", "Maps/inventar", "Maps", "MD2", "models", "engin"})
    media.addFolder(folder);
  addTextures(media);
  addScreens(media);
  addModels(media);
  addArenas(media);
  addCharacter(media);
  addSound(media);
  addShowcase(media);
  addPlayerScreens(media);
  addNetScreens(media);
  return media;
}

bool writeMediaTree(const MediaSet& media, const std::filesystem::path& root, std::string& error) {
  namespace fs = std::filesystem;
  for (const std::string& rel : media.folders()) {
    std::error_code ec;
    // Passing the relative path as u8string makes its bytes read as UTF-8 whatever the platform's
    // narrow encoding is.
    fs::create_directories(root / fs::path(std::u8string(rel.begin(), rel.end())), ec);
    if (ec) {
      error = "cannot create folder " + (root / rel).string() + ": " + ec.message();
      return false;
    }
  }
  for (const auto& [rel, bytes] : media.files()) {
    fs::path target = root / fs::path(std::u8string(rel.begin(), rel.end()));
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    if (ec) {
      error = "cannot create folder " + target.parent_path().string() + ": " + ec.message();
      return false;
    }
    // Leave a file alone when it already holds these bytes (keeps time stamps stable).
    if (fs::is_regular_file(target, ec) && fs::file_size(target, ec) == bytes.size()) {
      std::ifstream in(target, std::ios::binary);
      Bytes old(bytes.size());
      // A short read or any difference falls through to rewriting, and a failed file_size yields a
      // value that can't equal bytes.size().
      if (in.read(reinterpret_cast<char*>(old.data()), static_cast<std::streamsize>(old.size())) && old == bytes) continue;
    }
    fs::path temp = target;
    temp += ".part";
    {
      // The temporary file sits next to target, so the rename stays inside one folder.
      std::ofstream out(temp, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
      out.close();
      // close flushes the stream, so this check also catches write errors that only surface at the
      // flush.
      if (!out) {
        fs::remove(temp, ec);
        error = "cannot write " + temp.string();
        return false;
      }
    }
    // rename replaces an existing target, so the path holds either the old file or the complete
    // new one.
    fs::rename(temp, target, ec);
    if (ec) {
      fs::remove(temp, ec);
      error = "cannot rename " + temp.string() + " to " + target.string() + ": " + ec.message();
      return false;
    }
  }
  return true;
}

}  // namespace blixmedia
