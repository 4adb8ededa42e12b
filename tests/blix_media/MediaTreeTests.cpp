// The media tree as a whole: reproducible, complete, and in the file formats
// and sizes the game reads.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <regex>
#include <set>
#include <sys/wait.h>

#include "ImageFiles.h"
#include "MediaFiles.h"

using namespace mediatest;

namespace {

// Files with their bytes, and folders (as empty entries ending in "/").
std::map<std::string, std::vector<uint8_t>> treeContents(const fs::path& root) {
  // Keys are paths relative to root, so two trees compare equal only when they hold the same names
  // with the same bytes. Folders get a trailing "/" entry so an empty folder still counts.
  std::map<std::string, std::vector<uint8_t>> out;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    // generic_u8string always uses "/" as the separator, which is what lets these keys match names
    // written like "Maps/plocha/UVOD.bmp". Copying the u8string byte by byte keeps non-ASCII names
    // as UTF-8.
    std::u8string rel = fs::relative(e.path(), root).generic_u8string();
    std::string name(rel.begin(), rel.end());
    if (e.is_regular_file()) out[name] = readFile(e.path());
    else if (e.is_directory()) out[name + "/"] = {};
  }
  return out;
}

// v & (v - 1) clears the lowest set bit, so it is zero only when one bit is set. For example, 64 &
// 63 = 0 is accepted, while 96 & 95 = 64 is rejected. The leading v test rejects 0.
bool isPowerOfTwo(uint32_t v) { return v && !(v & (v - 1)); }

// ok is set only when bmpInfo finds a well-formed header and all the pixel rows fit in the file.
// The other fields are filled in even when ok stays false.
struct BmpInfo {
  bool ok = false;
  int32_t width = 0, height = 0;
  uint16_t bpp = 0;
  uint32_t compression = 0, alphaMask = 0, dataOffset = 0;
};

BmpInfo bmpInfo(const std::vector<uint8_t>& b) {
  BmpInfo i;
  // 54 bytes is the 14-byte file header plus a 40-byte info header. The size field at offset 2
  // must equal the real length, so a truncated or padded file is rejected here.
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M' || u32(b, 2) != b.size()) return i;
  i.dataOffset = u32(b, 10);
  uint32_t infoSize = u32(b, 14);
  i.width = static_cast<int32_t>(u32(b, 18));
  i.height = static_cast<int32_t>(u32(b, 22));
  i.bpp = u16(b, 28);
  i.compression = u32(b, 30);
  // The alpha mask sits 52 bytes into the info header, which needs a header of at least 56 bytes.
  // A plain 40-byte header leaves alphaMask at 0.
  if (infoSize >= 56) i.alphaMask = u32(b, 14 + 52);
  // Each row is rounded up to a multiple of 4 bytes. For example, width 269 at 24 bpp is 807
  // bytes, and (807 + 3) & ~3 = 808.
  uint64_t stride = (static_cast<uint64_t>(i.width) * i.bpp / 8 + 3) & ~3ull;
  // A negative height (top-down rows) fails the height > 0 test. The last check requires every
  // row, starting at dataOffset, to lie inside the file.
  i.ok = i.width > 0 && i.height > 0 && i.dataOffset + stride * i.height <= b.size();
  return i;
}

// The names the game opens, in the folders it opens them from.
const char* const kNamedFiles[] = {
    "FileX/level01.x", "FileX/level02.x", "FileX/level03.x", "FileX/Plane.x",
    "Scena/level01.scena", "Scena/level02.scena", "Scena/level03.scena",
    "models/00krabica.X", "models/00bomba.X", "models/00bonusA.X", "models/00bonusB.X", "models/00bonusC.X",
    "models/00bonusD.X", "models/00bonusE.X",
    "MD2/Bomber01.md2",
    "Maps/nic.bmp", "Maps/zorvan4.bmp", "Maps/zorvan.bmp", "Maps/bonusA.bmp", "Maps/bonusB.bmp", "Maps/bonusC.bmp",
    "Maps/bonusD.bmp", "Maps/bonusE.bmp", "Maps/blix\xC4\x8C.bmp", "Maps/blixM.bmp", "Maps/light.dds", "Maps/plamenC.dds", "Maps/plamenM.dds", "Maps/ram.dds",
    "Maps/len01.dds", "Maps/len02.dds", "Maps/len03.dds", "Maps/len04.dds", "Maps/source.dds",
    "Maps/plocha/Nahravam.bmp", "Maps/plocha/UVOD.bmp", "Maps/plocha/zmenanastavenia.BMP", "Maps/plocha/O autoroch.bmp",
    "Maps/plocha/koniec hry.bmp", "Maps/plocha/vyhralc.bmp", "Maps/plocha/vyhralm.bmp", "Maps/plocha/zasahc.bmp",
    "Maps/plocha/zasahm.bmp", "Maps/plocha/Paleta.bmp",
    "Maps/inventar/zvitoklogo.bmp",
    "Sound/explode.wav",
};

}  // namespace

