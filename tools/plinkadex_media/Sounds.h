// The sound effects: synthesised, 22050 Hz 16-bit mono PCM WAV.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace plinkmedia {

constexpr int kSampleRate = 22050;

struct NamedSound {
  std::string path;               // e.g. "sounds/ping.wav"
  std::vector<float> samples;     // mono, -1..1
};

std::vector<NamedSound> make_sounds();

std::vector<std::uint8_t> encode_wav(const std::vector<float>& mono, int sample_rate);

}  // namespace plinkmedia
