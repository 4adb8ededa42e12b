// The six on/off settings, the mouse speed, the keys of play, and their file "options.dat".
#pragma once

#include <array>
#include <string>

#include "Host.h"
#include "Types.h"

namespace plinkadex {

class COption {
 public:
  explicit COption(bool v = true) : value(v) {}
  void SetValue(bool v) {
    value = v;
    applied = false;
  }
  bool value;
  bool applied = false;
};

using OptionSet = std::array<COption, kOptionCount>;

// Mouse speed 1..8; 2 is the classic rule (half the pointer's travel, a fifth when slow).
constexpr int kMinMouseSpeed = 1, kMaxMouseSpeed = 8, kDefaultMouseSpeed = 2;

// Paddle speed on the keys in pixels per step (halved when slow); 6 is the classic one.
constexpr int kMinKeySpeed = 1, kMaxKeySpeed = 12, kDefaultKeySpeed = 6;

// The keys of play (key codes as the host gives them) and the paddle's speed on them.
struct Controls {
  int left = keys::Left, right = keys::Right, launch = keys::Space, pause = keys::P;
  int keySpeed = kDefaultKeySpeed;
  bool operator==(const Controls&) const = default;
};

// The actions with keys, in the order of the file and the controls page.
enum KeyAction { kActLeft, kActRight, kActLaunch, kActPause, kKeyActions };
int& ActionKey(Controls& controls, int action);

// A key play can take: a known key code, but not Escape (the menu) or "n" (the next map).
bool BindableKey(int key);

struct StoredOptions {
  OptionSet options;
  int mouseSpeed = kDefaultMouseSpeed;
  Controls controls;
};

// Layout, each part optional at the end of the file (an older game reads the parts it knows
// and leaves the rest):
//   bytes 0..5   the six switches in file order, 1 on, 0 off
//   byte 6       the mouse speed, 1..8
//   bytes 7..14  the keys left, right, launch and pause, 16-bit little-endian
//   byte 15      the key speed, 1..12
// Every option on, then each value the file holds in its range; any other value, and
// everything past a short or missing file, keeps its default. Keys that would share one
// action's key with another all keep their defaults. A non-regular file leaves the defaults.
StoredOptions LoadOptions(const std::string& path);
// Writes the sixteen bytes above through a fresh temporary file renamed over the old one,
// so the file is either the old one or the whole new one. Returns false with a message in
// error on failure.
bool SaveOptions(const std::string& path, const OptionSet& options, int mouseSpeed, const Controls& controls,
                 std::string* error);

}  // namespace plinkadex