// The generator runs into two fresh folders and the results must match byte for byte. Every
// generated entry must also appear, identical, in the build's media folder. Extra entries in the
// build are only checked for ".part" names.
TEST(MediaTree, SameBytesOnEveryRunAndInTheBuild) {
  TempDir a, b;
  ASSERT_FALSE(a.path().empty());
  // std::system returns 0 only when the tool exits successfully; its normal output is discarded.
  ASSERT_EQ(std::system((std::string(BLIX_MEDIA_EXE) + " " + quoted(a.path() / "media") + " > /dev/null").c_str()), 0);
  ASSERT_EQ(std::system((std::string(BLIX_MEDIA_EXE) + " " + quoted(b.path() / "media") + " > /dev/null").c_str()), 0);
  auto first = treeContents(a.path() / "media"), second = treeContents(b.path() / "media");
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first, second);
  auto built = treeContents(mediaDir());
  for (const auto& [rel, bytes] : first) {
    // An ASSERT ends the test, so only the first missing entry is reported.
    ASSERT_TRUE(built.count(rel)) << rel << " missing from the build's media folder";
    EXPECT_TRUE(built[rel] == bytes) << rel << " differs from the build's copy";
  }
  // No half-written leftovers.
  for (const auto& [rel, bytes] : built) EXPECT_EQ(rel.find(".part"), std::string::npos) << rel;
}

TEST(MediaTree, EveryFileTheGameOpensIsThere) {
  for (const char* rel : kNamedFiles) {
    fs::path p = mediaPath(rel);
    EXPECT_TRUE(fs::is_regular_file(p)) << rel;
    // Checking that the file exists before calling file_size keeps a missing file from throwing;
    // it is reported by the line above instead.
    if (fs::is_regular_file(p)) {
      EXPECT_GT(fs::file_size(p), 0u) << rel;
    }
  }
  // The Light folder must exist, and the check below also requires it to be empty.
  for (const char* folder : {"FileX", "Sound", "Light", "Scena", "Maps/anim", "Maps/plocha", "Maps/inventar", "Maps", "MD2", "models", "engin"})
    EXPECT_TRUE(fs::is_directory(mediaDir() / folder)) << folder;
  // Without light files the built-in red and blue lights follow the players.
  if (fs::exists(mediaDir() / "Light"))
    for (const auto& e : fs::directory_iterator(mediaDir() / "Light")) ADD_FAILURE() << "unexpected light file " << e.path();
}

