// The names players see and write for keys: the ones SDL gives a key on a US
// layout ("Up", "I", "Return", "Right Shift", "Space", "Keypad 1"), by PC
// scan code. The settings file and the settings page use them.
#pragma once

#include <cstdint>
#include <string>

namespace blix {

// The label of a scan code; empty for codes a player cannot bind.
std::string Key_Label(std::uint8_t scan_code);

// The scan code of a label, matched without regard to ASCII case; 0 when no
// bindable key has that label.
std::uint8_t Key_Of_Label(const std::string& label);

} // namespace blix
