/*
 * Turns each packet into bytes and turns received bytes back into exactly one packet or an error.
 * Every encoder starts with the kind byte and appends fields in a fixed order, and each reader in
 * `Reader` consumes the same fields in the same order. `encode_snapshot` writes only the sections
 * of the world that differ from a base and flags them in a section byte. `decode_packet` checks
 * the size, dispatches on the kind through `read_body`, and requires the cursor to end exactly at
 * the last byte. `apply_snapshot` overlays the carried sections on the base state to rebuild the
 * full world.
 */
#include "Protocol.h"

#include <algorithm>
#include <cmath>

#include "ByteCursor.h"
#include "RecordFile.h"

namespace blix::net {

namespace {

using assets::ByteCursor;
using record_file::put_f32;
using record_file::put_u16;
using record_file::put_u32;
using record_file::put_u8;

// Reserving 64 bytes covers every fixed-size packet; a snapshot simply grows past it.
Bytes start(PacketKind kind)
{
    Bytes out;
    out.reserve(64);
    put_u8(out, static_cast<std::uint8_t>(kind));
    return out;
}

// A float from the network that the game may use as it is.
bool sane(float v, float limit) { return std::isfinite(v) && std::fabs(v) <= limit; }

// Each player takes 13 bytes: x, z and heading as floats, then the running byte, in the order
// `Reader::player` reads them.
void put_player(Bytes& out, const PlayerState& p)
{
    put_f32(out, p.x);
    put_f32(out, p.z);
    put_f32(out, p.heading);
    put_u8(out, p.running);
}

// Writes 6 rows of 2 floats each, 48 bytes in all, in the same row order as `Reader::figures`;
// changing only one of the two lists shifts every field after it.
void put_figures(Bytes& out, const Figures& f)
{
    for (const auto* row : {&f.score, &f.bomb_limit, &f.blast_range, &f.speed_bonus, &f.pierce, &f.losses})
        for (float v : *row)
            put_f32(out, v);
}

// Objects are packed eight to a byte, lowest bit first, and any nonzero entry counts as present.
// For example, 10 objects write the count 10 and then 2 bytes, with object 9 in bit 1 of the
// second byte. The cap keeps the count within the decoder's limit.
void put_objects(Bytes& out, const std::vector<std::uint8_t>& objects)
{
    const std::size_t n = std::min(objects.size(), kMaxObjects);
    put_u16(out, static_cast<std::uint16_t>(n));
    std::uint8_t bits = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (objects[i])
            bits = static_cast<std::uint8_t>(bits | (1u << (i % 8)));
        // The byte is flushed when it is full or at the last object, so the unused high bits of a
        // partial byte stay zero, which the reader demands.
        if (i % 8 == 7 || i + 1 == n) {
            put_u8(out, bits);
            bits = 0;
        }
    }
}

// The reader of one packet: every field through the cursor, every count
// checked against its limit and the bytes left before anything is sized by it.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : in_(bytes) {}

    // This reports both the cursor running out of bytes and any value that failed a check.
    bool failed() const { return in_.failed() || !error_.empty(); }
    const std::string& error() const { return error_; }
    bool at_end() const { return in_.at_end(); }

    // Only the first message is kept, so the error names the earliest bad field even though
    // reading continues after it.
    void fail(const std::string& what)
    {
        if (error_.empty())
            error_ = what;
    }

    std::uint8_t u8() { return in_.u8(); }
    std::uint16_t u16() { return in_.u16(); }
    std::uint32_t u32() { return in_.u32(); }

    // The sanity check runs only when the read succeeded, so a packet that ends early is reported
    // as cut rather than as a bad value.
    float coordinate(const char* field)
    {
        const float v = in_.f32();
        if (!in_.failed() && !sane(v, kMaxCoordinate))
            fail(std::string("bad value in ") + field);
        return v;
    }

    std::uint8_t up_to(std::uint8_t limit, const char* field)
    {
        const std::uint8_t v = in_.u8();
        if (v > limit)
            fail(std::string("bad value in ") + field);
        return v;
    }

