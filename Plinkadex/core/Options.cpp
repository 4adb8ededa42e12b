#include "Options.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace plinkadex {

OptionSet LoadOptions(const std::string& path) {
  OptionSet options;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return options;
  unsigned char bytes[kOptionCount];
  size_t got = std::fread(bytes, 1, kOptionCount, file);
  std::fclose(file);
  if (got != kOptionCount) return options;
  for (int i = 0; i < kOptionCount; ++i) options[i].SetValue(bytes[i] == 1);
  return options;
}

bool SaveOptions(const std::string& path, const OptionSet& options, std::string* error) {
  const std::string temp = path + ".tmp";
  auto fail = [&](const char* what) {
    if (error) *error = std::string(what) + " \"" + path + "\": " + std::strerror(errno);
    std::remove(temp.c_str());
    return false;
  };
  std::FILE* file = std::fopen(temp.c_str(), "wb");
  if (!file) return fail("cannot write");
  unsigned char bytes[kOptionCount];
  for (int i = 0; i < kOptionCount; ++i) bytes[i] = options[i].value ? 1 : 0;
  bool ok = std::fwrite(bytes, 1, kOptionCount, file) == kOptionCount;
  ok = (std::fflush(file) == 0) && ok;
  if (std::fclose(file) != 0) ok = false;
  if (!ok) return fail("cannot write");
  if (std::rename(temp.c_str(), path.c_str()) != 0) return fail("cannot replace");
  return true;
}

}  // namespace plinkadex
