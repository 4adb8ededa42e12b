// Sound effects and the music track on SDL_mixer. Without an audio device, or when a file
// cannot be read, the game plays on silently.
#pragma once

#include <SDL_mixer.h>

#include <array>
#include <string>
#include <vector>

#include "Types.h"

namespace plinkadex {

const char* SoundFile(Sound sound);
constexpr const char* kMusicFile = "music//plinkadex.ogg";

class Audio {
 public:
  Audio() { chunks_.fill(nullptr); }
  ~Audio();
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  // 22050 Hz, 16-bit, stereo, eight channels. False (and silence) when there is no device.
  bool Open();
  // Chunks and music below folder; what cannot be read stays silent.
  void Load(const std::string& folder);
  void Play(Sound sound);
  void PlayMusic();
  void HaltMusic();
  void Close();

  bool IsOpen() const { return open_; }
  bool HasSound(Sound sound) const { return chunks_[static_cast<size_t>(sound)] != nullptr; }
  bool HasMusic() const { return music_ != nullptr; }

 private:
  bool open_ = false;
  std::array<Mix_Chunk*, static_cast<size_t>(Sound::Count)> chunks_;
  Mix_Music* music_ = nullptr;
  std::vector<unsigned char> musicBytes_;  // the track streams from here while it lives
};

}  // namespace plinkadex
