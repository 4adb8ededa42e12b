// The six on/off settings and their file "options.dat".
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

// Every option on, then the file's six bytes when it has them (1 = on, anything else off).
// A missing or short file leaves the defaults.
OptionSet LoadOptions(const std::string& path);
// Writes six bytes, 1 for on and 0 for off, through a temporary file renamed over the old
// one, so the file is either the old one or the whole new one. Returns false with a
// message in error on failure.
bool SaveOptions(const std::string& path, const OptionSet& options, std::string* error);

}  // namespace plinkadex
