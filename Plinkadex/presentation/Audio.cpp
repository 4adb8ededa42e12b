/*
 * Wraps SDL_mixer. Open starts the device and Load reads each sound into a chunk and the music
 * into a kept buffer. Play, PlayMusic and HaltMusic do nothing while it is closed. Close halts and
 * frees everything and is also run by the destructor, so Open must come before Load.
 */
#include "Audio.h"

#include <SDL.h>

#include "Files.h"

namespace plinkadex {

const char* SoundFile(Sound sound) {
  static const char* const kFiles[] = {
      "sounds//ping.wav", "sounds//pong.wav", "sounds//solid.wav", "sounds//brick_explosion.wav",
      "sounds//bonus_launch.wav", "sounds//bonus_pickup.wav", "sounds//ball_lost.wav",
      "sounds//floater_enter.wav", "sounds//floater_zapp.wav", "sounds//extra_ball.wav",
      "sounds//extra_life.wav", "sounds//fireball.wav", "sounds//large_paddle.wav",
      "sounds//small_paddle.wav", "sounds//magnet.wav", "sounds//speed_up.wav",
      "sounds//speed_down.wav", "sounds//reverse.wav", "sounds//game_over.wav",
      "sounds//game_done.wav", "sounds//menu_step.wav", "sounds//menu_select.wav"};
  // The table follows the Sound enum's order; this keeps the two counts equal.
  static_assert(sizeof(kFiles) / sizeof(kFiles[0]) == static_cast<size_t>(Sound::Count));
  return kFiles[static_cast<size_t>(sound)];
}

Audio::~Audio() { Close(); }

bool Audio::Open() {
  // Calling it again while already open does nothing.
  if (open_) return true;
  if ((SDL_WasInit(SDL_INIT_AUDIO) == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) ||
      Mix_OpenAudio(22050, AUDIO_S16LSB, 2, 1024) != 0) {
    return false;
  }
  Mix_AllocateChannels(8);
  open_ = true;
  return true;
}

void Audio::Load(const std::string& folder) {
  if (!open_) return;
  // Read through our own reader: a FIFO or device in a sound's place is refused at once.
  std::vector<unsigned char> bytes;
  for (size_t i = 0; i < chunks_.size(); ++i) {
    const std::string path = folder + SoundFile(static_cast<Sound>(i));
    if (!ReadRegularFile(path, 16u << 20, bytes, nullptr)) continue;
    // The bytes buffer is reused for the next sound, which works because a loaded chunk holds its
    // own copy of the sound. The 1 lets SDL free the RWops.
    if (SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()))) {
      chunks_[i] = Mix_LoadWAV_RW(rw, 1);
    }
  }
  if (ReadRegularFile(folder + kMusicFile, 64u << 20, musicBytes_, nullptr)) {
    if (SDL_RWops* rw = SDL_RWFromConstMem(musicBytes_.data(), static_cast<int>(musicBytes_.size()))) {
      // Music streams from its source while it plays, so its bytes stay in musicBytes_ until
      // Close.
      music_ = Mix_LoadMUSType_RW(rw, MUS_OGG, 1);
    }
  }
}

void Audio::Play(Sound sound) {
  // A sound that failed to load is null and is skipped.
  Mix_Chunk* chunk = open_ ? chunks_[static_cast<size_t>(sound)] : nullptr;
  if (chunk) Mix_PlayChannelTimed(-1, chunk, 0, -1);  // all channels busy: not heard
}

void Audio::PlayMusic() {
  if (open_ && music_) Mix_PlayMusic(music_, -1);
}

void Audio::HaltMusic() {
  if (open_) Mix_HaltMusic();
}

void Audio::Close() {
  if (!open_) return;
  // Channels and music are halted before their data is freed.
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  for (Mix_Chunk*& chunk : chunks_) {
    if (chunk) Mix_FreeChunk(chunk);
    chunk = nullptr;
  }
  if (music_) Mix_FreeMusic(music_);
  music_ = nullptr;
  musicBytes_.clear();
  Mix_CloseAudio();
  open_ = false;
}

}  // namespace plinkadex
