// One network match between two blix programs over ENet: the host waits for
// one joiner, the joiner connects, both greet with the protocol version and
// then exchange packets (Protocol.h) on two channels: a reliable one for the
// greeting, the match start, events and the leave, and an unreliable
// sequenced one for controls, snapshots and acknowledgements.
//
// A session never blocks longer than the wait given to `service`; it ends
// (Left, Lost, Refused or Failed, with a message for the player) when the peer
// leaves, falls silent for the silence limit, or greets with another version.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Protocol.h"

namespace blix::net {

enum class SessionState {
    Waiting,     // host: no joiner yet; joiner: connecting or greeting
    Connected,   // greeted: packets flow
    Left,        // the other player left cleanly
    Lost,        // the other player fell silent
    Refused,     // versions differ
    Failed,      // could not start (port taken, unknown host)
};

struct SessionStats {
    std::uint64_t bytes_sent = 0, bytes_received = 0;  // UDP payload with ENet's headers
    std::uint64_t packets_received = 0;                // accepted by the decoder
    std::uint64_t packets_dropped = 0;                 // refused by the decoder
    std::uint32_t round_trip_ms = 0;                   // ENet's estimate
};

constexpr std::uint32_t kSilenceLimitMs = 5000;

class Session {
public:
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Listens on every IPv4 address at `port`. Null with `error` set when it cannot.
    static std::unique_ptr<Session> host(std::uint16_t port, std::string& error,
                                         std::uint32_t silence_ms = kSilenceLimitMs,
                                         std::uint16_t version = kProtocolVersion);
    // Connects to `address` (an IPv4 address or a name) at `port`.
    static std::unique_ptr<Session> join(const std::string& address, std::uint16_t port, std::string& error,
                                         std::uint32_t silence_ms = kSilenceLimitMs,
                                         std::uint16_t version = kProtocolVersion);

    bool is_host() const { return is_host_; }
    SessionState state() const { return state_; }
    bool ended() const { return state_ != SessionState::Waiting && state_ != SessionState::Connected; }
    // Why the session ended, in the player's words; empty while it runs.
    const std::string& message() const { return message_; }
    std::uint16_t port() const;

    // Sends what is queued, waits at most `wait_ms` for the first event, then
    // takes every waiting one. Returns the packets that arrived since the last
    // call (after the greeting), in order.
    std::vector<Packet> service(std::uint32_t wait_ms = 0);

    // Queued until the next service; nothing is sent before the greeting.
    void send_reliable(const Bytes& bytes);
    void send_unreliable(const Bytes& bytes);
    // Tells the other player the match is over and ends the session (Left).
    void leave();

    SessionStats stats() const;

private:
    Session() = default;
    void limit_packets();
    void send(const Bytes& bytes, bool reliable);
    void handle_receive(const std::uint8_t* data, std::size_t size, std::vector<Packet>& out);
    void end(SessionState state, const std::string& message);

    struct Enet;
    std::unique_ptr<Enet> enet_;
    bool is_host_ = false;
    std::uint16_t version_ = kProtocolVersion;
    std::uint32_t silence_ms_ = kSilenceLimitMs;
    SessionState state_ = SessionState::Waiting;
    std::string message_;
    std::uint64_t received_ = 0, dropped_ = 0;
};

// "HOST" or "HOST:PORT" (the default port when none is given). False with
// `error` set when the host is empty or not a name or IPv4 address, the port
// is not 1..65535, or the host is an IPv6 address (ENet 1.3 speaks IPv4 only).
bool parse_address(const std::string& text, std::string& host, std::uint16_t& port, std::string& error);

} // namespace blix::net
