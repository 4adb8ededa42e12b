// "options.dat" and the particle systems.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <set>

#include "FakeHost.h"
#include "Options.h"
#include "Particles.h"
#include "Random.h"

namespace plinkadex::test {
namespace {

namespace fs = std::filesystem;

struct TempDir {
  fs::path dir = fs::temp_directory_path() / ("plinkadex_opt_" + std::to_string(::getpid()));
  TempDir() { fs::create_directories(dir); }
  ~TempDir() { fs::remove_all(dir); }
};

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

TEST(OptionsFile, RoundTripReadsOnlyOneAsOnAndWritesZeroForOff) {
  TempDir t;
  const fs::path file = t.dir / "options.dat";
  WriteAll(file, std::string("\x01\x02\x01\x00\x01\xff", 6));
  OptionSet o = LoadOptions(file.string());
  EXPECT_TRUE(o[optBackground].value);
  EXPECT_FALSE(o[optStars].value);
  EXPECT_TRUE(o[optExplosions].value);
  EXPECT_FALSE(o[optMusic].value);
  EXPECT_TRUE(o[optSound].value);
  EXPECT_FALSE(o[optFullscreen].value);
  EXPECT_FALSE(o[optFullscreen].applied);
  std::string error;
  ASSERT_TRUE(SaveOptions(file.string(), o, &error)) << error;
  EXPECT_EQ(ReadAll(file), std::string("\x01\x00\x01\x00\x01\x00", 6));
  EXPECT_FALSE(fs::exists(t.dir / "options.dat.tmp"));
}

TEST(OptionsFile, MissingShortOrUnwritableFilesLoseNothing) {
  TempDir t;
  const fs::path file = t.dir / "options.dat";
  for (const std::string& bytes : {std::string(), std::string("\x00\x00\x00\x00\x00", 5)}) {
    WriteAll(file, bytes);
    for (const COption& o : LoadOptions(file.string())) EXPECT_TRUE(o.value);
  }
  for (const COption& o : LoadOptions((t.dir / "none.dat").string())) EXPECT_TRUE(o.value);

  // A save that cannot complete leaves the old file as it was.
  WriteAll(file, std::string("\x00\x00\x00\x00\x00\x00", 6));
  fs::create_directory(t.dir / "options.dat.tmp");  // the temporary file cannot be created
  std::string error;
  EXPECT_FALSE(SaveOptions(file.string(), OptionSet(), &error));
  EXPECT_NE(error.find("options.dat"), std::string::npos);
  EXPECT_EQ(ReadAll(file), std::string(6, '\0'));
  EXPECT_FALSE(SaveOptions((t.dir / "no" / "options.dat").string(), OptionSet(), &error));
}

TEST(OptionsFile, FuzzedFilesReadAsSixSwitches) {
  TempDir t;
  const fs::path file = t.dir / "options.dat";
  std::mt19937 rng(99);
  for (int i = 0; i < 200; ++i) {
    std::string bytes(std::uniform_int_distribution<size_t>(0, 12)(rng), '\0');
    for (char& b : bytes) b = static_cast<char>(rng());
    WriteAll(file, bytes);
    const OptionSet o = LoadOptions(file.string());
    for (int k = 0; k < kOptionCount; ++k) {
      const bool expected = bytes.size() < 6 || bytes[static_cast<size_t>(k)] == 1;
      ASSERT_EQ(o[static_cast<size_t>(k)].value, expected);
    }
  }
}

TEST(Particles, RandomNonZeroCoversBothSidesAndNeverZero) {
  Random r;
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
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
  for (int i = 0; i < 47; ++i) ASSERT_TRUE(spark.Update());
  EXPECT_EQ(spark.particles().size(), 8u);
  EXPECT_FALSE(spark.Update());

  CFall fall(100, 300, ParticleSprite::Fall, r);
  ASSERT_EQ(fall.particles().size(), 6u);
  for (int i = 0; i < 47; ++i) fall.Update();
  for (const CParticle& p : fall.particles()) {
    EXPECT_EQ(p.x, 100);
    EXPECT_TRUE(p.y == 300 - 47 || p.y == 300 - 94 || p.y == 300 - 141) << p.y;
  }
  EXPECT_FALSE(fall.Update());  // 48, 96 or 144 pixels up, then gone
}

TEST(Particles, StarFieldStartsFullAndWraps) {
  Random r;
  CStars stars(ParticleSprite::Star, r);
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
  EXPECT_GT(rows.size(), 32u);
}

}  // namespace
}  // namespace plinkadex::test
