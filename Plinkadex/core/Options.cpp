/*
 * Reads and writes the sixteen-byte options file, which holds the switches, the mouse speed, four
 * 16-bit keys and the key speed at fixed offsets. LoadOptions starts from the defaults and takes
 * each byte only when it is present and in range. SaveOptions clamps the speeds and writes every
 * byte, so a saved file always loads back whole.
 */
#include "Options.h"

#include <vector>

#include "Files.h"

namespace plinkadex {

namespace {
// With kOptionCount at 6 these come to 6, 7 and 15, and the file to 16 bytes.
constexpr size_t kMouseSpeedByte = kOptionCount, kKeysByte = kMouseSpeedByte + 1, kKeySpeedByte = kKeysByte + 8;
constexpr size_t kFileBytes = kKeySpeedByte + 1;
constexpr int kKeyCodes = 323;  // the host's key codes are below this
}  // namespace

int& ActionKey(Controls& controls, int action) {
  // The pointers are in KeyAction order, so action must be 0..3.
  int* const keys[] = {&controls.left, &controls.right, &controls.launch, &controls.pause};
  return *keys[action];
}

bool BindableKey(int key) { return key > 0 && key < kKeyCodes && key != keys::Escape && key != keys::N; }

StoredOptions LoadOptions(const std::string& path) {
  StoredOptions stored;
  std::vector<unsigned char> bytes;
  if (!ReadRegularFile(path, 4096, bytes, nullptr)) return stored;
  // A file with fewer bytes than there are switches leaves everything at its default, the switches
  // too.
  if (bytes.size() < kOptionCount) return stored;
  // A byte out of range (damage, or a file not ours) keeps that option's default.
  for (size_t i = 0; i < kOptionCount; ++i) {
    if (bytes[i] <= 1) stored.options[i].SetValue(bytes[i] == 1);
  }
  auto byteIn = [&bytes](size_t at, int low, int high, int& value) {
    if (at < bytes.size() && bytes[at] >= low && bytes[at] <= high) value = bytes[at];
  };
  byteIn(kMouseSpeedByte, kMinMouseSpeed, kMaxMouseSpeed, stored.mouseSpeed);
  // The keys go into a separate default Controls first, since a clash can only be judged once all
  // four are read.
  Controls read;
  for (int action = 0; action < kKeyActions; ++action) {
    const size_t at = kKeysByte + 2 * static_cast<size_t>(action);
    if (at + 1 >= bytes.size()) break;
    // Little-endian: bytes 0x13 and 0x01 give 275.
    const int key = bytes[at] | bytes[at + 1] << 8;
    if (BindableKey(key)) ActionKey(read, action) = key;
  }
  // Any two actions on one key drops all four read keys. This includes a read key that equals
  // another action's default.
  const bool shared = read.left == read.right || read.left == read.launch || read.left == read.pause ||
                      read.right == read.launch || read.right == read.pause || read.launch == read.pause;
  if (!shared) stored.controls = read;
  // The copy above also carries read's default key speed, so the speed must be read after it or it
  // would be overwritten.
  byteIn(kKeySpeedByte, kMinKeySpeed, kMaxKeySpeed, stored.controls.keySpeed);
  return stored;
}

bool SaveOptions(const std::string& path, const OptionSet& options, int mouseSpeed, const Controls& controls,
                 std::string* error) {
  unsigned char bytes[kFileBytes];
  for (size_t i = 0; i < kOptionCount; ++i) bytes[i] = options[i].value ? 1 : 0;
  bytes[kMouseSpeedByte] = static_cast<unsigned char>(
      mouseSpeed < kMinMouseSpeed ? kMinMouseSpeed : mouseSpeed > kMaxMouseSpeed ? kMaxMouseSpeed : mouseSpeed);
  // This is a copy because ActionKey takes a non-const Controls. Keys are written as given, not
  // checked with BindableKey.
  Controls c = controls;
  for (int action = 0; action < kKeyActions; ++action) {
    const int key = ActionKey(c, action);
    bytes[kKeysByte + 2 * static_cast<size_t>(action)] = static_cast<unsigned char>(key & 0xff);
    bytes[kKeysByte + 2 * static_cast<size_t>(action) + 1] = static_cast<unsigned char>((key >> 8) & 0xff);
  }
  bytes[kKeySpeedByte] = static_cast<unsigned char>(
      c.keySpeed < kMinKeySpeed ? kMinKeySpeed : c.keySpeed > kMaxKeySpeed ? kMaxKeySpeed : c.keySpeed);
  return ReplaceFile(path, bytes, sizeof bytes, error);
}

}  // namespace plinkadex
