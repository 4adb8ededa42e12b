// Two sessions in one process on 127.0.0.1: the greeting, a refused version,
// packets both ways, garbage counted and dropped, a clean leave, and silence.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <variant>

#include "Session.h"

namespace blix::net {
namespace {

using Clock = std::chrono::steady_clock;

// Services both sides until `done` holds or `limit_ms` passed; the packets
// each side received are kept.
struct Pair {
    // The session owned by each side; a side's service is called only while its alive flag holds.
    std::unique_ptr<Session> host, joiner;
    // Every packet each side's service returned, in order of arrival.
    std::vector<Packet> at_host, at_joiner;
    bool host_alive = true, joiner_alive = true;

    // Services both sides in turn each pass; the last done() after the deadline catches a
    // condition met on the final pass but not yet checked.
    bool run_until(const std::function<bool()>& done, int limit_ms = 3000)
    {
        const auto end = Clock::now() + std::chrono::milliseconds(limit_ms);
        while (Clock::now() < end) {
            if (host_alive)
                for (Packet& p : host->service(5))
                    at_host.push_back(std::move(p));
            if (joiner_alive)
                for (Packet& p : joiner->service(5))
                    at_joiner.push_back(std::move(p));
            if (done())
                return true;
        }
        return done();
    }
};

// Hosts on port 0 and joins the port the host reports, then services both until each is Connected.
Pair connected_pair(std::uint32_t silence_ms = kSilenceLimitMs)
{
    Pair p;
    std::string error;
    p.host = Session::host(0, error, silence_ms);
    // EXPECT rather than ASSERT: gtest's ASSERT macros work only in functions returning void, and
    // this one returns the Pair.
    EXPECT_TRUE(p.host) << error;
    p.joiner = Session::join("127.0.0.1", p.host->port(), error, silence_ms);
    EXPECT_TRUE(p.joiner) << error;
    EXPECT_TRUE(p.run_until([&] {
        return p.host->state() == SessionState::Connected && p.joiner->state() == SessionState::Connected;
    }));
    return p;
}

TEST(Session, GreetsThenCarriesPacketsBothWaysAndCountsGarbage)
{
    Pair p = connected_pair();
    ASSERT_EQ(p.joiner->state(), SessionState::Connected);
    p.joiner->send_unreliable(encode(ControlsPacket{1, kUp | kBomb}));
    p.host->send_reliable(encode(StartMatch{2, 1}));
    p.host->send_reliable(encode(EventPacket{EventKind::Sound, 0, 0, 1, 1}));
    // 0x42 is no packet kind, so the joiner's decoder refuses it and counts it as dropped instead
    // of handing it on.
    p.host->send_unreliable(Bytes{0x42, 1, 2, 3});  // no packet of ours
    // The checks below rely on the joiner receiving the StartMatch before the event, both sent
    // reliably.
    ASSERT_TRUE(p.run_until([&] { return !p.at_host.empty() && p.at_joiner.size() >= 2; }));
    EXPECT_EQ(std::get<ControlsPacket>(p.at_host[0]).bits, kUp | kBomb);
    EXPECT_EQ(std::get<StartMatch>(p.at_joiner[0]).level, 2);
    EXPECT_TRUE(std::holds_alternative<EventPacket>(p.at_joiner[1]));
    // Waiting for the drop count proves the garbage arrived; the joiner still holds only the two
    // real packets.
    ASSERT_TRUE(p.run_until([&] { return p.joiner->stats().packets_dropped == 1; }));
    EXPECT_EQ(p.at_joiner.size(), 2u);
    EXPECT_GT(p.host->stats().bytes_sent, 0u);
}

TEST(Session, AnotherVersionIsRefusedWithAMessageOnBothSidesAndTheHostWaitsOn)
{
    std::string error;
    Pair p;
    p.host = Session::host(0, error);
    ASSERT_TRUE(p.host) << error;
    // The last argument gives the joiner a protocol version one above the host's.
    p.joiner = Session::join("127.0.0.1", p.host->port(), error, kSilenceLimitMs, kProtocolVersion + 1);
    ASSERT_TRUE(p.run_until([&] { return p.joiner->ended(); }));
    EXPECT_EQ(p.joiner->state(), SessionState::Refused);
    EXPECT_NE(p.joiner->message().find("another version"), std::string::npos) << p.joiner->message();
    // The host only turns this joiner away and stays Waiting, which the second join below on the
    // same port shows.
    EXPECT_EQ(p.host->state(), SessionState::Waiting);
    EXPECT_NE(p.host->message().find("refused"), std::string::npos) << p.host->message();

    // Assigning destroys the refused joiner; a joiner with the default version then connects to
    // the same host.
    p.joiner = Session::join("127.0.0.1", p.host->port(), error);
    EXPECT_TRUE(p.run_until([&] { return p.host->state() == SessionState::Connected; }));
}

TEST(Session, ALeaveEndsTheSessionOnBothSides)
{
    Pair p = connected_pair();
    p.joiner->leave();
    // leave() sets Left at once, without servicing; the host learns of it through its own service
    // calls.
    EXPECT_EQ(p.joiner->state(), SessionState::Left);
    EXPECT_TRUE(p.run_until([&] { return p.host->ended(); }));
    EXPECT_EQ(p.host->state(), SessionState::Left);
    EXPECT_EQ(p.host->message(), "the other player left");
}

TEST(Session, SilenceEndsTheSessionAfterTheLimit)
{
    // The joiner stops answering, as a killed program does.
    Pair p = connected_pair(800);
    // With the joiner's service no longer called it sends nothing, as a killed program would; the
    // 700 ms lower bound below leaves slack against the 800 ms limit.
    p.joiner_alive = false;
    const auto start = Clock::now();
    ASSERT_TRUE(p.run_until([&] { return p.host->ended(); }, 5000));
    EXPECT_EQ(p.host->state(), SessionState::Lost);
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(700));