// Each BMP must parse, match its listed size exactly, and use 24 or 32 bits per pixel.
TEST(MediaTree, PicturesHaveTheSizesTheGameDrawsThemAt) {
  struct Case {
    const char* rel;
    int width, height;
  };
  const Case cases[] = {
      {"Maps/plocha/Nahravam.bmp", 640, 480},  {"Maps/plocha/UVOD.bmp", 640, 480},
      {"Maps/plocha/O autoroch.bmp", 640, 480}, {"Maps/plocha/koniec hry.bmp", 640, 480},
      {"Maps/plocha/vyhralc.bmp", 640, 480},   {"Maps/plocha/vyhralm.bmp", 640, 480},
      {"Maps/plocha/zmenanastavenia.BMP", 269, 40},
      {"Maps/bonusA.bmp", 32, 32}, {"Maps/bonusB.bmp", 32, 32}, {"Maps/bonusC.bmp", 32, 32},
      {"Maps/bonusD.bmp", 32, 32}, {"Maps/bonusE.bmp", 32, 32},
  };
  for (const Case& c : cases) {
    BmpInfo i = bmpInfo(readFile(mediaPath(c.rel)));
    ASSERT_TRUE(i.ok) << c.rel;
    EXPECT_EQ(i.width, c.width) << c.rel;
    EXPECT_EQ(i.height, c.height) << c.rel;
    EXPECT_TRUE(i.bpp == 24 || i.bpp == 32) << c.rel;
  }
  // Both skins share the layout the model's texture coordinates are made for.
  BmpInfo red = bmpInfo(readFile(mediaPath("Maps/zorvan4.bmp"))), blue = bmpInfo(readFile(mediaPath("Maps/zorvan.bmp")));
  ASSERT_TRUE(red.ok && blue.ok);
  auto md2 = readFile(mediaPath("MD2/Bomber01.md2"));
  // In the MD2 header, offsets 8 and 12 hold the skin width and height. The red skin must have
  // exactly those dimensions, and the blue skin must then match red.
  EXPECT_EQ(red.width, static_cast<int32_t>(u32(md2, 8)));
  EXPECT_EQ(red.height, static_cast<int32_t>(u32(md2, 12)));
  EXPECT_EQ(blue.width, red.width);
  EXPECT_EQ(blue.height, red.height);
}

// While the computer plays blue the intro lays its banner at (24, 406) over
// blue's entry in the controls panel: no letter of blue's keys may show
// around it. The keys are drawn near white on the panel's dark shade.
TEST(MediaTree, ComputerBannerCoversTheBluePlayersKeys) {
  auto title = blixmedia::decodeBmp(readFile(mediaPath("Maps/plocha/UVOD.bmp")));
  auto banner = blixmedia::decodeBmp(readFile(mediaPath("Maps/plocha/pocitac.bmp")));
  ASSERT_TRUE(title.image && banner.image);
  // The banner's rectangle begins at (24, 406) and extends by the decoded banner's own width and
  // height.
  const int left = 24, top = 406, right = left + banner.image->width(), bottom = top + banner.image->height();
  // Counts near-white pixels, those with all three channels above 0.8, in the half-open rectangle
  // x0 ≤ x < x1, y0 ≤ y < y1.
  auto letters = [&](int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const blixmedia::Color& c = title.image->at(x, y);
        n += c.r > 0.8f && c.g > 0.8f && c.b > 0.8f;
      }
    return n;
  };
  // Blue's name and keys sit between red's entry (above 404) and the panel's foot (466).
  EXPECT_GT(letters(24, 404, 276, 466), 100) << "blue's entry is drawn";
  // This checks the strip under the banner, then the strip to its right. If the banner reaches y
  // 466 or x 276, that range is empty and its count is 0.
  EXPECT_EQ(letters(24, bottom, 276, 466), 0) << "keys left below the banner";
  EXPECT_EQ(letters(right, 404, 276, 466), 0) << "keys left beside the banner";
}

TEST(MediaTree, TexturesNamedByTheMeshesExistWithPowerOfTwoSizes) {
  std::set<std::string> names;
  // Capture group 1 is the quoted file name after TextureFilename {. Collecting names in a set
  // means a texture shared by several meshes is checked once.
  const std::regex texture("TextureFilename\\s*\\{\\s*\"([^\"]+)\"");
  for (const char* dir : {"FileX", "models"})
    for (const auto& e : fs::directory_iterator(mediaDir() / dir)) {
      auto bytes = readFile(e.path());
      std::string text(bytes.begin(), bytes.end());
      for (auto it = std::sregex_iterator(text.begin(), text.end(), texture); it != std::sregex_iterator(); ++it) names.insert((*it)[1]);
    }
  // At least 12 distinct names are required, so a regex that matches nothing cannot pass silently.
  EXPECT_GE(names.size(), 12u);
  for (const std::string& n : names) {
    // Texture names are looked up in the Maps folder.
    auto b = readFile(mediaPath("Maps/" + n));
    BmpInfo i = bmpInfo(b);
    ASSERT_TRUE(i.ok) << n;
    EXPECT_TRUE(isPowerOfTwo(i.width) && isPowerOfTwo(i.height)) << n;
  }
}

