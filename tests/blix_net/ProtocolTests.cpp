// The packets as tables: every kind written and read back, every cut of a
// packet refused, garbage refused, a greeting of another version read as
// such, and snapshots as deltas against acknowledged ones.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <variant>

#include "Protocol.h"

namespace blix::net {
namespace {

// Sets players, bombs, objects, spawned items, figures and the round to non-default values, so a
// full snapshot of it has something in each of those parts and any loss in a round trip shows in
// the equality checks.
WorldState sample_world()
{
    WorldState w;
    w.players[0] = {1.5f, -2.0f, 45.0f, 1};
    w.players[1] = {-3.0f, 4.25f, 225.0f, 0};
    w.bombs = {{1, 2, 30, 0}, {-4, 5, 100, 1}};
    // 77 is not a multiple of eight, so the object bits end in a partly used byte; objects 3 and
    // 70 are cleared so both values occur, in different bytes.
    w.objects.assign(77, 1);
    w.objects[3] = w.objects[70] = 0;
    w.spawned = {{3, 2.0f, -1.0f}};
    w.figures.score = {30, 11};
    w.figures.bomb_limit = {2, 1};
    w.figures.speed_bonus = {0.005f, 0};
    w.figures.losses = {1, 2};
    w.round = {2, 1, 1, 0, 1, 12.5f, 3};
    return w;
}

// One encoded packet of each kind, with all three greetings and three event kinds, for the test
// that cuts and extends every kind.
std::vector<Bytes> one_of_each()
{
    return {
        encode(Greeting{PacketKind::Hello, kProtocolVersion}),
        encode(Greeting{PacketKind::Welcome, kProtocolVersion}),
        encode(Greeting{PacketKind::Refused, kProtocolVersion}),
        encode(StartMatch{3, 2}),
        encode(ControlsPacket{77, kBomb | kLeft}),
        encode(AckPacket{12}),
        encode(EventPacket{EventKind::Blast, 1, 0, 3.0f, -2.0f}),
        encode(EventPacket{EventKind::Pickup, 0, 2, 0, 0}),
        encode(EventPacket{EventKind::Sound, 1, 0, 0, 0}),
        encode(LeavePacket{}),
        encode_snapshot(5, sample_world(), 0, nullptr),
    };
}

TEST(Protocol, EveryKindReadsBackAsWritten)
{
    const Bytes hello = encode(Greeting{PacketKind::Hello, kProtocolVersion});
    const auto g = std::get<Greeting>(*decode_packet(hello).packet);
    EXPECT_EQ(g.kind, PacketKind::Hello);
    EXPECT_EQ(g.version, kProtocolVersion);

    const auto s = std::get<StartMatch>(*decode_packet(encode(StartMatch{3, 2})).packet);
    EXPECT_EQ(s.level, 3);
    EXPECT_EQ(s.mode, 2);

    const auto c = std::get<ControlsPacket>(*decode_packet(encode(ControlsPacket{77, kBomb | kLeft})).packet);
    EXPECT_EQ(c.pass, 77u);
    EXPECT_EQ(c.bits, kBomb | kLeft);

    EXPECT_EQ(std::get<AckPacket>(*decode_packet(encode(AckPacket{12})).packet).snapshot, 12u);

    const auto e =
        std::get<EventPacket>(*decode_packet(encode(EventPacket{EventKind::Blast, 1, 0, 3.0f, -2.0f})).packet);
    EXPECT_EQ(e.kind, EventKind::Blast);
    EXPECT_EQ(e.player, 1);
    EXPECT_EQ(e.x, 3.0f);
    EXPECT_EQ(e.z, -2.0f);

    EXPECT_TRUE(std::holds_alternative<LeavePacket>(*decode_packet(encode(LeavePacket{})).packet));

    // A full snapshot has base 0 and no base world; applied to an empty WorldState it must rebuild
    // sample_world exactly.
    const Decoded full = decode_packet(encode_snapshot(5, sample_world(), 0, nullptr));
    ASSERT_TRUE(full.packet) << full.error;
    const auto& snap = std::get<SnapshotPacket>(*full.packet);
    EXPECT_EQ(snap.sequence, 5u);
    EXPECT_EQ(snap.base, 0u);
    EXPECT_EQ(apply_snapshot(snap, WorldState{}), sample_world());
}

// A greeting one version ahead still decodes, with its version kept; the refusal is the session's
// job, as the Session tests show.
TEST(Protocol, AnotherVersionIsReadAsSuchForTheSessionToRefuse)
{
    const Decoded d = decode_packet(encode(Greeting{PacketKind::Hello, kProtocolVersion + 1}));
    ASSERT_TRUE(d.packet) << d.error;
    EXPECT_EQ(std::get<Greeting>(*d.packet).version, kProtocolVersion + 1);
}

TEST(Protocol, EveryCutAndEveryExtendedPacketIsRefused)
{
    for (const Bytes& whole : one_of_each()) {
        // Each whole packet must decode first, or the cut checks below would pass without proving
        // anything; byte 0 names the kind in the failure messages.
        ASSERT_TRUE(decode_packet(whole).packet) << "kind " << int(whole[0]) << ": " << decode_packet(whole).error;
        // Every prefix, from empty up to one byte short, must be refused with a non-empty reason.
        for (std::size_t n = 0; n < whole.size(); ++n) {
            const Decoded d = decode_packet(std::span(whole.data(), n));
            EXPECT_FALSE(d.packet) << "kind " << int(whole[0]) << " cut to " << n;
            EXPECT_FALSE(d.error.empty());
        }
        Bytes longer = whole;
        // One extra zero byte is refused too: a packet must end exactly where its contents end.
        longer.push_back(0);
        EXPECT_FALSE(decode_packet(longer).packet) << "kind " << int(whole[0]) << " with a trailing byte";
    }
}

// Returns a copy of b with v's bit pattern written least significant byte first at offset at; b
// must hold at least at + 4 bytes.
Bytes with_float_at(Bytes b, std::size_t at, float v)
{
    std::uint32_t u;
    std::memcpy(&u, &v, 4);
    for (int i = 0; i < 4; ++i)
        b[at + i] = std::uint8_t(u >> (8 * i));
    return b;
}

TEST(Protocol, GarbageIsRefusedWithAReason)
{
    const Bytes snapshot = encode_snapshot(5, sample_world(), 0, nullptr);
    // That is 10, where the first player's floats begin; the cases below put a NaN in the position
    // at +0, a far value at +4 and infinity in the heading at +8.
    const std::size_t first_float = 1 + 4 + 4 + 1;  // kind, sequence, base, sections
    Bytes bad_magic = encode(Greeting{});
    // Flips every bit of byte 1 of an otherwise valid greeting.
    bad_magic[1] ^= 0xFF;
    Bytes unknown_section = snapshot;
    // Sets the top bit of the sections byte, naming a section the decoder does not know.
    unknown_section[9] |= 0x80;
    Bytes base_after_sequence = encode_snapshot(5, sample_world(), 0, nullptr);
    // The sequence is 5; a 9 in the base's first byte makes the base at least 9 in either byte
    // order, so it no longer comes before the sequence.
    base_after_sequence[5] = 9;
    // A snapshot header with only the bombs section, followed by count bytes all set to 0xFF.
    const Bytes too_many_bombs = {6, 2, 0, 0, 0, 0, 0, 0, 0, kBombsSection, 0xFF, 0xFF};

    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"unknown kind", {0x7F, 1, 2, 3}},
        {"kind zero", {0}},
        {"bad magic", bad_magic},
        {"controls beyond the five", {5, 1, 0, 0, 0, 0x20}},
        {"level 4", {4, 4, 1}},
        {"mode 0", {4, 1, 0}},
        {"unknown event", {8, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"unknown section", unknown_section},
        {"base not before sequence", base_after_sequence},
        {"sequence zero", {6, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"count beyond the limit", too_many_bombs},
        {"NaN position", with_float_at(snapshot, first_float, std::numeric_limits<float>::quiet_NaN())},
        {"infinite heading", with_float_at(snapshot, first_float + 8, std::numeric_limits<float>::infinity())},
        {"far position", with_float_at(snapshot, first_float + 4, 1.0e9f)},
        {"oversized", Bytes(kMaxPacketSize + 1, 1)},
    };
    // Each case must be refused with a reason, not only fail to yield a packet.
    for (const auto& c : cases) {
        const Decoded d = decode_packet(c.bytes);
        EXPECT_FALSE(d.packet) << c.what;
        EXPECT_FALSE(d.error.empty()) << c.what;
    }
}

TEST(Protocol, SnapshotsCarryOnlyWhatChangedSinceTheirBase)
{
    const WorldState base = sample_world();
    const Bytes full = encode_snapshot(1, base, 0, nullptr);

    // Nothing changed: the header alone.
    const Bytes same = encode_snapshot(2, base, 1, &base);
    // 10 bytes is the header alone: kind 1, sequence 4, base 4, sections 1.
    EXPECT_EQ(same.size(), 10u);

    // One player moved: that section alone, far smaller than the whole.
    WorldState moved = base;
    moved.players[1].x += 0.1f;
    // Base 1 names the full snapshot whose world is base; only sections that differ from it are
    // written.
    const Bytes delta = encode_snapshot(3, moved, 1, &base);
    EXPECT_LT(delta.size(), full.size() / 2);
    const auto snap = std::get<SnapshotPacket>(*decode_packet(delta).packet);
    EXPECT_EQ(snap.sections, kPlayersSection);
    EXPECT_EQ(snap.base, 1u);
    EXPECT_EQ(apply_snapshot(snap, base), moved);

    // A crate gone, a bonus appeared, a score and the round changed.
    WorldState later = moved;
    later.objects[10] = 0;
    later.objects.push_back(1);
    later.spawned.push_back({4, -1.0f, 1.0f});
    later.figures.score[0] += 10;
    later.bombs.clear();
    later.round.round_over = 0;
    const auto snap2 = std::get<SnapshotPacket>(*decode_packet(encode_snapshot(4, later, 3, &moved)).packet);
    // The players are the same as in moved, so kPlayersSection is absent; clearing the bombs and
    // growing the object list each count as a change.
    EXPECT_EQ(snap2.sections, kBombsSection | kObjectsSection | kSpawnedSection | kFiguresSection | kRoundSection);
    EXPECT_EQ(apply_snapshot(snap2, moved), later);
}

TEST(Protocol, TheLargestSnapshotTheLimitsAllowIsStillReadable)
{
    WorldState w;
    // Every list at its limit gives the largest snapshot, which must still fit in kMaxPacketSize
    // and decode.
    w.bombs.assign(kMaxBombs, {1, 1, 50, 1});
    w.objects.assign(kMaxObjects, 1);
    w.spawned.assign(kMaxSpawned, {2, 1, 1});
    const Bytes b = encode_snapshot(1, w, 0, nullptr);
    EXPECT_LE(b.size(), kMaxPacketSize);
    const Decoded d = decode_packet(b);
    ASSERT_TRUE(d.packet) << d.error;
    EXPECT_EQ(apply_snapshot(std::get<SnapshotPacket>(*d.packet), WorldState{}), w);
}

TEST(Protocol, ObjectBitsPastTheLastObjectAreRefused)
{
    WorldState w;
    w.objects.assign(3, 1);
    // Three objects fit in one byte of the object bits, leaving its high bits unused; the decoder
    // must refuse any of those set.
    Bytes b = encode_snapshot(1, w, 0, nullptr);
    ASSERT_TRUE(decode_packet(b).packet);
    b.back() |= 0x80;  // the only object byte: bit 7 names no object
    EXPECT_FALSE(decode_packet(b).packet);
}

} // namespace
} // namespace blix::net
