// The bytes two blix programs exchange over the network. The host runs the
// rules and sends what a player sees; the joiner sends its five controls.
//
// Every packet starts with its kind (one byte). Greetings carry a magic and the
// protocol version; snapshots carry the changes against a base snapshot the
// joiner acknowledged (base 0: against the empty world). All numbers are
// little-endian. Every packet from the network is read by `decode_packet`,
// through the bounds-checked byte cursor: a cut, oversized or malformed packet
// gives an error and no packet, never a partial one.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace blix::net {

constexpr std::uint32_t kMagic = 0x58494C42;  // "BLIX"
constexpr std::uint16_t kProtocolVersion = 1;
constexpr std::uint16_t kDefaultPort = 24724;
// Anything longer is not ours: the largest snapshot the limits below allow
// (every bomb, object and bonus at once) is about 5.7 KB.
constexpr std::size_t kMaxPacketSize = 8192;
// Limits a decoded snapshot never exceeds (the rules keep 50 bomb slots; an
// arena has a few hundred objects).
constexpr std::size_t kMaxBombs = 50;
constexpr std::size_t kMaxObjects = 4096;
constexpr std::size_t kMaxSpawned = 512;
// Positions beyond this are not an arena's.
constexpr float kMaxCoordinate = 1000.0f;

enum class PacketKind : std::uint8_t {
    Hello = 1,     // joiner → host: magic, version
    Welcome = 2,   // host → joiner: magic, version
    Refused = 3,   // host → joiner: magic, the host's version
    Start = 4,     // host → joiner: level and mode of a new match
    Controls = 5,  // joiner → host: pass number, five controls
    Snapshot = 6,  // host → joiner: delta against an acknowledged snapshot
    Ack = 7,       // joiner → host: the newest snapshot it holds
    Event = 8,     // host → joiner: blast, pick-up or sound
    Leave = 9,     // either side: the match is over for both
};

struct Greeting {
    PacketKind kind = PacketKind::Hello;  // Hello, Welcome or Refused
    std::uint16_t version = kProtocolVersion;
};

struct StartMatch {
    std::uint8_t level = 1;  // 1..3
    std::uint8_t mode = 1;   // 1 score match, 2 duel
};

// The controls' bits, as PlayerControls holds them.
enum ControlBit : std::uint8_t { kBomb = 1, kUp = 2, kDown = 4, kLeft = 8, kRight = 16 };
constexpr std::uint8_t kAllControls = 31;

struct ControlsPacket {
    std::uint32_t pass = 0;
    std::uint8_t bits = 0;
};

struct AckPacket {
    std::uint32_t snapshot = 0;
};

enum class EventKind : std::uint8_t {
    Blast = 1,   // a particle source of an explosion: player = owner, x/z its cell
    Pickup = 2,  // player picked a bonus; detail = bonus (0..3)
    Sound = 3,   // detail = sound (SoundId), player = the side it plays for
};
enum class SoundId : std::uint8_t { Explode = 0 };
constexpr std::uint8_t kMaxSound = 0;

struct EventPacket {
    EventKind kind = EventKind::Blast;
    std::uint8_t player = 0;  // 0 red, 1 blue
    std::uint8_t detail = 0;
    float x = 0, z = 0;
};

struct LeavePacket {};

// What the joiner needs to draw one pass.
struct PlayerState {
    float x = 0, z = 0;
    float heading = 0;      // degrees
    std::uint8_t running = 0;  // 0 idle frames, 1 running
    bool operator==(const PlayerState&) const = default;
};

struct BombState {
    float x = 0, z = 0;        // the cell
    std::uint8_t fuse = 0;     // 0..100
    std::uint8_t owner = 0;
    bool operator==(const BombState&) const = default;
};

// A bonus the host added to the scene during the round.
struct SpawnState {
    std::uint8_t model = 0;  // model library id
    float x = 0, z = 0;
    bool operator==(const SpawnState&) const = default;
};

struct Figures {
    std::array<float, 2> score{}, bomb_limit{}, blast_range{}, speed_bonus{}, pierce{}, losses{};
    bool operator==(const Figures&) const = default;
};

struct RoundState {
    std::uint8_t level = 1, mode = 1;
    std::uint8_t round_over = 0, match_aborted = 0, hit = 0;
    float round_end_timer = 0;
    // Counts the rounds of a match (wrapping): the joiner shows only the
    // snapshots of the round it has set up itself.
    std::uint8_t number = 0;
    bool operator==(const RoundState&) const = default;
};

struct WorldState {
    std::array<PlayerState, 2> players{};
    std::vector<BombState> bombs;
    // One entry per scene object: 1 while it exists.
    std::vector<std::uint8_t> objects;
    std::vector<SpawnState> spawned;
    Figures figures{};
    RoundState round{};
    bool operator==(const WorldState&) const = default;
};

// Sections of a snapshot; a delta carries only those that differ from its base.
enum SnapshotSection : std::uint8_t {
    kPlayersSection = 1,
    kBombsSection = 2,
    kObjectsSection = 4,
    kSpawnedSection = 8,
    kFiguresSection = 16,
    kRoundSection = 32,
};
constexpr std::uint8_t kAllSections = 63;

struct SnapshotPacket {
    std::uint32_t sequence = 0;  // from 1
    std::uint32_t base = 0;      // 0: against an empty WorldState
    std::uint8_t sections = 0;
    WorldState changes;          // only the sections named are meaningful
};

using Packet = std::variant<Greeting, StartMatch, ControlsPacket, SnapshotPacket, AckPacket, EventPacket, LeavePacket>;

struct Decoded {
    std::optional<Packet> packet;
    std::string error;  // set when packet is empty
};

using Bytes = std::vector<std::uint8_t>;

Bytes encode(const Greeting& g);
Bytes encode(const StartMatch& s);
Bytes encode(const ControlsPacket& c);
Bytes encode(const AckPacket& a);
Bytes encode(const EventPacket& e);
Bytes encode(const LeavePacket&);
// The sections of `now` that differ from `base` (all of them when base is null,
// then written against sequence 0).
Bytes encode_snapshot(std::uint32_t sequence, const WorldState& now, std::uint32_t base_sequence,
                      const WorldState* base);

// The one reader of network bytes.
Decoded decode_packet(std::span<const std::uint8_t> bytes);

// The full state a snapshot describes: its base with the carried sections
// replaced.
WorldState apply_snapshot(const SnapshotPacket& snapshot, const WorldState& base);

} // namespace blix::net
