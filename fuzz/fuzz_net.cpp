// Any bytes through the network packet decoder; what it accepts must write
// back to the same packet (a snapshot: to the same world).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <variant>

#include "Protocol.h"

using namespace blix::net;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A refusal must carry a reason: a result with no packet and an empty error aborts.
    const Decoded first = decode_packet(std::span<const std::uint8_t>(data, size));
    if (!first.packet) {
        if (first.error.empty())
            std::abort();
        return 0;
    }
    // Snapshots are checked by the world they build from an empty WorldState rather than byte for
    // byte, because they are re-encoded from that world; the re-decoded snapshot must build an
    // equal world.
    if (const auto* snapshot = std::get_if<SnapshotPacket>(&*first.packet)) {
        const WorldState world = apply_snapshot(*snapshot, WorldState{});
        const Decoded again = decode_packet(encode_snapshot(snapshot->sequence, world, 0, nullptr));
        if (!again.packet || apply_snapshot(std::get<SnapshotPacket>(*again.packet), WorldState{}) != world)
            std::abort();
        return 0;
    }
    // Every other packet must encode back to exactly the input, with the same length and bytes;
    // the SnapshotPacket branch only lets the lambda compile for that alternative.
    const Bytes bytes = std::visit(
        [](const auto& p) -> Bytes {
            if constexpr (std::is_same_v<std::decay_t<decltype(p)>, SnapshotPacket>)
                return {};
            else
                return encode(p);
        },
        *first.packet);
    if (bytes.size() != size || !std::equal(bytes.begin(), bytes.end(), data))
        std::abort();
    return 0;
}
