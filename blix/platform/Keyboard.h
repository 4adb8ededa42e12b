// The keyboard as the game polls it: a 256-byte state indexed by the PC
// keyboard scan codes (escape = 0x01, main-row 1 = 0x02, keypad 1 = 0x4F,
// extended keys with 0x80 added, e.g. up arrow = 0xC8). Non-zero = down.
#pragma once

#include <array>
#include <cstdint>

namespace blix {

using KeyState = std::array<std::uint8_t, 256>;

class Keyboard {
public:
    virtual ~Keyboard();
    // Fills `state` with a fresh reading. False when the keyboard cannot be
    // read; `state` is then all zeros.
    virtual bool read_state(KeyState& state) = 0;
};

// A keyboard driven by the program itself (tests, tools, the headless window).
class ScriptedKeyboard : public Keyboard {
public:
    bool read_state(KeyState& state) override;
    void press(std::uint8_t scan_code) { keys_[scan_code] = 0x80; }
    void release(std::uint8_t scan_code) { keys_[scan_code] = 0; }
    void release_all() { keys_.fill(0); }
    // A failing keyboard reads as all keys up and reports failure.
    void set_failing(bool failing) { failing_ = failing; }
    std::uint64_t reads() const { return reads_; }

private:
    KeyState keys_{};
    bool failing_ = false;
    std::uint64_t reads_ = 0;
};

} // namespace blix
