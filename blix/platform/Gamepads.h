// Gamepads as the game reads them: two slots, the first pad plugged in takes
// slot 0 (the red player), the second slot 1 (the blue one). Each slot gives
// the left stick, the buttons held now and a count of presses of each button,
// so a press between two readings is never lost. `ScriptedGamepads` drives
// them from tests; blix_platform_gl has the SDL2 game-controller one.
#pragma once

#include <array>
#include <cstdint>

namespace blix {

// The buttons of a standard pad by place, not by label: "south" is A on an
// Xbox pad and the cross on a PlayStation one.
enum class PadButton : int {
    South, East, West, North, Back, Start, LeftShoulder, RightShoulder, DpadUp, DpadDown, DpadLeft, DpadRight, Count
};
constexpr int kPadButtons = static_cast<int>(PadButton::Count);
constexpr int kPadSlots = 2;

struct PadState {
    bool connected = false;
    // Changes each time a pad takes the slot, so presses counted for the pad
    // before it are never taken for this one's.
    std::uint32_t connection = 0;
    // Left stick, -1..1; y grows towards the player (down), as pads report it.
    float stick_x = 0, stick_y = 0;
    std::array<bool, kPadButtons> held{};
    std::array<std::uint32_t, kPadButtons> presses{};

    bool is_held(PadButton b) const { return held[static_cast<std::size_t>(b)]; }
    std::uint32_t presses_of(PadButton b) const { return presses[static_cast<std::size_t>(b)]; }
};

using PadStates = std::array<PadState, kPadSlots>;

class Gamepads {
public:
    virtual ~Gamepads();
    // The pads as they are now (events already pumped by the window).
    virtual void read(PadStates& pads) = 0;
};

// The gamepads the game reads; null (no pads) until the program sets them.
Gamepads* active_gamepads();
void set_active_gamepads(Gamepads* pads);

// Pads driven by the program itself (tests).
class ScriptedGamepads : public Gamepads {
public:
    void read(PadStates& pads) override { pads = pads_; }
    void plug(int slot);
    void pull(int slot);
    void press(int slot, PadButton b);
    void release(int slot, PadButton b);
    void stick(int slot, float x, float y);

private:
    PadStates pads_{};
    std::uint32_t connections_ = 0;
};

} // namespace blix
