/*
 * Scripted reads count every call, then copy the pressed keys, or all zeros and false when
 * failing.
 */
#include "Keyboard.h"

namespace blix {

Keyboard::~Keyboard() = default;

bool ScriptedKeyboard::read_state(KeyState& state)
{
    ++reads_;
    if (failing_) {
        state.fill(0);
        return false;
    }
    state = keys_;
    return true;
}

} // namespace blix
