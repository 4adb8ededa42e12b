// "options.dat" and the particle systems.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>

#include <sys/stat.h>
#include <unistd.h>

#include "FakeHost.h"
#include "Options.h"
#include "Particles.h"
#include "Random.h"

namespace plinkadex::test {
namespace {

namespace fs = std::filesystem;

// Named by process id alone, so only one TempDir can exist at a time in a process.
struct TempDir {
  fs::path dir = fs::temp_directory_path() / ("plinkadex_opt_" + std::to_string(::getpid()));
  TempDir() { fs::create_directories(dir); }
  ~TempDir() { fs::remove_all(dir); }
};

// Returns the whole file as raw bytes, or an empty string if it cannot be opened.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Truncates the file and writes every byte of the string, including embedded NULs.
void WriteAll(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

TEST(OptionsFile, RoundTripReadsBytesInRangeAndKeepsDefaultsForTheRest) {
  TempDir t;
  const fs::path file = t.dir / "options.dat";
  // One byte per switch, in the order background, stars, explosions, music, sound, fullscreen.
  // Only 0 and 1 are taken as values; 2 and 0xFF leave the default, which is on.
  WriteAll(file, std::string("\x01\x02\x01\x00\x01\xff", 6));
  StoredOptions stored = LoadOptions(file.string());
  const OptionSet& o = stored.options;
  EXPECT_TRUE(o[optBackground].value);
  EXPECT_TRUE(o[optStars].value);  // 2: out of range, the default
  EXPECT_TRUE(o[optExplosions].value);
  EXPECT_FALSE(o[optMusic].value);
  EXPECT_TRUE(o[optSound].value);
  EXPECT_TRUE(o[optFullscreen].value);  // 0xFF: the default
  EXPECT_FALSE(o[optFullscreen].applied);
  EXPECT_EQ(stored.mouseSpeed, kDefaultMouseSpeed);  // an older six-byte file
  std::string error;
  ASSERT_TRUE(SaveOptions(file.string(), o, 5, Controls(), &error)) << error;
  // The saved file has 16 bytes. These are the six switches and the mouse speed, then four
  // two-byte key codes with the low byte first (left, right, launch, pause), then the key speed
  // byte.
  EXPECT_EQ(ReadAll(file), std::string("\x01\x01\x01\x00\x01\x01\x05\x14\x01\x13\x01\x20\x00\x70\x00\x06", 16));
  EXPECT_EQ(LoadOptions(file.string()).mouseSpeed, 5);
  // The folder's only entry is options.dat, so the save left no temporary file behind.
  EXPECT_EQ(fs::directory_iterator(t.dir)->path(), file);  // no temporary file left behind
}

TEST(OptionsFile, DamagedBytesAreNotReadAsEverythingOff) {
  TempDir t;
  const fs::path file = t.dir / "options.dat";
  // background, stars, explosions, music, sound, fullscreen as read
  const struct { std::string bytes; std::array<bool, 6> on; int speed; } cases[] = {
      {std::string(7, '\xff'), {true, true, true, true, true, true}, kDefaultMouseSpeed},
      {std::string(7, '\x02'), {true, true, true, true, true, true}, 2},
      {std::string("\x00\x9c\x01\x37\x00\xe1\x44", 7), {false, true, true, true, false, true}, kDefaultMouseSpeed},
      {std::string("\x00\x00\x00\x00\x00\x00\x06", 7), {false, false, false, false, false, false}, 6},
  };
  for (const auto& k : cases) {
    WriteAll(file, k.bytes);
    const StoredOptions o = LoadOptions(file.string());
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(o.options[i].value, k.on[i]) << "byte " << i;
    EXPECT_EQ(o.mouseSpeed, k.speed);
  }
}

TEST(OptionsFile, SeventhByteIsTheMouseSpeedWhenInRange) {
  TempDir t;
  const fs::path file = t.dir / "options.dat";
  const struct { std::string bytes; int speed; } cases[] = {
      {std::string("\x01\x01\x01\x01\x01\x01\x01", 7), 1},
      {std::string("\x01\x01\x01\x01\x01\x01\x08", 7), 8},
      {std::string("\x01\x01\x01\x01\x01\x01\x00", 7), kDefaultMouseSpeed},
      {std::string("\x01\x01\x01\x01\x01\x01\x09\x07", 8), kDefaultMouseSpeed},
  };
  for (const auto& k : cases) {
    WriteAll(file, k.bytes);
    const StoredOptions o = LoadOptions(file.string());
    EXPECT_EQ(o.mouseSpeed, k.speed);
    for (const COption& option : o.options) EXPECT_TRUE(option.value);
  }
}

// The keys and the key speed after the seven bytes older games wrote: an older file keeps
// their defaults, a newer one is read whole, and a value out of its range keeps its default.
TEST(OptionsFile, ControlsAfterTheSevenBytesReadAsATable) {
  TempDir t;
  const fs::path file = t.dir / "options.dat";
  const std::string seven("\x01\x01\x01\x01\x01\x01\x03", 7);
  const Controls defaults;
  auto keys = [](int left, int right, int launch, int pause, int speed) {
    Controls c;
    c.left = left, c.right = right, c.launch = launch, c.pause = pause, c.keySpeed = speed;
    return c;
  };
  const struct { std::string tail; Controls controls; } cases[] = {
      {"", defaults},                                                                  // today's file
      {std::string("a\0d\0\x0d\0q\0\x0a", 9), keys('a', 'd', keys::Return, 'q', 10)},  // a newer one
      {std::string("a\0d\0", 4), keys('a', 'd', keys::Space, keys::P, kDefaultKeySpeed)},  // cut short
      {std::string("a\0d\0\x0d", 5), keys('a', 'd', keys::Space, keys::P, kDefaultKeySpeed)},
      // Escape, "n", beyond the key codes: defaults; a key speed of 0 or 13 too
      {std::string("\x1b\0d\0\x0d\0q\0\x00", 9), keys(keys::Left, 'd', keys::Return, 'q', kDefaultKeySpeed)},
      {std::string("n\0\xff\xff\x43\x01q\0\x0d", 9), keys(keys::Left, keys::Right, keys::Space, 'q', kDefaultKeySpeed)},
      // two actions on one key: all four keys their defaults
      {std::string("a\0a\0\x0d\0q\0\x03", 9), keys(keys::Left, keys::Right, keys::Space, keys::P, 3)},
      {std::string(9, '\xff') + "more from a later game", defaults},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.tail.size());
    WriteAll(file, seven + k.tail);
    const StoredOptions o = LoadOptions(file.string());
    EXPECT_EQ(o.controls, k.controls);
    EXPECT_EQ(o.mouseSpeed, 3);
    for (const COption& option : o.options) EXPECT_TRUE(option.value);
  }
  // What this game saves, read back; an older game reads the same first seven bytes.
  std::string error;
  ASSERT_TRUE(SaveOptions(file.string(), OptionSet(), 3, keys('a', 'd', keys::Return, 'q', 10), &error)) << error;
  // The first seven bytes stay in the older layout, with the key table appended after them.
  EXPECT_EQ(ReadAll(file), seven + std::string("a\0d\0\x0d\0q\0\x0a", 9));
  EXPECT_EQ(LoadOptions(file.string()).controls, keys('a', 'd', keys::Return, 'q', 10));
}

TEST(OptionsFile, MissingShortFifoOrUnwritableFilesLoseNothing) {
  TempDir t;
  const fs::path file = t.dir / "options.dat";
  // A file of fewer than six bytes leaves every switch on, even when those bytes are zeros.
  for (const std::string& bytes : {std::string(), std::string("\x00\x00\x00\x00\x00", 5)}) {
    WriteAll(file, bytes);
    for (const COption& o : LoadOptions(file.string()).options) EXPECT_TRUE(o.value);
  }
  for (const COption& o : LoadOptions((t.dir / "none.dat").string()).options) EXPECT_TRUE(o.value);
  // A FIFO in the file's place is refused at once instead of blocking the start.
  const fs::path fifo = t.dir / "fifo.dat";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const COption& o : LoadOptions(fifo.string()).options) EXPECT_TRUE(o.value);

