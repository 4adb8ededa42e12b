// The arena as the network carries it: read from the game's state on the
// host, written into it on the joiner for drawing. The joiner never runs the
// rules; what it holds is the host's world as last received.
#pragma once

#include "Protocol.h"

namespace blix {
struct Vector3;
}

namespace blix::net {

// The game's state now. `level_objects`: how many objects the level's scene
// had at round start (those after it are bonuses the round added).
WorldState Capture_World(std::size_t level_objects);

// Writes `world` into the game, all but the players' positions (the caller
// smooths and predicts those): bombs and the bomb scene, the scene's objects
// (bonuses the round added are added here too), figures, round state and
// animations. `level_objects` as for Capture_World.
void Apply_World(const WorldState& world, std::size_t level_objects);

// The same walk as the rules' for player q, against this machine's walls
// and crates, without picking anything up: the joiner's own move at once.
void Predict_Walk(int q, std::uint8_t controls);

} // namespace blix::net