// A DDS file has 4 magic bytes and a 124-byte header, 128 bytes in all. Height is at 12 and width
// at 16, the pixel-format flags at 80, and the FourCC at 84.
TEST(MediaTree, DdsFilesAreBgraWithAlphaAndOneIsCompressed) {
  int compressed = 0;
  for (const char* n : {"light.dds", "ram.dds", "len01.dds", "len02.dds", "len03.dds", "len04.dds", "source.dds"}) {
    auto b = readFile(mediaPath(std::string("Maps/") + n));
    ASSERT_GE(b.size(), 128u) << n;
    EXPECT_EQ(u32(b, 0), 0x20534444u) << n;  // "DDS "
    EXPECT_EQ(u32(b, 4), 124u) << n;
    uint32_t h = u32(b, 12), w = u32(b, 16), pfFlags = u32(b, 80), fourCC = u32(b, 84);
    EXPECT_TRUE(isPowerOfTwo(w) && isPowerOfTwo(h)) << n;
    // Flag 0x4 marks a FourCC (block-compressed) pixel format.
    if (pfFlags & 0x4) {
      ++compressed;
      EXPECT_TRUE(fourCC == 0x31545844u || fourCC == 0x35545844u) << n;  // DXT1 or DXT5
      size_t block = fourCC == 0x31545844u ? 8 : 16;
      // Block formats store 4 x 4 pixel blocks of 8 or 16 bytes. For example, 64 x 64 with 16-byte
      // blocks gives 16 * 16 * 16 = 4096 bytes, plus 128 for the header. An exact size also rules
      // out mipmaps.
      EXPECT_EQ(b.size(), 128 + (w / 4) * (h / 4) * block) << n;
    } else {
      // A red mask of 0x00FF0000 with alpha in the top byte puts each pixel's bytes in the order
      // B, G, R, A. The floor-glow test relies on this by reading alpha at byte 3.
      EXPECT_EQ(u32(b, 88), 32u) << n;
      EXPECT_EQ(u32(b, 92), 0x00FF0000u) << n;
      EXPECT_EQ(u32(b, 104), 0xFF000000u) << n;  // alpha mask
      EXPECT_TRUE(pfFlags & 0x1) << n;          // has alpha
      // For example, 64 x 64 gives 128 + 16384 = 16512 bytes.
      EXPECT_EQ(b.size(), 128 + w * h * 4) << n;
    }
  }
  EXPECT_GE(compressed, 1);
}

TEST(MediaTree, FloorGlowSitsInTheMiddleOfItsSquare) {
  // The picture is stretched over 50 x 50 units; the glow must stay within a
  // few units of the player, i.e. inside the central ~12% of the picture.
  auto b = readFile(mediaPath("Maps/light.dds"));
  uint32_t h = u32(b, 12), w = u32(b, 16);
  // The pixel indexing below assumes this uncompressed layout.
  ASSERT_EQ(b.size(), 128 + w * h * 4);
  auto alpha = [&](uint32_t x, uint32_t y) { return b[128 + (y * w + x) * 4 + 3]; };
  EXPECT_GT(alpha(w / 2, h / 2), 200);
  int softPixels = 0;
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w; ++x) {
      // r is the distance of the pixel's centre from the picture's centre, in fractions of the
      // picture. Beyond r = 0.075, which is 3.75 of the 50 units, alpha may be at most 2.
      double r = std::hypot((x + 0.5) / w - 0.5, (y + 0.5) / h - 0.5);
      if (r > 0.075) {
        EXPECT_LE(alpha(x, y), 2) << x << "," << y;
      }
      // Counts partly transparent pixels in the ring from 0.02 to 0.05. A hard-edged disc would
      // leave this ring nearly empty.
      if (r > 0.02 && r < 0.05 && alpha(x, y) > 10 && alpha(x, y) < 245) ++softPixels;
    }
  EXPECT_GT(softPixels, 50) << "the glow should fade out softly";
}

