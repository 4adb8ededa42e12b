// blix_media_preview MEDIA_FOLDER OUT.png [GAME_FRAMES_FOLDER]
// Reads a generated media tree back from disk and renders one contact sheet:
// every screen, each arena through the game's camera with the players on
// their start cells and in play, the character in both skins (idle and
// running), the models, and every texture. Frames saved from the running game
// (BMP files in GAME_FRAMES_FOLDER) are laid beside them.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "ImageFiles.h"
#include "Raster.h"
#include "Text.h"
#include "TopView.h"

namespace fs = std::filesystem;
using namespace blixmedia;

namespace {

using Part = MediaReader::Part;

// Adds to MediaReader's loading of media files (picture, xFile and md2Frame, as called below) a
// regular font for labels and a bold one for headings.
class Sheet : public MediaReader {
 public:
  explicit Sheet(fs::path media) : MediaReader(std::move(media)), label_("DejaVu Sans", false), title_("DejaVu Sans", true) {}

  // Measures with the regular font only; it chooses between 13 and 11 point for texture labels,
  // which are drawn regular.
  bool fits(const std::string& t, float size, float width) const { return label_.measure(t, size) <= width; }

  // Draws in one flat colour (top and bottom of the gradient are equal) with a soft black shadow
  // one pixel down and right; bold switches to the heading font.
  void text(Image& img, const std::string& s, float x, float y, float size, Color c, bool bold = false, Align a = Align::Left) {
    TextStyle st;
    st.size = size;
    st.top = st.bottom = c;
    st.shadow = {0, 0, 0, 0.8f};
    st.shadowDx = st.shadowDy = 1;
    st.shadowSoft = 1;
    (bold ? title_ : label_).draw(img, s, x, y, st, a);
  }

 private:
  Font label_, title_;
};

Image checker(int w, int h) {
  Image img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.at(x, y) = ((x / 8 + y / 8) % 2) ? rgb(70, 70, 78) : rgb(100, 100, 110);
  return img;
}

// A piece of a play frame around a point, enlarged without smoothing, so
// the pixels the player gets can be counted.
Image zoomed(const Image& frame, float cx, float cy, int half, int factor) {
  // Each output pixel repeats the source pixel at (cx - half + x / factor, cy - half + y /
  // factor), read through clamped at the frame's edges; half 30 and factor 4 turn a 60 x 60 patch
  // into 240 x 240.
  Image out(2 * half * factor, 2 * half * factor);
  for (int y = 0; y < out.height(); ++y)
    for (int x = 0; x < out.width(); ++x) out.at(x, y) = frame.clamped(static_cast<int>(cx) - half + x / factor, static_cast<int>(cy) - half + y / factor);
  return out;
}

// Bounding box centre of the pixels that show a given thing.
bool centreOf(const PlayFrame& f, Shows what, float& cx, float& cy) {
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
  for (int y = 0; y < f.image.height(); ++y)
    for (int x = 0; x < f.image.width(); ++x)
      if (f.at(x, y) == what) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
      }
  // No pixel showed the thing, so x1 kept its start value of -1 and the caller skips this player.
  if (x1 < 0) return false;
  // Centre of the bounding box, not the mean of the pixels: matches from x 100 to 111 give 105.5.
  cx = (x0 + x1) / 2.0f;
  cy = (y0 + y1) / 2.0f;
  return true;
}

// Pictures saved from the running game (BMP), shown beside the sheet's own
// frames; a folder that is missing or empty adds nothing.
std::vector<std::pair<std::string, Image>> savedFrames(const fs::path& folder) {
  std::vector<std::pair<std::string, Image>> out;
  std::error_code ec;
  // The error_code overloads let a missing or unreadable folder give an empty list rather than
  // throw.
  if (folder.empty() || !fs::is_directory(folder, ec)) return out;
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(folder, ec))
    if (e.is_regular_file() && e.path().extension() == ".bmp") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  for (const fs::path& f : files) {
    std::ifstream in(f, std::ios::binary);
    Bytes b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    DecodeResult r = decodeBmp(b);
    // One frame that does not decode throws, and main then stops the whole preview with exit code
    // 1.
    if (!r.image) throw std::runtime_error(f.string() + ": " + r.error);
    out.emplace_back(f.filename().string(), std::move(*r.image));
  }
  return out;
}

