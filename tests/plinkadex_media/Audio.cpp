// Sound effects and the theme decode with the game's mixer and sound right.
#include <SDL/SDL_mixer.h>
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "GameFolder.h"

namespace plinktest {
namespace {

std::filesystem::path sound(const std::string& name) { return game_dir() / "sounds" / (name + ".wav"); }

// Each test gets its own audio device: 22050 Hz, signed 16-bit little-endian, stereo, 1024-sample
// buffer; TearDown closes the mixer before shutting SDL down.
class Mixer : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    ASSERT_EQ(Mix_OpenAudio(22050, AUDIO_S16LSB, 2, 1024), 0) << Mix_GetError();
  }
  void TearDown() override {
    Mix_CloseAudio();
    SDL_Quit();
  }
};

TEST_F(Mixer, EveryEffectAndTheThemeLoadAndPlay) {
  Mix_AllocateChannels(8);
  for (const auto& name : sound_names()) {
    // The trailing 1 hands the file stream to the loader, which closes it whether or not decoding
    // succeeds.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromFile(sound(name).c_str(), "rb"), 1);
    ASSERT_NE(chunk, nullptr) << name << ": " << Mix_GetError();
    EXPECT_GT(chunk->alen, 0u) << name;
    // Channel -1 takes the first free one of the eight, 0 loops plays it once and -1 ticks sets no
    // time limit; a negative result means it could not start.
    EXPECT_GE(Mix_PlayChannelTimed(-1, chunk, 0, -1), 0) << name;
    Mix_HaltChannel(-1);
    Mix_FreeChunk(chunk);
  }
  const std::string music = (game_dir() / "music" / "plinkadex.ogg").string();
  Mix_Music* theme = Mix_LoadMUS(music.c_str());
  ASSERT_NE(theme, nullptr) << Mix_GetError();
  EXPECT_EQ(Mix_PlayMusic(theme, -1), 0) << Mix_GetError();
  // The short wait lets the looping theme (loops -1) actually start before the mixer is asked
  // whether it plays.
  SDL_Delay(50);
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  Mix_HaltMusic();
  Mix_FreeMusic(theme);
}

struct Pcm {
  int channels = 0, rate = 0;
  std::vector<float> samples;  // interleaved
};

// Walks the RIFF chunks of a file; a missing RIFF/WAVE header gives an empty Pcm with channels 0,
// so callers' asserts fail instead of reading garbage.
Pcm read_wav(const std::filesystem::path& path) {
  const auto b = read_bytes(path);
  Pcm pcm;
  // Fields are little-endian: bytes 0x22 0x56 read as 0x5622.
  auto u16 = [&](std::size_t o) { return static_cast<unsigned>(b[o] | (b[o + 1] << 8)); };
  auto u32 = [&](std::size_t o) { return static_cast<std::uint32_t>(u16(o) | (u16(o + 2) << 16)); };
  if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF" || std::string(b.begin() + 8, b.begin() + 12) != "WAVE")
    return pcm;
  for (std::size_t o = 12; o + 8 <= b.size();) {
    const std::string id(b.begin() + static_cast<long>(o), b.begin() + static_cast<long>(o) + 4);
    const std::uint32_t size = u32(o + 4);
    // A chunk claiming more bytes than the file holds ends the walk, keeping what was read before
    // it.
    if (o + 8 + size > b.size()) break;
    // Only uncompressed PCM (format 1) at 16 bits per sample sets channels and rate; any other
    // format leaves both 0.
    if (id == "fmt " && size >= 16 && u16(o + 8) == 1 && u16(o + 22) == 16) {
      pcm.channels = static_cast<int>(u16(o + 10));
      pcm.rate = static_cast<int>(u32(o + 12));
    } else if (id == "data") {
      // Each signed sample is scaled by 32768, so -32768 becomes -1.0 and 32767 just under 1.0.
      for (std::uint32_t i = 0; i + 1 < size; i += 2)
        pcm.samples.push_back(static_cast<std::int16_t>(u16(o + 8 + i)) / 32768.0f);
    }
    // Odd-sized chunks carry one pad byte: a size of 5 advances 8 + 5 + 1 = 14 bytes.
    o += 8 + size + (size & 1);
  }
  return pcm;
}

TEST(Sounds, EachEffectIsShortAudibleUnclippedAndEndsInSilence) {
  // Identical sample vectors collapse in the set, so two events sharing one sound make the count
  // fall short.
  std::set<std::vector<float>> distinct;
  for (const auto& name : sound_names()) {
    const Pcm pcm = read_wav(sound(name));
    ASSERT_EQ(pcm.channels, 1) << name;
    ASSERT_EQ(pcm.rate, 22050) << name;
    ASSERT_FALSE(pcm.samples.empty()) << name;
    // With one channel the sample count is the frame count: 22050 samples is 1.0 second.
    const double seconds = static_cast<double>(pcm.samples.size()) / pcm.rate;
    EXPECT_GE(seconds, 0.03) << name;
    EXPECT_LE(seconds, 3.0) << name;
    float peak = 0;
    for (float s : pcm.samples) peak = std::max(peak, std::abs(s));
    EXPECT_GE(peak, 0.2f) << name << " is too quiet";
    EXPECT_LE(peak, 0.95f) << name << " clips";
    EXPECT_LT(std::abs(pcm.samples.back()), 0.01f) << name << " ends with a click";
    distinct.insert(pcm.samples);
  }
  EXPECT_EQ(distinct.size(), sound_names().size()) << "every event has its own sound";
}

TEST(Theme, LoopsForAMinuteWithoutAClickAtTheSeam) {
  OggVorbis_File vf;
  const std::string path = (game_dir() / "music" / "plinkadex.ogg").string();
  ASSERT_EQ(ov_fopen(path.c_str(), &vf), 0);
  const vorbis_info* info = ov_info(&vf, -1);
  ASSERT_EQ(info->channels, 2);
  EXPECT_GE(ov_time_total(&vf, -1), 60.0);
  std::vector<float> left, right;
  for (;;) {
    float** pcm = nullptr;
    int section = 0;
    // Returns frames per channel, 0 at the end and negative on a decode error; pcm[c] points at
    // channel c's frames.
    const long n = ov_read_float(&vf, &pcm, 4096, &section);
    ASSERT_GE(n, 0) << "decode error";
    if (n == 0) break;
    left.insert(left.end(), pcm[0], pcm[0] + n);
    right.insert(right.end(), pcm[1], pcm[1] + n);
  }
  ov_clear(&vf);
  ASSERT_GT(left.size(), 60u * 22050u);
  double energy = 0, steps = 0;
  for (std::size_t i = 1; i < left.size(); ++i) {
    energy += left[i] * left[i];
    steps += std::abs(left[i] - left[i - 1]);
  }
  // Mean absolute step of the left channel; with a mean of 0.002 the seam may be up to 0.026.
  const double mean_step = steps / static_cast<double>(left.size() - 1);
  EXPECT_GT(std::sqrt(energy / left.size()), 0.03) << "the theme is nearly silent";
  // Jumping from the last sample back to the first must look like any other
  // step of the music, not a cut.
  for (const auto* ch : {&left, &right}) {
    const float seam = std::abs(ch->front() - ch->back());
    EXPECT_LT(seam, 8.0 * mean_step + 0.01) << "mean step " << mean_step;
  }
}

}  // namespace
}  // namespace plinktest