TEST(MediaTree, FireParticlesAreOrangeAndBlueOnTransparentBlack) {
  struct Case {
    const char* rel;
    bool orange;
  };
  for (const Case& c : {Case{"Maps/blix\xC4\x8C.bmp", true}, Case{"Maps/blixM.bmp", false}}) {
    auto b = readFile(mediaPath(c.rel));
    BmpInfo i = bmpInfo(b);
    ASSERT_TRUE(i.ok) << c.rel;
    // Compression 3 means the colour masks are stored in the header. With the alpha mask in the
    // top byte, each pixel's bytes read B, G, R, A.
    ASSERT_EQ(i.bpp, 32) << c.rel;
    EXPECT_EQ(i.compression, 3u) << c.rel;
    EXPECT_EQ(i.alphaMask, 0xFF000000u) << c.rel;
    auto px = [&](int x, int y) {  // b, g, r, a; rows stored bottom-up
      // Rows are stored bottom-up, so y is flipped. At 32 bpp every row is already a multiple of 4
      // bytes, so width * 4 is the stride.
      return &b[i.dataOffset + (static_cast<size_t>(i.height - 1 - y) * i.width + x) * 4];
    };
    const uint8_t* corner = px(0, 0);
    EXPECT_EQ(corner[3], 0) << c.rel;
    EXPECT_LT(corner[0] + corner[1] + corner[2], 10) << c.rel;
    const uint8_t* centre = px(i.width / 2, i.height / 2);
    EXPECT_GT(centre[3], 200) << c.rel;
    // Halfway out, the colour shows: orange has red over blue, blue the reverse.
    const uint8_t* mid = px(i.width / 2 + i.width / 5, i.height / 2);
    if (c.orange) {
      EXPECT_GT(mid[2], mid[0] + 40) << c.rel;
    } else {
      EXPECT_GT(mid[0], mid[2] + 40) << c.rel;
    }
  }
}

TEST(MediaTree, ExplosionIsAShortPcmSoundWithoutClipping) {
  auto b = readFile(mediaPath("Sound/explode.wav"));
  ASSERT_GE(b.size(), 44u);
  // The test expects a fixed 44-byte header: the fmt chunk with the format at 20, channels at 22,
  // rate at 24 and bits at 34, then the "data" chunk header at 36 and its size at 40.
  ASSERT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
  ASSERT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
  EXPECT_EQ(u32(b, 4), b.size() - 8);
  EXPECT_EQ(u16(b, 20), 1);  // PCM
  uint16_t channels = u16(b, 22), bits = u16(b, 34);
  uint32_t rate = u32(b, 24);
  ASSERT_EQ(bits, 16);
  ASSERT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
  uint32_t size = u32(b, 40);
  ASSERT_EQ(44 + size, b.size());
  // Counts frames, not bytes. For example, 1 s of mono audio at 44100 Hz is 88200 bytes, which
  // gives 44100 samples and 1.0 s.
  size_t samples = size / 2 / channels;
  double seconds = static_cast<double>(samples) / rate;
  EXPECT_GT(seconds, 0.3);
  EXPECT_LT(seconds, 3.0);
  int peak = 0, earlyPeak = 0, tailPeak = 0;
  for (size_t i = 0; i < samples; ++i) {
    // Only the first channel of each frame is read; the step is 2 * channels bytes. A full-scale
    // sample of either sign, 32767 or 32768 after abs, fails the clipping check.
    int v = std::abs(static_cast<int16_t>(u16(b, 44 + i * 2 * channels)));
    peak = std::max(peak, v);
    // The early window is the first tenth of a second and the tail is the last fiftieth. At 44100
    // Hz these are 4410 and 882 samples.
    if (i < rate / 10) earlyPeak = std::max(earlyPeak, v);
    if (i + rate / 50 > samples) tailPeak = std::max(tailPeak, v);
  }
  EXPECT_GT(peak, 16000);
  EXPECT_LT(peak, 32767) << "clipped";
  EXPECT_GT(earlyPeak, peak / 2) << "a blast starts loud";
  EXPECT_LT(tailPeak, 300) << "and ends in silence";
}

