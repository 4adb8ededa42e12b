// The six on/off settings, the mouse speed, and their file "options.dat".
#pragma once

#include <array>
#include <string>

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

struct StoredOptions {
  OptionSet options;
  int mouseSpeed = kDefaultMouseSpeed;
};

// Every option on, then the file's first six bytes when it has them (1 = on, 0 = off; any
// other value keeps the option's default). A seventh byte in 1..8 is the mouse speed; older six-byte files keep the
// default. A missing, short or non-regular file leaves the defaults.
StoredOptions LoadOptions(const std::string& path);
// Writes seven bytes (the six switches as 1 or 0, then the mouse speed) through a fresh
// temporary file renamed over the old one, so the file is either the old one or the whole
// new one. Returns false with a message in error on failure.
bool SaveOptions(const std::string& path, const OptionSet& options, int mouseSpeed, std::string* error);

}  // namespace plinkadex