    // A count of records of `record_size` bytes, within `limit` and the bytes left.
    std::size_t count(std::size_t limit, std::size_t record_size, const char* field)
    {
        // The count is a u16, so `n * record_size` stays small. Checking it against the bytes left
        // before any vector is sized means a forged count cannot allocate beyond what the packet
        // holds. For example, 3 bombs need 30 bytes remaining.
        const std::size_t n = in_.u16();
        if (in_.failed())
            return 0;
        if (n > limit) {
            fail(std::string("too many ") + field);
            return 0;
        }
        if (!in_.has(n * record_size)) {
            fail(std::string("cut ") + field);
            return 0;
        }
        return n;
    }

    PlayerState player()
    {
        PlayerState p;
        p.x = coordinate("player x");
        p.z = coordinate("player z");
        p.heading = coordinate("heading");
        p.running = up_to(1, "animation");
        return p;
    }

    std::vector<BombState> bombs()
    {
        // 10 bytes per bomb are two floats, the fuse and the owner, matching the encoder; the fuse
        // limit of 100 matches the encoder's clamp.
        std::vector<BombState> out(count(kMaxBombs, 10, "bombs"));
        for (BombState& b : out) {
            b.x = coordinate("bomb x");
            b.z = coordinate("bomb z");
            b.fuse = up_to(100, "fuse");
            b.owner = up_to(1, "bomb owner");
        }
        return out;
    }

    std::vector<std::uint8_t> objects()
    {
        // The generic `count` cannot be used here because the records are bits: n objects need (n
        // + 7) / 8 bytes, so 10 objects need 2.
        const std::size_t n = in_.u16();
        if (in_.failed())
            return {};
        if (n > kMaxObjects) {
            fail("too many objects");
            return {};
        }
        if (!in_.has((n + 7) / 8)) {
            fail("cut objects");
            return {};
        }
        std::vector<std::uint8_t> out(n);
        std::uint8_t bits = 0;
        for (std::size_t i = 0; i < n; ++i) {
            // A new byte is read at every eighth object.
            if (i % 8 == 0)
                bits = in_.u8();
            out[i] = (bits >> (i % 8)) & 1u;
        }
        // Bits past the last object are not ours to set.
        if (n % 8 != 0 && (bits >> (n % 8)) != 0)
            fail("stray object bits");
        return out;
    }

    std::vector<SpawnState> spawned()
    {
        // 9 bytes per record are the model byte and two floats; the model byte is taken without a
        // range check.
        std::vector<SpawnState> out(count(kMaxSpawned, 9, "spawned objects"));
        for (SpawnState& s : out) {
            s.model = in_.u8();
            s.x = coordinate("spawn x");
            s.z = coordinate("spawn z");
        }
        return out;
    }

    // Figures use a looser bound of 1e7 than positions, since they are counts and scores rather
    // than coordinates.
    Figures figures()
    {
        Figures f;
        for (auto* row : {&f.score, &f.bomb_limit, &f.blast_range, &f.speed_bonus, &f.pierce, &f.losses})
            for (float& v : *row) {
                v = in_.f32();
                if (!in_.failed() && !sane(v, 1.0e7f))
                    fail("bad figure");
            }
        return f;
    }

    // Level and mode follow the same ranges as `StartMatch`; `number` is left unchecked because it
    // wraps.
    RoundState round()
    {
        RoundState r;
        r.level = in_.u8();
        r.mode = in_.u8();
        if (r.level < 1 || r.level > 3 || r.mode < 1 || r.mode > 2)
            fail("bad level or mode");
        r.round_over = up_to(1, "round over");
        r.match_aborted = up_to(1, "match aborted");
        r.hit = up_to(1, "hit");
        r.round_end_timer = in_.f32();
        if (!in_.failed() && !sane(r.round_end_timer, 1.0e7f))
            fail("bad round-end timer");
        r.number = in_.u8();
        return r;
    }

private:
    ByteCursor in_;
    std::string error_;
};

// Hello, Welcome and Refused share one layout, and the kind from the leading byte is stored in the
// greeting. The version is only read here, not compared.
std::optional<Packet> read_greeting(Reader& in, PacketKind kind)
{
    // The magic is checked before the version is read, so a stranger's packet fails as a
    // non-greeting.
    if (in.u32() != kMagic) {
        in.fail("not a blix greeting");
        return std::nullopt;
    }
    Greeting g;
    g.kind = kind;
    g.version = in.u16();
    return g;
}

