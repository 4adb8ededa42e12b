/*
 * Runs one two-player match over a single ENet host with at most one peer that counts. host()
 * listens and join() connects; each later call to service() pumps ENet events, runs the version
 * greeting through handle_receive and returns the decoded packets. state_ starts at Waiting, moves
 * to Connected once the greeting succeeds, and ends in Left, Lost, Refused or Failed through
 * end(). The send calls work only while Connected, and leave() and the destructor disconnect the
 * peer. parse_address splits player-typed text into a host and a port before join().
 */
#include "Session.h"

#include <enet/enet.h>
#include <enet/time.h>

#include <cctype>
#include <cstdlib>
#include <variant>

namespace blix::net {

namespace {

// Channel 0 carries reliable packets and channel 1 unreliable ones; both the host and every
// connection are created with kChannels.
constexpr std::size_t kChannels = 2;
constexpr enet_uint8 kReliableChannel = 0, kUnreliableChannel = 1;
// The data of a clean disconnect; a time-out gives 0.
constexpr enet_uint32 kLeaveData = 1;
// Set on the peer on both sides, so an idle link still updates lastReceiveTime for the silence
// check in service().
constexpr enet_uint32 kPingIntervalMs = 250;

// Initialises ENet once per process and caches the result, so a failure is reported again on every
// later call; enet_deinitialize is registered with atexit only after a successful start.
bool enet_ready(std::string& error)
{
    static const bool ready = [] {
        if (enet_initialize() != 0)
            return false;
        std::atexit(enet_deinitialize);
        return true;
    }();
    if (!ready)
        error = "cannot start the network library";
    return ready;
}

// Outside the session's own queue: the greeting goes before the session is connected.
void send_now(ENetPeer* peer, const Bytes& bytes)
{
    // On success enet_peer_send takes ownership of the packet; on failure it stays ours and is
    // destroyed here. If creation fails, nothing is sent and no error is reported.
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
    if (packet && enet_peer_send(peer, kReliableChannel, packet) != 0)
        enet_packet_destroy(packet);
}

} // namespace

// Keeps the ENet objects out of Session.h. Destroying the host also frees its peers, so `peer` is
// a borrowed pointer and is never freed alone.
struct Session::Enet {
    ENetHost* host = nullptr;
    ENetPeer* peer = nullptr;  // the other player (host: once it connected)
    std::string where;         // joiner: the address it connects to

