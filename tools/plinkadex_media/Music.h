// The Plinkadex theme: a synthesised 64-second loop in A minor at 120 beats
// per minute, encoded as Ogg Vorbis.
#pragma once
#include <cstdint>
#include <vector>

namespace plinkmedia {

constexpr int kMusicRate = 22050;

struct StereoTrack {
  std::vector<float> left, right;
};

// One pass of the loop; its end runs straight into its start.
StereoTrack make_theme();

// Throws std::runtime_error when the encoder refuses its settings.
std::vector<std::uint8_t> encode_ogg(const StereoTrack& track, int sample_rate);

}  // namespace plinkmedia