  std::string error;
  // The parent folder does not exist, so saving fails and the error text names the file.
  EXPECT_FALSE(SaveOptions((t.dir / "no" / "options.dat").string(), OptionSet(), 2, Controls(), &error));
  EXPECT_NE(error.find("options.dat"), std::string::npos);
}

TEST(OptionsFile, SaveNeverWritesThroughAPlantedLink) {
  TempDir t;
  const fs::path outside = t.dir / "outside.txt";
  WriteAll(outside, "keep me");
  fs::create_directory(t.dir / "game");
  const fs::path file = t.dir / "game" / "options.dat";
  // A link sits where the temporary file would go. The save must neither write through it nor
  // remove it.
  fs::create_symlink(outside, t.dir / "game" / "options.dat.tmp");
  std::string error;
  ASSERT_TRUE(SaveOptions(file.string(), OptionSet(), 2, Controls(), &error)) << error;
  EXPECT_EQ(ReadAll(outside), "keep me");
  EXPECT_EQ(ReadAll(file), std::string("\x01\x01\x01\x01\x01\x01\x02\x14\x01\x13\x01\x20\x00\x70\x00\x06", 16));
  EXPECT_TRUE(fs::is_symlink(t.dir / "game" / "options.dat.tmp"));
}

TEST(OptionsFile, FuzzedFilesReadAsSixSwitches) {
  TempDir t;
  const fs::path file = t.dir / "options.dat";
  std::mt19937 rng(99);
  for (int i = 0; i < 200; ++i) {
    std::string bytes(std::uniform_int_distribution<size_t>(0, 20)(rng), '\0');
    for (char& b : bytes) b = static_cast<char>(rng());
    WriteAll(file, bytes);
    const StoredOptions stored = LoadOptions(file.string());
    const OptionSet& o = stored.options;
    for (int k = 0; k < kOptionCount; ++k) {
      // A file shorter than six bytes keeps every switch on. Otherwise switch k is off only when
      // byte k is zero.
      const bool expected = bytes.size() < 6 || bytes[static_cast<size_t>(k)] != 0;
      ASSERT_EQ(o[static_cast<size_t>(k)].value, expected);
    }
    // Whatever the bytes, four different keys play can take and speeds in their ranges.
    Controls keys = stored.controls;
    std::set<int> distinct;
    for (int action = 0; action < kKeyActions; ++action) {
      // Each of the four actions must get a key BindableKey accepts, and the set of keys must have
      // four distinct entries.
      ASSERT_TRUE(BindableKey(ActionKey(keys, action)));
      distinct.insert(ActionKey(keys, action));
    }
    ASSERT_EQ(distinct.size(), 4u);
    ASSERT_GE(keys.keySpeed, kMinKeySpeed);
    ASSERT_LE(keys.keySpeed, kMaxKeySpeed);
    ASSERT_GE(stored.mouseSpeed, kMinMouseSpeed);
    ASSERT_LE(stored.mouseSpeed, kMaxMouseSpeed);
  }
}

TEST(Particles, RandomNonZeroCoversBothSidesAndNeverZero) {
  Random r;
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    // Draws fall in −3 to 3 with 0 left out; 2000 draws are expected to hit all six values.
    const int v = RandomNonZero(r, 3);
    ASSERT_NE(v, 0);
    seen.insert(v);
  }
  EXPECT_EQ(seen, (std::set<int>{-3, -2, -1, 1, 2, 3}));
}