    ~Enet()
    {
        if (host)
            enet_host_destroy(host);
    }
};

// Only a running session with a peer says goodbye; disconnect_now queues the leave without
// waiting, and the flush pushes it out before ~Enet destroys the host.
Session::~Session()
{
    if (enet_ && enet_->peer && !ended()) {
        enet_peer_disconnect_now(enet_->peer, kLeaveData);
        enet_host_flush(enet_->host);
    }
}

// The connection's time-out and ping are set in service() when a caller connects, not here.
std::unique_ptr<Session> Session::host(std::uint16_t port, std::string& error, std::uint32_t silence_ms,
                                       std::uint16_t version)
{
    if (!enet_ready(error))
        return nullptr;
    // The constructor is private, so make_unique cannot be used.
    std::unique_ptr<Session> s(new Session);
    s->enet_ = std::make_unique<Enet>();
    s->is_host_ = true;
    s->version_ = version;
    s->silence_ms_ = silence_ms;
    ENetAddress address{};
    address.host = ENET_HOST_ANY;
    address.port = port;
    // Room for a second caller, who is turned away while a player is connected.
    s->enet_->host = enet_host_create(&address, 2, kChannels, 0, 0);
    if (!s->enet_->host) {
        error = "cannot listen on port " + std::to_string(port) + " (is another game using it?)";
        return nullptr;
    }
    s->limit_packets();
    return s;
}

std::unique_ptr<Session> Session::join(const std::string& where, std::uint16_t port, std::string& error,
                                       std::uint32_t silence_ms, std::uint16_t version)
{
    if (!enet_ready(error))
        return nullptr;
    std::unique_ptr<Session> s(new Session);
    s->enet_ = std::make_unique<Enet>();
    s->version_ = version;
    s->silence_ms_ = silence_ms;
    s->enet_->where = where + ":" + std::to_string(port);
    ENetAddress address{};
    // Accepts a dotted IPv4 address or resolves a name.
    if (enet_address_set_host(&address, where.c_str()) != 0) {
        error = "cannot find the host " + where;
        return nullptr;
    }
    address.port = port;
    // A client host: one outgoing connection, no bandwidth limits.
    s->enet_->host = enet_host_create(nullptr, 1, kChannels, 0, 0);
    if (!s->enet_->host) {
        error = "cannot open a network socket";
        return nullptr;
    }
    s->limit_packets();
    // This only queues the connect; completion arrives later as a CONNECT event in service(),
    // which then sends the Hello.
    s->enet_->peer = enet_host_connect(s->enet_->host, &address, kChannels, 0);
    if (!s->enet_->peer) {
        error = "cannot connect to " + s->enet_->where;
        return nullptr;
    }
    // Minimum and maximum are both silence_ms, so ENet gives up on the peer after that much
    // silence.
    enet_peer_timeout(s->enet_->peer, 0, silence_ms, silence_ms);
    enet_peer_ping_interval(s->enet_->peer, kPingIntervalMs);
    return s;
}

// ENet drops what is longer than any packet of ours before it gathers it,
// and holds little for a peer that sends fragments it never completes.
void Session::limit_packets()
{
    // Must run before any traffic, so join() and host() call it straight after creating the host.
    enet_->host->maximumPacketSize = kMaxPacketSize;
    enet_->host->maximumWaitingData = 16 * kMaxPacketSize;
}

// Reports the port the host was created with, or 0 when there is no host.
std::uint16_t Session::port() const { return enet_ && enet_->host ? enet_->host->address.port : 0; }

// Only records the outcome; callers disconnect the peer themselves.
void Session::end(SessionState state, const std::string& message)
{
    state_ = state;
    message_ = message;
}

// Quietly drops data before the greeting completes or once the session has ended. Reliable data
// goes flagged on channel 0; the rest goes unflagged on channel 1.
void Session::send(const Bytes& bytes, bool reliable)
{
    if (state_ != SessionState::Connected || !enet_->peer)
        return;
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
    if (packet && enet_peer_send(enet_->peer, reliable ? kReliableChannel : kUnreliableChannel, packet) != 0)
        enet_packet_destroy(packet);
}

void Session::send_reliable(const Bytes& bytes) { send(bytes, true); }

void Session::send_unreliable(const Bytes& bytes) { send(bytes, false); }

// Counts undecodable data as dropped. A greeting is judged by role and state; greetings that
// arrive in any other combination are ignored and still count as received.
void Session::handle_receive(const std::uint8_t* data, std::size_t size, std::vector<Packet>& out)
{
    Decoded d = decode_packet(std::span<const std::uint8_t>(data, size));
    if (!d.packet) {
        ++dropped_;
        return;
    }
    ++received_;
    Packet& packet = *d.packet;
    if (const auto* g = std::get_if<Greeting>(&packet)) {
        // A host refusing a wrong version stays Waiting, so another caller can still join; the
        // peer pointer is cleared when the DISCONNECT event comes in.
        if (is_host_ && g->kind == PacketKind::Hello && state_ == SessionState::Waiting) {
            if (g->version != version_) {
                send_now(enet_->peer, encode(Greeting{PacketKind::Refused, version_}));
                // disconnect_later lets the queued Refused go out before the connection closes.
                enet_peer_disconnect_later(enet_->peer, 0);
                message_ = "a player with another version of the game (" + std::to_string(g->version) +
                           ") was refused";
                return;
            }
            // The state changes first because send_reliable drops everything unless the session is
            // Connected.
            state_ = SessionState::Connected;
            message_.clear();
            send_reliable(encode(Greeting{PacketKind::Welcome, version_}));
        } else if (!is_host_ && state_ == SessionState::Waiting) {
            if (g->kind == PacketKind::Welcome && g->version == version_) {
                state_ = SessionState::Connected;
            } else if (g->kind == PacketKind::Refused || g->kind == PacketKind::Welcome) {
                end(SessionState::Refused, "the host plays another version of the game (" +
                                               std::to_string(g->version) + ", this one " +
                                               std::to_string(version_) + ")");
                enet_peer_disconnect(enet_->peer, 0);
            }
        }
        return;
    }
    // Nothing counts before the greeting.
    if (state_ != SessionState::Connected) {
        ++dropped_;
        --received_;
        return;
    }
    // Ends the session at once and closes with kLeaveData, so the DISCONNECT event that follows
    // does not report Lost.
    if (std::holds_alternative<LeavePacket>(packet)) {
        end(SessionState::Left, "the other player left");
        enet_peer_disconnect_later(enet_->peer, kLeaveData);
        return;
    }
    out.push_back(std::move(packet));
}

// Only the first enet_host_service call waits up to wait_ms; the rest take what is already
// waiting. Only the session's own peer can deliver packets or end the session.
std::vector<Packet> Session::service(std::uint32_t wait_ms)
{
    std::vector<Packet> out;
    if (!enet_ || !enet_->host)
        return out;
    ENetEvent event;
    enet_uint32 wait = wait_ms;
    while (enet_host_service(enet_->host, &event, wait) > 0) {
        wait = 0;
        switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT:
            if (!is_host_) {
                // The joiner is still Waiting here, so send() would drop the Hello; send_now
                // bypasses that check.
                send_now(event.peer, encode(Greeting{PacketKind::Hello, version_}));
            } else if (enet_->peer || ended()) {
                enet_peer_disconnect(event.peer, 0);
            } else {
                enet_->peer = event.peer;
                enet_peer_timeout(event.peer, 0, silence_ms_, silence_ms_);
                enet_peer_ping_interval(event.peer, kPingIntervalMs);
            }
            break;
        case ENET_EVENT_TYPE_RECEIVE:
            // Packets from a turned-away caller, or any that arrive after the end, are discarded.
            // Every packet is destroyed whether or not it was handled.
            if (event.peer == enet_->peer && !ended())
                handle_receive(event.packet->data, event.packet->dataLength, out);
            enet_packet_destroy(event.packet);
            break;
        case ENET_EVENT_TYPE_DISCONNECT:
            // Disconnects of turned-away callers do not affect the session.
            if (event.peer != enet_->peer)
                break;
            if (state_ == SessionState::Connected) {
                // event.data is the value the peer passed when it disconnected; kLeaveData means
                // Left, anything else means Lost.
                end(event.data == kLeaveData ? SessionState::Left : SessionState::Lost,
                    event.data == kLeaveData ? "the other player left" : "the other player stopped answering");
            } else if (state_ == SessionState::Waiting && is_host_) {
                enet_->peer = nullptr;  // a refused or vanished caller: wait on
            } else if (state_ == SessionState::Waiting) {
                // The joiner never completed the connection or the greeting.
                end(SessionState::Failed, "no game answered at " + enet_->where);
            }
            // A joiner always drops the peer. A host drops it only when the session ended, or in
            // the Waiting case above.
            if (!is_host_ || ended())
                enet_->peer = nullptr;
            break;
        case ENET_EVENT_TYPE_NONE:
            break;
        }
    }
    // ENet pings an idle peer four times a second, so a live one is always heard
    // from well within the limit.
    if (enet_->peer && !ended() &&
        enet_->peer->lastReceiveTime != 0 &&
        ENET_TIME_DIFFERENCE(enet_->host->serviceTime, enet_->peer->lastReceiveTime) > silence_ms_ &&
        enet_->peer->state == ENET_PEER_STATE_CONNECTED) {
        // Only a connected peer that has been heard from at least once is judged;
        // ENET_TIME_DIFFERENCE copes with the millisecond clock wrapping. A host still Waiting
        // does not end, and only loses that caller.
        if (state_ == SessionState::Connected)
            end(SessionState::Lost, "the other player stopped answering");
        else if (!is_host_)
            end(SessionState::Failed, "no game answered at " + enet_->where);
        // The reset drops the peer without telling the other side, and a Waiting host can then
        // accept a new caller.
        enet_peer_reset(enet_->peer);
        enet_->peer = nullptr;
    }
    // Sends what send_* and the handshake queued, without waiting.
    enet_host_flush(enet_->host);
    return out;
}

