#include "Options.h"

#include <vector>

#include "Files.h"

namespace plinkadex {

StoredOptions LoadOptions(const std::string& path) {
  StoredOptions stored;
  std::vector<unsigned char> bytes;
  if (!ReadRegularFile(path, 4096, bytes, nullptr)) return stored;
  if (bytes.size() < kOptionCount) return stored;
  // A byte out of range (damage, or a file not ours) keeps that option's default.
  for (size_t i = 0; i < kOptionCount; ++i) {
    if (bytes[i] <= 1) stored.options[i].SetValue(bytes[i] == 1);
  }
  if (bytes.size() > kOptionCount && bytes[kOptionCount] >= kMinMouseSpeed && bytes[kOptionCount] <= kMaxMouseSpeed) {
    stored.mouseSpeed = bytes[kOptionCount];
  }
  return stored;
}

bool SaveOptions(const std::string& path, const OptionSet& options, int mouseSpeed, std::string* error) {
  unsigned char bytes[kOptionCount + 1];
  for (size_t i = 0; i < kOptionCount; ++i) bytes[i] = options[i].value ? 1 : 0;
  bytes[kOptionCount] = static_cast<unsigned char>(
      mouseSpeed < kMinMouseSpeed ? kMinMouseSpeed : mouseSpeed > kMaxMouseSpeed ? kMaxMouseSpeed : mouseSpeed);
  return ReplaceFile(path, bytes, sizeof bytes, error);
}

}  // namespace plinkadex