TEST(Particles, BurstLifetimes) {
  Random r;
  CSpark spark(100, 100, ParticleSprite::Spark, r);
  ASSERT_EQ(spark.particles().size(), 8u);
  // A spark burst reports itself alive for 47 updates and ends on the 48th, keeping all eight
  // particles until then.
  for (int i = 0; i < 47; ++i) ASSERT_TRUE(spark.Update());
  EXPECT_EQ(spark.particles().size(), 8u);
  EXPECT_FALSE(spark.Update());

  CFall fall(100, 300, ParticleSprite::Fall, r);
  ASSERT_EQ(fall.particles().size(), 6u);
  for (int i = 0; i < 47; ++i) fall.Update();
  for (const CParticle& p : fall.particles()) {
    EXPECT_EQ(p.x, 100);
    // The six fall particles keep their x. After 47 steps each has risen 1, 2 or 3 pixels per
    // step, that is 47, 94 or 141.
    EXPECT_TRUE(p.y == 300 - 47 || p.y == 300 - 94 || p.y == 300 - 141) << p.y;
  }
  EXPECT_FALSE(fall.Update());  // 48, 96 or 144 pixels up, then gone
}

TEST(Particles, StarFieldStartsFullAndWraps) {
  Random r;
  CStars stars(ParticleSprite::Star, r);
  // The field starts with 64 stars and must keep exactly 64 through 500 updates. Every star must
  // stay within x 0–480 with a dx of 1 to 8.
  ASSERT_EQ(stars.particles().size(), 64u);
  std::set<int> rows;
  for (int i = 0; i < 500; ++i) {
    stars.Update();
    ASSERT_EQ(stars.particles().size(), 64u);
    for (const CParticle& p : stars.particles()) {
      ASSERT_GE(p.x, 0);
      ASSERT_LE(p.x, 480);
      ASSERT_GE(p.dx, 1);
      ASSERT_LE(p.dx, 8);
      rows.insert(p.y);
    }
  }
  // Over the run the stars must cover more than 32 distinct rows.
  EXPECT_GT(rows.size(), 32u);
}

}  // namespace
}  // namespace plinkadex::test