// Does nothing once the session has ended, and otherwise always ends in Left with "you left".
void Session::leave()
{
    if (ended())
        return;
    if (state_ == SessionState::Connected && enet_->peer) {
        send_reliable(encode(LeavePacket{}));
        enet_peer_disconnect_later(enet_->peer, kLeaveData);
        // Give the leave a moment to go out; the peer's time-out covers the rest.
        ENetEvent event;
        // At most 20 rounds that wait up to 10 ms each while nothing arrives. Looping stops early
        // once the peer's DISCONNECT is seen; packets received meanwhile are thrown away
        // undecoded.
        for (int i = 0; i < 20 && enet_->peer; ++i)
            while (enet_host_service(enet_->host, &event, 10) > 0) {
                if (event.type == ENET_EVENT_TYPE_RECEIVE)
                    enet_packet_destroy(event.packet);
                else if (event.type == ENET_EVENT_TYPE_DISCONNECT && event.peer == enet_->peer)
                    enet_->peer = nullptr;
            }
    } else if (enet_->peer) {
        // A greeting still in progress is cut off at once, with no leave packet.
        enet_peer_disconnect_now(enet_->peer, kLeaveData);
        enet_->peer = nullptr;
    }
    end(SessionState::Left, "you left");
}

// The round-trip time is reported only while a peer exists.
SessionStats Session::stats() const
{
    SessionStats s;
    if (enet_ && enet_->host) {
        s.bytes_sent = enet_->host->totalSentData;
        s.bytes_received = enet_->host->totalReceivedData;
    }
    if (enet_ && enet_->peer)
        s.round_trip_ms = enet_->peer->roundTripTime;
    s.packets_received = received_;
    s.packets_dropped = dropped_;
    return s;
}

