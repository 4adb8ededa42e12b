#include "PadInput.h"

#include <cmath>

#include "GameRules.h"
#include "Globals.h"

namespace blix {

namespace {

struct MenuButton {
    const char* key;
    PadButton button;
};

constexpr MenuButton kMenuButtons[] = {
    {"Quarvik_1", PadButton::South},        {"Quarvik_2", PadButton::West},
    {"Quarvik_3", PadButton::North},        {"Quarvik_4", PadButton::LeftShoulder},
    {"Quarvik_6", PadButton::RightShoulder}, {"Quarvik_ESCAPE", PadButton::Back},
};

// What the game has taken of each pad so far.
struct Seen {
    std::uint32_t connection = 0;
    std::array<std::uint32_t, kPadButtons> presses{};
};

std::array<Seen, kPadSlots> seen_by_menu, seen_by_play;
std::array<bool, kPadSlots> bomb_wanted{};

PadStates read_pads()
{
    PadStates pads{};
    if (Gamepads* g = active_gamepads())
        g->read(pads);
    return pads;
}

// New presses of `b` since `seen`.
std::uint32_t take_presses(const PadState& pad, Seen& seen, PadButton b)
{
    if (seen.connection != pad.connection) {
        // A pad new in its slot counts its presses from 0.
        seen.connection = pad.connection;
        seen.presses.fill(0);
    }
    const std::size_t i = static_cast<std::size_t>(b);
    const std::uint32_t fresh = pad.presses[i] - seen.presses[i];
    seen.presses[i] = pad.presses[i];
    return fresh;
}

// The rules try to lay a bomb in this pass of a player whose bomb key is
// down (the shared cooldown has run out).
bool bomb_attempt_due() { return Game_Input_Enabled != kFalse && Bomb_Cooldown + Frame_Factor > kBombCooldown; }

} // namespace

PlayerControls Stick_Directions(float x, float y)
{
    PlayerControls c;
    const float travel = std::sqrt(x * x + y * y);
    if (!(travel > kStickDeadZone))
        return c;
    // sin(22.5 degrees): an axis counts within 67.5 degrees of the stick.
    const float share = travel * 0.38268343f;
    c.right = x > share;
    c.left = x < -share;
    c.down = y > share;
    c.up = y < -share;
    return c;
}

PlayerControls Pad_Controls(int q)
{
    if (q != 0 && q != 1)
        return {};
    const std::size_t s = static_cast<std::size_t>(q);
    const PadState pad = read_pads()[s];
    if (!pad.connected) {
        bomb_wanted[s] = false;
        seen_by_play[s] = Seen{};
        return {};
    }
    if (take_presses(pad, seen_by_play[s], PadButton::South) > 0)
        bomb_wanted[s] = true;
    PlayerControls c = Stick_Directions(pad.stick_x, pad.stick_y);
    c.up = c.up || pad.is_held(PadButton::DpadUp);
    c.down = c.down || pad.is_held(PadButton::DpadDown);
    c.left = c.left || pad.is_held(PadButton::DpadLeft);
    c.right = c.right || pad.is_held(PadButton::DpadRight);
    // One bomb per press: the press waits for the cooldown, then is spent.
    if (bomb_wanted[s] && bomb_attempt_due()) {
        c.bomb = true;
        bomb_wanted[s] = false;
    }
    return c;
}

bool Pad_Menu_Key(const std::string& name)
{
    for (const MenuButton& m : kMenuButtons) {
        if (name != m.key)
            continue;
        const PadStates pads = read_pads();
        bool pressed = false;
        for (std::size_t s = 0; s < pads.size(); ++s)
            if (pads[s].connected)
                pressed = take_presses(pads[s], seen_by_menu[s], m.button) > 0 || pressed;
        return pressed;
    }
    return false;
}

void Forget_Pad_Presses()
{
    const PadStates pads = read_pads();
    for (std::size_t s = 0; s < pads.size(); ++s) {
        seen_by_menu[s] = seen_by_play[s] = Seen{pads[s].connection, pads[s].presses};
        bomb_wanted[s] = false;
    }
}

} // namespace blix