// `sequence` must be nonzero and `base` strictly older. For example, sequence 5 with base 5 fails,
// while base 0 means the empty world.
std::optional<Packet> read_snapshot(Reader& in)
{
    SnapshotPacket s;
    s.sequence = in.u32();
    s.base = in.u32();
    s.sections = in.u8();
    if (s.sequence == 0 || s.base >= s.sequence)
        in.fail("bad snapshot sequence");
    if ((s.sections & ~kAllSections) != 0)
        in.fail("unknown snapshot section");
    // A bad header stops the read before any section is sized from the untrusted bytes that
    // follow.
    if (in.failed())
        return std::nullopt;
    // Sections are read in bit order, the same order the encoder writes them; the players section
    // has no count because there are always two players.
    if (s.sections & kPlayersSection)
        for (PlayerState& p : s.changes.players)
            p = in.player();
    if (s.sections & kBombsSection)
        s.changes.bombs = in.bombs();
    if (s.sections & kObjectsSection)
        s.changes.objects = in.objects();
    if (s.sections & kSpawnedSection)
        s.changes.spawned = in.spawned();
    if (s.sections & kFiguresSection)
        s.changes.figures = in.figures();
    if (s.sections & kRoundSection)
        s.changes.round = in.round();
    return s;
}

// Leave carries no body, so any byte after its kind is rejected by `decode_packet` as trailing.
std::optional<Packet> read_body(Reader& in, PacketKind kind)
{
    switch (kind) {
    case PacketKind::Hello:
    case PacketKind::Welcome:
    case PacketKind::Refused:
        return read_greeting(in, kind);
    case PacketKind::Start: {
        StartMatch s;
        s.level = in.u8();
        s.mode = in.u8();
        if (s.level < 1 || s.level > 3 || s.mode < 1 || s.mode > 2)
            in.fail("bad level or mode");
        return s;
    }
    case PacketKind::Controls: {
        ControlsPacket c;
        c.pass = in.u32();
        c.bits = in.up_to(kAllControls, "controls");
        return c;
    }
    case PacketKind::Snapshot:
        return read_snapshot(in);
    case PacketKind::Ack:
        return AckPacket{in.u32()};
    case PacketKind::Event: {
        EventPacket e;
        const std::uint8_t kind_byte = in.u8();
        if (kind_byte < 1 || kind_byte > 3)
            in.fail("unknown event");
        e.kind = static_cast<EventKind>(kind_byte);
        e.player = in.up_to(1, "event player");
        e.detail = in.u8();
        // Pickup details above 3 and unknown sounds are refused; a Blast event's detail is not
        // checked.
        if ((e.kind == EventKind::Pickup && e.detail > 3) || (e.kind == EventKind::Sound && e.detail > kMaxSound))
            in.fail("bad event detail");
        e.x = in.coordinate("event x");
        e.z = in.coordinate("event z");
        return e;
    }
    case PacketKind::Leave:
        return LeavePacket{};
    }
    // Only a kind byte outside the enum's values reaches this point.
    in.fail("unknown packet kind");
    return std::nullopt;
}

} // namespace

// The magic is written for all three greeting kinds, Refused included, because `read_greeting`
// requires it for each of them.
Bytes encode(const Greeting& g)
{
    Bytes out = start(g.kind);
    put_u32(out, kMagic);
    put_u16(out, g.version);
    return out;
}

Bytes encode(const StartMatch& s)
{
    Bytes out = start(PacketKind::Start);
    put_u8(out, s.level);
    put_u8(out, s.mode);
    return out;
}

// The bits are written as given; a receiver rejects any value above `kAllControls`.
Bytes encode(const ControlsPacket& c)
{
    Bytes out = start(PacketKind::Controls);
    put_u32(out, c.pass);
    put_u8(out, c.bits);
    return out;
}

Bytes encode(const AckPacket& a)
{
    Bytes out = start(PacketKind::Ack);
    put_u32(out, a.snapshot);
    return out;
}

Bytes encode(const EventPacket& e)
{
    Bytes out = start(PacketKind::Event);
    put_u8(out, static_cast<std::uint8_t>(e.kind));
    put_u8(out, e.player);
    put_u8(out, e.detail);
    put_f32(out, e.x);
    put_f32(out, e.z);
    return out;
}

Bytes encode(const LeavePacket&) { return start(PacketKind::Leave); }