    // And the other way round.
    Pair q = connected_pair(800);
    q.host_alive = false;
    ASSERT_TRUE(q.run_until([&] { return q.joiner->ended(); }, 5000));
    EXPECT_EQ(q.joiner->state(), SessionState::Lost);
}

TEST(Session, NobodyAtTheAddressEndsTheJoinWithAMessage)
{
    std::string error;
    std::unique_ptr<Session> probe = Session::host(0, error);
    ASSERT_TRUE(probe) << error;
    const std::uint16_t port = probe->port();
    // Destroying the host frees its port.
    probe.reset();  // the port is free again: nobody answers there
    // An 800 ms silence limit; the loop allows up to 6 s for the join to end Failed with the
    // address in its message.
    std::unique_ptr<Session> joiner = Session::join("127.0.0.1", port, error, 800);
    ASSERT_TRUE(joiner) << error;
    const auto end = Clock::now() + std::chrono::seconds(6);
    while (!joiner->ended() && Clock::now() < end)
        joiner->service(10);
    EXPECT_EQ(joiner->state(), SessionState::Failed);
    EXPECT_NE(joiner->message().find("127.0.0.1"), std::string::npos) << joiner->message();
}

TEST(Session, APortInUseIsRefusedWithAMessage)
{
    std::string error;
    std::unique_ptr<Session> first = Session::host(0, error);
    ASSERT_TRUE(first) << error;
    // A second host on a port already held is refused, and the error names the port.
    EXPECT_FALSE(Session::host(first->port(), error));
    EXPECT_NE(error.find(std::to_string(first->port())), std::string::npos) << error;
}

TEST(Session, AddressesAreReadOrRefused)
{
    const struct {
        const char* text;
        bool ok;
        const char* host;
        std::uint16_t port;
    } cases[] = {
        {"127.0.0.1", true, "127.0.0.1", kDefaultPort},
        {"localhost:4000", true, "localhost", 4000},
        {"game-box.lan:65535", true, "game-box.lan", 65535},
        {"", false, "", 0},
        {":4000", false, "", 0},
        {"host:0", false, "", 0},
        {"host:65536", false, "", 0},
        {"host:12a", false, "", 0},
        {"host:", false, "", 0},
        {"[::1]:4000", false, "", 0},
        {"::1", false, "", 0},
        {"a b", false, "", 0},
        {"-oProxy;x", false, "", 0},
    };
    // A bare host takes kDefaultPort; the port must be 1 to 65535 written in digits only, the host
    // must be non-empty, and IPv6 forms, spaces and a leading dash are refused.
    for (const auto& c : cases) {
        std::string host, error;
        std::uint16_t port = 0;
        EXPECT_EQ(parse_address(c.text, host, port, error), c.ok) << c.text;
        // Host and port are checked only on success; a refusal must carry an error text.
        if (c.ok) {
            EXPECT_EQ(host, c.host) << c.text;
            EXPECT_EQ(port, c.port) << c.text;
        } else {
            EXPECT_FALSE(error.empty()) << c.text;
        }
    }
}

} // namespace
} // namespace blix::net
