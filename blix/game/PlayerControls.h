// What a player asks of the rules in one pass: lay a bomb and walk. The
// keyboard gives it for both players; a gamepad or the computer opponent may
// give it instead or as well (PlayerInput.h).
#pragma once

#include <functional>

namespace blix {

struct PlayerControls {
    bool bomb = false;
    bool up = false, down = false, left = false, right = false;
};

using PlayerControlsSource = std::function<PlayerControls(int q, const PlayerControls& keyboard)>;

// Set by the player-input module: gets player q's keyboard controls as the
// rules read them and returns what the player really does this pass. Unset,
// the keyboard alone plays. (A function's static, so that modules may set it
// while the program's statics are still being made.)
PlayerControlsSource& Player_Controls();

} // namespace blix
