/*
 * Keeps the one process-wide gamepad pointer and implements the scripted pads, whose calls edit
 * their own slot states that read() then copies out whole.
 */
#include "Gamepads.h"

namespace blix {

namespace {
Gamepads* active = nullptr;
} // namespace

Gamepads::~Gamepads() = default;

Gamepads* active_gamepads() { return active; }
void set_active_gamepads(Gamepads* pads) { active = pads; }

void ScriptedGamepads::plug(int slot)
{
    PadState& p = pads_[static_cast<std::size_t>(slot)];
    p = PadState{};
    p.connected = true;
    // Each plug takes the next connection number, the first being 1, so a reader can tell a
    // re-plugged pad from the one before it.
    p.connection = ++connections_;
}

// Resets the slot to defaults: disconnected, nothing held, press counts zero.
void ScriptedGamepads::pull(int slot) { pads_[static_cast<std::size_t>(slot)] = PadState{}; }

void ScriptedGamepads::press(int slot, PadButton b)
{
    PadState& p = pads_[static_cast<std::size_t>(slot)];
    const std::size_t i = static_cast<std::size_t>(b);
    // Only a change from up to held counts, so pressing an already held button adds no press.
    if (!p.held[i])
        ++p.presses[i];
    p.held[i] = true;
}

void ScriptedGamepads::release(int slot, PadButton b) { pads_[static_cast<std::size_t>(slot)].held[static_cast<std::size_t>(b)] = false; }

void ScriptedGamepads::stick(int slot, float x, float y)
{
    pads_[static_cast<std::size_t>(slot)].stick_x = x;
    pads_[static_cast<std::size_t>(slot)].stick_y = y;
}

} // namespace blix