// A fixed camera above and to one side looks at the origin; md2Frame fills frameName for the
// chosen frame, which the caller prints as the label, and the skin is read from Maps.
Image characterView(Sheet& s, const std::string& skin, int frame, std::string& frameName) {
  Raster r(220, 260, rgb(24, 26, 38));
  Camera cam;
  cam.eye = {46, 24, 40};
  cam.target = {0, 0, 0};
  cam.fovY = 0.75f;
  r.setCamera(cam);
  std::vector<Vertex> tris = s.md2Frame("MD2/Bomber01.md2", frame, frameName);
  r.draw(tris, &s.picture("Maps/" + skin), {1, 1, 1, 1});
  return r.image();
}

// Draws every part of the X file with its own texture, tint and emissive colour, through one
// camera shared by all models so their sizes can be compared.
Image modelView(Sheet& s, const std::string& file) {
  Raster r(150, 150, rgb(24, 26, 38));
  Camera cam;
  cam.eye = {-1.4f, 2.2f, -1.8f};
  cam.target = {0, 0.3f, 0};
  cam.fovY = 0.6f;
  r.setCamera(cam);
  for (const Part& p : s.xFile("models/" + file)) r.draw(p.tris, p.texture, p.tint, p.emissive);
  return r.image();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: %s MEDIA_FOLDER OUT.png [GAME_FRAMES_FOLDER]\n", argv[0]);
    return 2;
  }
  try {
    Sheet s(argv[1]);
    // Read first, so that a damaged frame stops the preview before any work.
    std::vector<std::pair<std::string, Image>> saved = argc == 4 ? savedFrames(argv[3]) : std::vector<std::pair<std::string, Image>>{};
    // The canvas is a fixed 5200 pixels high; only the rows down to the final y are copied to the
    // output.
    const int W = 1700;
    Image sheet(W, 5200, rgb(12, 13, 20));
    // y is the top of the next row; each heading is drawn at y + 26 and moves y down 40.
    int y = 10;
    auto heading = [&](const std::string& t) {
      s.text(sheet, t, 16, y + 26, 24, rgb(255, 200, 90), true);
      y += 40;
    };

    heading("Screens (Maps/plocha)");
    const char* screens[] = {"Nahravam.bmp", "UVOD.bmp", "O autoroch.bmp", "koniec hry.bmp", "vyhralc.bmp", "vyhralm.bmp"};
    int x = 16;
    for (const char* name : screens) {
      const Image& img = s.picture(std::string("Maps/plocha/") + name);
      sheet.draw(img.resized(400, 300), x, y);
      s.text(sheet, name, x, y + 318, 14, rgb(220, 220, 230));
      x += 416;
      // Screens are 416 apart, so with W at 1700 a row holds four (x 16, 432, 848, 1264); the six
      // screens leave x at 848 on the second row, where the banner block then goes.
      if (x + 400 > W) {
        x = 16;
        y += 330;
      }
    }
    {
      const Image& banner = s.picture("Maps/plocha/zmenanastavenia.BMP");
      sheet.draw(banner, x, y);
      s.text(sheet, "zmenanastavenia.BMP (269 x 40)", x, y + 58, 14, rgb(220, 220, 230));
      // The banner laid over the title as the menu shows it in duel mode.
      Image menu = s.picture("Maps/plocha/UVOD.bmp");
      // Overlaid at full size at y 286 before the title is shrunk, so banner and title scale
      // together.
      menu.draw(banner, 0, 286);
      sheet.draw(menu.resized(400, 300), x + 290, y);
      s.text(sheet, "UVOD.bmp in duel mode", x + 290, y + 318, 14, rgb(220, 220, 230));
      sheet.draw(s.picture("Maps/plocha/Paleta.bmp").resized(240, 180), x, y + 80);
      s.text(sheet, "Paleta.bmp", x, y + 278, 14, rgb(220, 220, 230));
      y += 340;
    }

    heading("Arenas through the game's camera at 640 x 480 (players on their start cells)");
    x = 16;
    // Three arenas at 544 x 408 (the 640 x 480 frame at 0.85), 556 apart: the last ends at 1672,
    // inside W.
    for (int level = 1; level <= 3; ++level) {
      PlayScene start;
      start.level = level;
      sheet.draw(renderPlay(s, start).image.resized(544, 408), x, y);
      char label[32];
      std::snprintf(label, sizeof label, "FileX/level%02d.x", level);
      s.text(sheet, label, x, y + 428, 14, rgb(220, 220, 230));
      x += 556;
    }
    y += 460;

    heading("In play: both players, bombs and a blast in each arena; below, each player at 4x the game's pixels");
    x = 16;
    std::vector<PlayFrame> play;
    // samplePlay() is called again for the labels, so play[i] matches its label only while
    // samplePlay returns the same scenes in the same order on each call.
    for (const PlayScene& scene : samplePlay()) play.push_back(renderPlay(s, scene));
    for (size_t i = 0; i < play.size(); ++i) {
      sheet.draw(play[i].image.resized(544, 408), x, y);
      char label[64];
      std::snprintf(label, sizeof label, "arena %d in play (one cell = %.0f pixels)", samplePlay()[i].level, play[i].cellPixels);
      s.text(sheet, label, x, y + 428, 14, rgb(220, 220, 230));
      x += 556;
    }
    y += 446;
    x = 16;
    // Up to two 240-pixel crops per frame, 256 apart; a player with no tagged pixels in a frame is
    // skipped without leaving a gap.
    for (const PlayFrame& f : play)
      for (Shows who : {Shows::Player0, Shows::Player1}) {
        float cx, cy;
        if (!centreOf(f, who, cx, cy)) continue;
        sheet.draw(zoomed(f.image, cx, cy, 30, 4), x, y);
        x += 256;
      }
    y += 260;

    if (argc == 4) {
      heading(saved.empty() ? "Frames of the running game: none saved yet" : "Frames of the running game");
      x = 16;
      for (const auto& [name, img] : saved) {
        sheet.draw(img.resized(544, 408), x, y);
        s.text(sheet, name, x, y + 428, 14, rgb(220, 220, 230));
        x += 556;
        if (x + 544 > W) {
          x = 16;
          y += 446;
        }
      }
      // Steps past a partly filled last row; after a wrap x is already 16 and y has already moved.
      if (x > 16) y += 446;
    }

    heading("Character MD2/Bomber01.md2 in both skins, and the models");
    x = 16;
    for (const char* skin : {"zorvan4.bmp", "zorvan.bmp"})
      for (int frame : {0, 10}) {
        std::string frameName;
        sheet.draw(characterView(s, skin, frame, frameName), x, y);
        s.text(sheet, std::string(skin) + " / " + frameName, x, y + 280, 14, rgb(220, 220, 230));
        x += 232;
      }
    y += 300;
    x = 16;
    for (const char* model : {"00krabica.X", "00bomba.X", "00bonusA.X", "00bonusB.X", "00bonusC.X", "00bonusD.X", "00bonusE.X"}) {
      sheet.draw(modelView(s, model), x, y);
      s.text(sheet, model, x, y + 168, 14, rgb(220, 220, 230));
      x += 166;
    }
    y += 190;

    heading("Textures (Maps, Maps/inventar)");
    x = 16;
    std::vector<std::string> textures;
    // Every regular file directly in Maps, without entering subfolders, plus one file from
    // Maps/inventar added by hand; u8string keeps the UTF-8 bytes of each name as they are.
    for (const auto& e : fs::directory_iterator(fs::path(argv[1]) / "Maps"))
      if (e.is_regular_file()) {
        std::u8string n = e.path().filename().u8string();
        textures.push_back("Maps/" + std::string(n.begin(), n.end()));
      }
    textures.push_back("Maps/inventar/zvitoklogo.bmp");
    std::sort(textures.begin(), textures.end());
    for (const std::string& t : textures) {
      const Image& img = s.picture(t);
      Image tile = checker(128, 128);
      // Textures at most 64 wide are scaled on both axes by the whole factor 128 / width, which
      // keeps their shape: 32 x 16 becomes 128 x 64; wider ones are squeezed to 128 x 128.
      tile.draw(img.width() <= 64 ? img.resized(img.width() * (128 / img.width()), img.height() * (128 / img.width())) : img.resized(128, 128), 0, 0);
      sheet.draw(tile, x, y);
      std::string label = t.substr(t.rfind('/') + 1);
      // 13 point if the label fits the 132 pixels before the next tile, else 11.
      s.text(sheet, label, x, y + 146, s.fits(label, 13, 132) ? 13 : 11, rgb(220, 220, 230));
      char size[32];
      std::snprintf(size, sizeof size, "%d x %d", img.width(), img.height());
      s.text(sheet, size, x, y + 163, 12, rgb(150, 150, 170));
      x += 140;
      if (x + 128 > W) {
        x = 16;
        y += 180;
      }
    }
    y += 190;
    Image out(W, y);
    out.draw(sheet, 0, 0);
    Bytes png = encodePng(out);
    std::ofstream f(argv[2], std::ios::binary);
    f.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    if (!f) throw std::runtime_error(std::string("cannot write ") + argv[2]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "blix_media_preview: %s\n", e.what());
    return 1;
  }
  return 0;
}