TEST(MediaTree, PreviewRendersTheWholeTree) {
  TempDir d;
  fs::path png = d.path() / "sheet.png";
  ASSERT_EQ(std::system((std::string(BLIX_MEDIA_PREVIEW_EXE) + " " + quoted(mediaDir()) + " " + quoted(png)).c_str()), 0);
  auto b = readFile(png);
  ASSERT_GT(b.size(), 100000u);
  // Bytes 1 to 3 of the PNG signature spell "PNG".
  EXPECT_EQ(std::string(b.begin() + 1, b.begin() + 4), "PNG");
  // Width and height from the IHDR chunk (big-endian).
  auto be32 = [&](size_t at) { return (b[at] << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3]; };
  EXPECT_GE(be32(16), 1000);
  EXPECT_GE(be32(20), 1500);
}

// Frames saved from the running game are laid beside the sheet; a damaged
// one stops the preview with its name.
TEST(MediaTree, PreviewShowsSavedGameFrames) {
  TempDir d;
  fs::create_directories(d.path() / "frames");
  // The old sheet is removed first, so a failed run reads no stale PNG. Its height then comes out
  // as 0, as it does for any file of 24 bytes or fewer.
  auto sheetHeight = [&](const fs::path& frames, int& status) {
    fs::path png = d.path() / "sheet.png", log = d.path() / "stderr.txt";
    fs::remove(png);
    status = std::system((std::string(BLIX_MEDIA_PREVIEW_EXE) + " " + quoted(mediaDir()) + " " + quoted(png) + " " + quoted(frames) + " 2> " +
                          quoted(log)).c_str());
    auto b = readFile(png);
    return b.size() > 24 ? (b[20] << 24) | (b[21] << 16) | (b[22] << 8) | b[23] : 0;
  };
  int status = 0;
  // The sheet height with an empty frames folder is the baseline for the comparison below.
  int empty = sheetHeight(d.path() / "frames", status);
  ASSERT_EQ(status, 0);
  blixmedia::Bytes frame = blixmedia::encodeBmp24(blixmedia::Image(640, 480, blixmedia::rgb(90, 60, 30)));
  std::ofstream(d.path() / "frames" / "arena1-play.bmp", std::ios::binary).write(reinterpret_cast<const char*>(frame.data()), static_cast<std::streamsize>(frame.size()));
  // Adding one 640 x 480 frame must make the sheet more than 300 rows taller.
  EXPECT_GT(sheetHeight(d.path() / "frames", status), empty + 300);
  EXPECT_EQ(status, 0);
  // Cutting the frame to 100 bytes damages it. The preview must then exit with status 1 and name
  // the file on stderr.
  fs::resize_file(d.path() / "frames" / "arena1-play.bmp", 100);
  sheetHeight(d.path() / "frames", status);
  // std::system returns a wait status. WIFEXITED is false if the preview was killed by a signal,
  // for example on a crash.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  auto msg = readFile(d.path() / "stderr.txt");
  EXPECT_NE(std::string(msg.begin(), msg.end()).find("arena1-play.bmp"), std::string::npos);
}

TEST(MediaTree, PreviewRefusesADamagedTreeWithAMessage) {
  struct Case {
    const char* rel;
    size_t keep;  // bytes left after cutting the file short
  };
  // Each entry gives a file in the tree and the number of bytes left after cutting it short.
  const Case cases[] = {{"MD2/Bomber01.md2", 100}, {"Maps/plocha/UVOD.bmp", 60}, {"Maps/light.dds", 200}, {"Scena/level02.scena", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rel);
    // Each case copies the whole tree into its own fresh folder, so only one file is damaged per
    // run.
    TempDir d;
    fs::copy(mediaDir(), d.path() / "media", fs::copy_options::recursive);
    fs::resize_file(d.path() / "media" / c.rel, c.keep);
    fs::path png = d.path() / "sheet.png", log = d.path() / "stderr.txt";
    int status = std::system((std::string(BLIX_MEDIA_PREVIEW_EXE) + " " + quoted(d.path() / "media") + " " + quoted(png) + " 2> " + quoted(log)).c_str());
    ASSERT_TRUE(WIFEXITED(status)) << "the preview crashed";
    EXPECT_EQ(WEXITSTATUS(status), 1);
    // A refused tree must leave no PNG behind, and the message must name the damaged file.
    EXPECT_FALSE(fs::exists(png));
    auto msg = readFile(log);
    EXPECT_NE(std::string(msg.begin(), msg.end()).find(fs::path(c.rel).filename().string()), std::string::npos);
  }
}
