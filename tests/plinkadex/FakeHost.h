// A host for driving the game logic without SDL: a clock that moves only when told (or when
// the game sleeps), scripted events and keys, and a record of sounds, music and screens.
#pragma once

#include <deque>
#include <set>
#include <string>
#include <vector>

#include "Context.h"
#include "Host.h"
#include "Random.h"

namespace plinkadex::test {

class FakeHost : public IHost {
 public:
  uint32_t Ticks() override { return now; }
  void Delay(uint32_t ms) override {
    delays.push_back(ms);
    now += ms;
  }
  bool PollEvent(InputEvent& e) override {
    if (events.empty()) return false;
    e = events.front();
    events.pop_front();
    return true;
  }
  bool KeyDown(int key) override { return held.count(key) != 0; }
  void GrabInput(bool on) override { grabbed = on; }
  void WarpMouse(int, int) override { ++warps; }
  void PlaySound(Sound s) override { sounds.push_back(s); }
  void PlayMusic() override {
    ++musicStarts;
    musicPlaying = true;
  }
  void HaltMusic() override {
    ++musicHalts;
    musicPlaying = false;
  }
  void SetVideoMode(bool fullscreen) override { videoModes.push_back(fullscreen); }
  void Report(const std::string& message) override { reports.push_back(message); }
  void DrawFrame(Context&) override {
    ++frames;
    now += drawCost;
  }

  void Key(int key) {
    events.push_back({InputEvent::KeyDown, key, 0, 0, key >= 32 && key <= 126 ? key : 0});
    events.push_back({InputEvent::KeyUp, key, 0, 0});
  }
  // Types text as shifted characters where needed (the key code is the unshifted one).
  void Type(const std::string& text) {
    for (char ch : text) {
      const int key = ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch;
      events.push_back({InputEvent::KeyDown, key, 0, 0, static_cast<unsigned char>(ch)});
      events.push_back({InputEvent::KeyUp, key, 0, 0});
    }
  }
  int Count(Sound s) const {
    int n = 0;
    for (Sound x : sounds) n += x == s;
    return n;
  }

  uint32_t now = 1000;
  uint32_t drawCost = 0;
  std::vector<uint32_t> delays;
  std::deque<InputEvent> events;
  std::set<int> held;
  bool grabbed = false;
  int warps = 0;
  std::vector<Sound> sounds;
  int musicStarts = 0, musicHalts = 0;
  bool musicPlaying = false;
  std::vector<bool> videoModes;
  int frames = 0;
  std::vector<std::string> reports;
};

// Hands out the given values in turn (each taken modulo n), then zeros.
class ScriptedRandom : public Random {
 public:
  void Seed(uint32_t) override {}
  int Next(int n) override {
    if (n < 1) return 0;
    if (values.empty()) return 0;
    int v = values.front();
    values.pop_front();
    return ((v % n) + n) % n;
  }
  std::deque<int> values;
};

}  // namespace plinkadex::test