// Sections are compared as whole units. Without a base, `now` is compared with a default
// `WorldState`, so sections still at their defaults are left out even of the first snapshot;
// applying the result to the empty world restores them.
Bytes encode_snapshot(std::uint32_t sequence, const WorldState& now, std::uint32_t base_sequence,
                      const WorldState* base)
{
    static const WorldState empty;
    const WorldState& b = base ? *base : empty;
    // A zero base tells the joiner to apply the delta to its empty world.
    if (!base)
        base_sequence = 0;
    std::uint8_t sections = 0;
    if (now.players != b.players)
        sections |= kPlayersSection;
    if (now.bombs != b.bombs)
        sections |= kBombsSection;
    if (now.objects != b.objects)
        sections |= kObjectsSection;
    if (now.spawned != b.spawned)
        sections |= kSpawnedSection;
    if (now.figures != b.figures)
        sections |= kFiguresSection;
    if (now.round != b.round)
        sections |= kRoundSection;

    Bytes out = start(PacketKind::Snapshot);
    put_u32(out, sequence);
    put_u32(out, base_sequence);
    put_u8(out, sections);
    if (sections & kPlayersSection)
        for (const PlayerState& p : now.players)
            put_player(out, p);
    if (sections & kBombsSection) {
        // Capping the count, clamping the fuse to 100 and reducing the owner to 0 or 1 keep every
        // written value within what the decoder accepts.
        const std::size_t n = std::min(now.bombs.size(), kMaxBombs);
        put_u16(out, static_cast<std::uint16_t>(n));
        for (std::size_t i = 0; i < n; ++i) {
            const BombState& bomb = now.bombs[i];
            put_f32(out, bomb.x);
            put_f32(out, bomb.z);
            put_u8(out, std::min<std::uint8_t>(bomb.fuse, 100));
            put_u8(out, bomb.owner ? 1 : 0);
        }
    }
    if (sections & kObjectsSection)
        put_objects(out, now.objects);
    if (sections & kSpawnedSection) {
        // Truncating to `kMaxSpawned` keeps the count within the reader's limit.
        const std::size_t n = std::min(now.spawned.size(), kMaxSpawned);
        put_u16(out, static_cast<std::uint16_t>(n));
        for (std::size_t i = 0; i < n; ++i) {
            put_u8(out, now.spawned[i].model);
            put_f32(out, now.spawned[i].x);
            put_f32(out, now.spawned[i].z);
        }
    }
    if (sections & kFiguresSection)
        put_figures(out, now.figures);
    if (sections & kRoundSection) {
        const RoundState& r = now.round;
        put_u8(out, r.level);
        put_u8(out, r.mode);
        put_u8(out, r.round_over ? 1 : 0);
        put_u8(out, r.match_aborted ? 1 : 0);
        put_u8(out, r.hit ? 1 : 0);
        put_f32(out, r.round_end_timer);
        put_u8(out, r.number);
    }
    return out;
}

// The checks run in order: empty, oversized, the body itself, and finally any leftover bytes.
Decoded decode_packet(std::span<const std::uint8_t> bytes)
{
    Decoded result;
    if (bytes.empty()) {
        result.error = "empty packet";
        return result;
    }
    if (bytes.size() > kMaxPacketSize) {
        result.error = "oversized packet";
        return result;
    }
    Reader in(bytes);
    const auto kind = static_cast<PacketKind>(in.u8());
    std::optional<Packet> packet = read_body(in, kind);
    if (in.failed() || !packet) {
        // An empty error here means the cursor ran out of bytes before any check failed.
        result.error = in.error().empty() ? "cut packet" : in.error();
        return result;
    }
    if (!in.at_end()) {
        result.error = "trailing bytes";
        return result;
    }
    result.packet = std::move(packet);
    return result;
}

// The caller must pass the state whose sequence is `snapshot.base`, or the empty world when the
// base is 0. Carried vectors replace the base's vectors whole, and every section not carried is
// copied from the base unchanged.
WorldState apply_snapshot(const SnapshotPacket& snapshot, const WorldState& base)
{
    WorldState out = base;
    const WorldState& c = snapshot.changes;
    if (snapshot.sections & kPlayersSection)
        out.players = c.players;
    if (snapshot.sections & kBombsSection)
        out.bombs = c.bombs;
    if (snapshot.sections & kObjectsSection)
        out.objects = c.objects;
    if (snapshot.sections & kSpawnedSection)
        out.spawned = c.spawned;
    if (snapshot.sections & kFiguresSection)
        out.figures = c.figures;
    if (snapshot.sections & kRoundSection)
        out.round = c.round;
    return out;
}

} // namespace blix::net