// Takes the host from everything before the first colon; the port stays kDefaultPort when there is
// no colon. For example, "arena:7777" gives "arena" and 7777, while "arena:", "arena:0" and
// "arena:123456" are refused.
bool parse_address(const std::string& text, std::string& host, std::uint16_t& port, std::string& error)
{
    port = kDefaultPort;
    std::string rest;
    // Text in brackets is always refused: with a missing ] for a malformed address, otherwise as
    // IPv6.
    if (!text.empty() && text.front() == '[') {
        const auto close = text.find(']');
        if (close == std::string::npos) {
            error = "missing ] in " + text;
            return false;
        }
        error = "IPv6 addresses are not supported; use an IPv4 address or a name";
        return false;
    }
    const auto colon = text.find(':');
    // A second colon can only mean an IPv6 address.
    if (colon != std::string::npos && text.find(':', colon + 1) != std::string::npos) {
        error = "IPv6 addresses are not supported; use an IPv4 address or a name";
        return false;
    }
    host = text.substr(0, colon);
    if (host.empty()) {
        error = "no host given";
        return false;
    }
    for (char c : host)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-')) {
            error = "not a host name: " + host;
            return false;
        }
    if (colon != std::string::npos) {
        const std::string digits = text.substr(colon + 1);
        unsigned long value = 0;
        // With at most five digits and digits only, stoul cannot throw; values from 65536 to 99999
        // are caught by the range test.
        bool ok = !digits.empty() && digits.size() <= 5;
        for (char c : digits)
            ok = ok && c >= '0' && c <= '9';
        if (ok)
            value = std::stoul(digits);
        if (!ok || value < 1 || value > 65535) {
            error = "not a port: " + digits;
            return false;
        }
        port = static_cast<std::uint16_t>(value);
    }
    return true;
}

} // namespace blix::net
