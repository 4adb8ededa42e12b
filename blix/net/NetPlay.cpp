/*
 * Plays a match between two running copies of the game. The host runs the rules, takes the
 * joiner's control bits for the blue player and sends world snapshots. Each snapshot is
 * delta-encoded against the newest one the joiner has acknowledged, and reliable events carry
 * blasts, sounds and pick-ups. The joiner does not run the rules: it applies the newest snapshot,
 * draws red a little in the past between received states, and predicts its own blue walk before
 * easing it onto the host's position. All state lives in the one NetPlay object. Install_Net_Hooks
 * wraps the shell's existing hooks, and the menu starts sessions from the command line, key 7
 * (host) or key 8 (address box, then join).
 */
#include "NetPlay.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <sstream>
#include <variant>

#include "GameHooks.h"
#include "GameRules.h"
#include "GameWorld.h"
#include "Help.h"
#include "Manazer_Objektov_2D.h"
#include "FrontEndScreens.h"
#include "PadInput.h"
#include "PlayerControls.h"
#include "Scena_3D.h"
#include "Session.h"
#include "SubMain.h"
#include "WorldSync.h"

namespace blix {

namespace {

using net::Packet;
using net::Session;
using net::SessionState;
using Clock = std::chrono::steady_clock;

// The overlays of network play; the pictures come from the media generator.
struct Banner {
    // show_banner compares ids as pointers. This matches because kBanners holds copies of the same
    // constants, and so the same pointers.
    const char* id;
    const char* file;
};
constexpr Banner kKeysStrip{"siet_klavesy", "siet_klavesy.bmp"};
constexpr Banner kWaiting{"siet_cakam", "siet_cakam.bmp"};
constexpr Banner kConnecting{"siet_pripajam", "siet_pripajam.bmp"};
constexpr Banner kJoinerHere{"siet_pripojeny", "siet_pripojeny.bmp"};
constexpr Banner kHostHere{"siet_hostitel", "siet_hostitel.bmp"};
constexpr Banner kOtherLeft{"siet_odisiel", "siet_odisiel.bmp"};
constexpr Banner kRefused{"siet_verzia", "siet_verzia.bmp"};
constexpr Banner kFailed{"siet_chyba", "siet_chyba.bmp"};
constexpr Banner kAddressBox{"siet_adresa", "siet_adresa.bmp"};
// Only these seven are switched by show_banner, so at most one of them shows at a time. The keys
// strip and the address box are handled separately.
constexpr Banner kBanners[] = {kWaiting, kConnecting, kJoinerHere, kHostHere, kOtherLeft, kRefused, kFailed};
constexpr float kBannerX = 170, kBannerY = 20, kBannerW = 300, kBannerH = 26;
constexpr float kBoxX = 170, kBoxY = 56, kBoxW = 300, kBoxH = 40;

// Snapshots and their bases kept on each side.
constexpr std::size_t kKeptSnapshots = 64;
// The host sends at most one snapshot per 30 ms, however fast its passes run. With 64 kept, that
// is about 1.9 s of history that can serve as delta bases.
constexpr auto kSnapshotInterval = std::chrono::milliseconds(30);
// The other player is drawn this far in the past, between two snapshots.
constexpr auto kSmoothing = std::chrono::milliseconds(100);

// One state of the red player, stamped with the time the joiner received it.
struct TimedPlayer {
    Clock::time_point at;
    net::PlayerState state;
};

struct NetPlay {
    std::unique_ptr<Session> session;
    NetRequest pending;  // from the command line, started at the first menu poll
    Clock::time_point started{}, match_started{};
    net::SessionStats match_stats;
    const Banner* banner = nullptr;
    bool in_match = false;
    std::uint8_t round_number = 0;  // rounds set up in this match
    bool start_sent = false;
    // Scene object count right after the level's own setup. It is passed to Capture_World and
    // Apply_World.
    std::size_t level_objects = 0;
    // Host.
    std::uint32_t sequence = 0, acked = 0, newest_pass = 0;
    std::uint8_t remote_controls = 0;
    // Snapshots already sent, by sequence, kept as possible bases for later deltas.
    std::map<std::uint32_t, net::WorldState> sent;
    net::WorldState previous;  // last pass's, for the events
    // Each emitter's age at the last pass, or 0 while the emitter is inactive. host_events uses it
    // to spot newly started blasts.
    std::array<float, explozia::kEmitters> emitter_age{};
    Clock::time_point last_snapshot{};
    // Joiner.
    std::map<std::uint32_t, net::WorldState> received;
    std::uint32_t newest = 0;
    // Red's received states, oldest first, at most 16 of them.
    std::deque<TimedPlayer> other;
    // Whether blue has been placed from a host world yet in this round.
    bool have_world = false;
    // Counter stamped on each controls packet, so the host can drop late ones.
    std::uint32_t pass = 0;
    // The address box.
    bool typing = false;
    bool swallow_escape = false;  // an Escape we used, until it is released
    std::string address;
    // The last seen down state of each key name, for pressed().
    std::map<std::string, bool> held;
};

NetPlay& net_play()
{
    static NetPlay n;
    return n;
}

// All three are false while there is no session.
bool is_host() { return net_play().session && net_play().session->is_host(); }
bool is_joiner() { return net_play().session && !net_play().session->is_host(); }
bool connected() { return net_play().session && net_play().session->state() == SessionState::Connected; }

// Hides every banner except b. A null b hides them all.
void show_banner(const Banner* b)
{
    NetPlay& n = net_play();
    n.banner = b;
    for (const Banner& each : kBanners)
        Overlays().Visible(each.id, b && b->id == each.id);
}

// The banner of the session as it stands; true when it changed.
bool update_banner()
{
    // Only the Waiting and Connected states choose a banner; any other state keeps the current
    // one. A host still waiting but holding a message shows kRefused.
    NetPlay& n = net_play();
    const Banner* b = n.banner;
    if (n.session) {
        switch (n.session->state()) {
        case SessionState::Waiting:
            b = n.session->is_host() ? (n.session->message().empty() ? &kWaiting : &kRefused) : &kConnecting;
            break;
        case SessionState::Connected:
            b = n.session->is_host() ? &kJoinerHere : &kHostHere;
            break;
        default:
            break;
        }
    }
    if (b == n.banner)
        return false;
    show_banner(b);
    return true;
}

// Clears the per-match and per-snapshot state only. The session, banner, address box, round_number
// and level_objects stay as they are.
void reset_match_state()
{
    NetPlay& n = net_play();
    n.in_match = false;
    n.start_sent = false;
    n.sequence = n.acked = n.newest_pass = 0;
    n.remote_controls = 0;
    n.sent.clear();
    n.received.clear();
    n.newest = 0;
    n.other.clear();
    n.have_world = false;
    n.previous = {};
    n.emitter_age.fill(0);
}

// What a match or the session cost, for the README's figures (the scripts
// in bench/blix_net read this line).
void print_figures(const char* what, Clock::time_point since, const net::SessionStats& before)
{
    // Counts traffic since `before` (an empty value gives session totals). For example, 3000 bytes
    // sent over 10 s prints 300 B/s. A non-positive duration prints nothing rather than dividing
    // by it.
    const NetPlay& n = net_play();
    const net::SessionStats st = n.session->stats();
    const double seconds = std::chrono::duration<double>(Clock::now() - since).count();
    if (seconds <= 0)
        return;
    const double sent = double(st.bytes_sent - before.bytes_sent);
    const double received = double(st.bytes_received - before.bytes_received);
    std::fprintf(stderr,
                 "blix: network %s %s: %.1f s, sent %.0f bytes (%.0f B/s), received %.0f bytes (%.0f B/s), "
                 "%llu packets dropped by the decoder, %u snapshots\n",
                 n.session->is_host() ? "host" : "joiner", what, seconds, sent, sent / seconds, received,
                 received / seconds, static_cast<unsigned long long>(st.packets_dropped),
                 n.session->is_host() ? n.sequence : n.newest);
}

// The session ended: its banner stays on the menu until the next session.
void close_session()
{
    NetPlay& n = net_play();
    if (!n.session)
        return;
    // The state and message are read before the session is destroyed, because they decide the
    // banner.
    const SessionState s = n.session->state();
    if (!n.session->message().empty())
        std::fprintf(stderr, "blix: %s\n", n.session->message().c_str());
    print_figures("session", n.started, {});
    // Refused gives kRefused and Failed gives kFailed. Left with the message "you left" gives no
    // banner, and every other ending gives kOtherLeft.
    const Banner* b = s == SessionState::Refused ? &kRefused
                      : s == SessionState::Failed ? &kFailed
                      : s == SessionState::Left && n.session->message() == "you left" ? nullptr
                                                                                       : &kOtherLeft;
    n.session.reset();
    reset_match_state();
    show_banner(b);
}

void start_session(const NetRequest& r)
{
    NetPlay& n = net_play();
    std::string error;
    // Any old session and match state go first, so a failed start leaves no session behind.
    n.session.reset();
    reset_match_state();
    if (r.role == 1)
        n.session = Session::host(static_cast<std::uint16_t>(r.port), error);
    else
        n.session = Session::join(r.host, static_cast<std::uint16_t>(r.port), error);
    // The error filled in by host or join is printed, and kFailed shows on the menu.
    if (!n.session) {
        std::fprintf(stderr, "blix: %s\n", error.c_str());
        show_banner(&kFailed);
        return;
    }
    n.started = Clock::now();
    if (r.role == 1)
        std::fprintf(stderr, "blix: waiting for a player on port %u\n", n.session->port());
    update_banner();
}

// --- The address box ----------------------------------------------------

// Once per press of a key, however many passes see it held.
bool pressed(const std::string& key)
{
    // The first query of a key name finds false in the map, so a key already held at that moment
    // counts as a press.
    NetPlay& n = net_play();
    const bool down = Key_Down(key);
    const bool was = n.held[key];
    n.held[key] = down;
    return down && !was;
}

// Returns true while the box has the keyboard (including the pass that closes it with Escape), so
// the menu skips its own key handling. `changed` is set when the box's text or visibility changes.
bool type_into_box(bool& changed)
{
    NetPlay& n = net_play();
    if (!n.typing)
        return false;
    const auto add = [&](char c) {
        // The address is held to 40 characters; further keys are dropped.
        if (n.address.size() < 40) {
            n.address += c;
            changed = true;
        }
    };
    const bool shift = Key_Down("Quarvik_LSHIFT") || Key_Down("Quarvik_RSHIFT");
    // Each digit comes from either the main row or the keypad.
    for (char c = '0'; c <= '9'; ++c) {
        if (pressed(std::string("Quarvik_") + c))
            add(c);
        if (pressed(std::string("Quarvik_NUMPAD") + c))
            add(c);
    }
    for (char c = 'A'; c <= 'Z'; ++c)
        if (pressed(std::string("Quarvik_") + c))
            add(static_cast<char>(c - 'A' + 'a'));
    if (pressed("Quarvik_PERIOD") || pressed("Quarvik_DECIMAL"))
        add('.');
    if (pressed("Quarvik_MINUS"))
        add('-');
    // Only Shift with Semicolon gives ':', for HOST:PORT.
    if (pressed("Quarvik_SEMICOLON") && shift)
        add(':');
    if (pressed("Quarvik_BACK") && !n.address.empty()) {
        n.address.pop_back();
        changed = true;
    }
    if (pressed("Quarvik_ESCAPE")) {
        n.typing = false;
        Overlays().Visible(kAddressBox.id, false);
        changed = true;
        // Keeps the menu from reading this same Escape as quit while it is still held.
        n.swallow_escape = true;
        return true;
    }
    if (pressed("Quarvik_RETURN") || pressed("Quarvik_NUMPADENTER")) {
        NetRequest r;
        r.role = 2;
        std::string error;
        std::uint16_t port = 0;
        // On a parse failure the box stays open with its text, so the address can be corrected.
        if (net::parse_address(n.address, r.host, port, error)) {
            r.port = port;
            n.typing = false;
            Overlays().Visible(kAddressBox.id, false);
            start_session(r);
        } else {
            std::fprintf(stderr, "blix: %s\n", error.c_str());
            show_banner(&kFailed);
        }
        changed = true;
    }
    return n.typing;
}

// --- The menu --------------------------------------------------------------

bool net_menu_keys()
{
    // Runs at every key poll of the menu. It starts a command-line session once, handles 7 and 8
    // only when there is no session, then reads packets and keeps both sides' start of a match in
    // step.
    NetPlay& n = net_play();
    bool changed = false;
    if (n.pending.role != 0) {
        start_session(n.pending);
        n.pending = {};
        changed = true;
    }
    const bool host_key = pressed("Quarvik_7") || pressed("Quarvik_NUMPAD7");
    const bool join_key = pressed("Quarvik_8") || pressed("Quarvik_NUMPAD8");
    if (host_key && !n.session) {
        NetRequest r;
        r.role = 1;
        r.port = net::kDefaultPort;
        start_session(r);
        changed = true;
    }
    if (join_key && !n.session) {
        n.typing = true;
        n.address.clear();
        Overlays().Visible(kAddressBox.id, true);
        changed = true;
    }
    if (!n.session)
        return changed;
    for (const Packet& p : n.session->service(0)) {
        // Only a joiner acts on StartMatch: it takes the host's level and mode and starts. Setting
        // start_sent stops the check below from sending it back to the menu.
        if (const auto* s = std::get_if<net::StartMatch>(&p); s && is_joiner()) {
            Selected_Level = s->level;
            Game_Mode = s->mode;
            Game_State = kStateStart;
            n.start_sent = true;
        }
    }
    if (n.session->ended()) {
        close_session();
        return true;
    }
    if (connected()) {
        if (is_host() && Game_State == kStateStart && !n.start_sent) {
            // Any mode other than 2 is sent as 1. The session is serviced again straight after
            // queuing, before the match's setup runs.
            n.session->send_reliable(net::encode(net::StartMatch{Selected_Level, std::uint8_t(Game_Mode == 2 ? 2 : 1)}));
            n.session->service(0);
            n.start_sent = true;
        }
        // The joiner's own arena keys do not start a match: the host chooses.
        if (is_joiner() && Game_State == kStateStart && !n.start_sent)
            Game_State = kStateMenu;
    } else if (is_joiner() && Game_State == kStateStart) {
        Game_State = kStateMenu;
    }
    // update_banner comes first in the ||, so it runs even when something else already changed.
    return update_banner() || changed;
}

// Escape on the menu while a session waits or runs ends the session, not the program.
bool net_text_box(bool& changed)
{
    // Returns true when the menu should not handle keys this poll. The order matters: a held used
    // Escape is swallowed first, then the address box, then Escape with a session ends that
    // session.
    NetPlay& n = net_play();
    // The menu must not read an Escape we used as "quit".
    if (n.swallow_escape) {
        n.swallow_escape = Key_Down("Quarvik_ESCAPE");
        if (n.swallow_escape)
            return true;
    }
    if (type_into_box(changed))
        return true;
    if (n.session && Key_Down("Quarvik_ESCAPE")) {
        n.session->leave();
        close_session();
        // Clears the banner close_session chose, since this player left on purpose.
        show_banner(nullptr);
        changed = true;
        n.swallow_escape = true;
        return true;
    }
    return false;
}

// --- The match --------------------------------------------------------------

std::uint8_t control_bits(const PlayerControls& c)
{
    // Packs the five controls into one byte, using net's flag values; from_bits reverses it.
    return std::uint8_t((c.bomb ? net::kBomb : 0) | (c.up ? net::kUp : 0) | (c.down ? net::kDown : 0) |
                        (c.left ? net::kLeft : 0) | (c.right ? net::kRight : 0));
}

PlayerControls from_bits(std::uint8_t b)
{
    PlayerControls c;
    c.bomb = b & net::kBomb;
    c.up = b & net::kUp;
    c.down = b & net::kDown;
    c.left = b & net::kLeft;
    c.right = b & net::kRight;
    return c;
}

// The joiner plays with either key set or its first pad.
std::uint8_t joiner_controls()
{
    // Sends 0 while input is off or the round is over, so blue stands still on the host.
    if (Game_Input_Enabled == kFalse || Round_Over != kFalse)
        return 0;
    // The joiner's only local player combines pad 0 with both key sets (arrows and WASD).
    PlayerControls c = Pad_Controls(0);
    c.bomb = c.bomb || Key_Down("Quarvik_RSHIFT") || Key_Down("Quarvik_SPACE");
    c.up = c.up || Key_Down("Quarvik_UP") || Key_Down("Quarvik_W");
    c.down = c.down || Key_Down("Quarvik_DOWN") || Key_Down("Quarvik_S");
    c.left = c.left || Key_Down("Quarvik_LEFT") || Key_Down("Quarvik_A");
    c.right = c.right || Key_Down("Quarvik_RIGHT") || Key_Down("Quarvik_D");
    return control_bits(c);
}

void end_match_for_network()
{
    // Round_Over is set only when not already set; Match_Aborted is always set.
    if (Round_Over == kFalse)
        Round_Over = kTrue;
    Match_Aborted = kTrue;
}

void host_receive()
{
    NetPlay& n = net_play();
    for (const Packet& p : n.session->service(0)) {
        if (const auto* c = std::get_if<net::ControlsPacket>(&p)) {
            // Late ones are older than what the rules already have.
            if (c->pass >= n.newest_pass) {
                n.newest_pass = c->pass;
                n.remote_controls = c->bits;
            }
        } else if (const auto* a = std::get_if<net::AckPacket>(&p)) {
            // An ack moves forward only, and never beyond a snapshot actually sent.
            if (a->snapshot > n.acked && a->snapshot <= n.sequence)
                n.acked = a->snapshot;
        }
    }
}

// What happened this pass that a snapshot cannot show: new fires, the
// explosions' sound and the pick-ups.
void host_events(const net::WorldState& now)
{
    NetPlay& n = net_play();
    const auto& emitters = Particles().emitters();
    for (std::size_t i = 0; i < emitters.size(); ++i) {
        const explozia::Emitter& e = emitters[i];
        // A blast is new when its emitter was inactive last pass (age 0) or its age went down,
        // meaning the slot was reused. The player byte is 1 for any owner other than 0.
        if (e.active && (n.emitter_age[i] == 0 || e.age < n.emitter_age[i]))
            n.session->send_reliable(net::encode(net::EventPacket{net::EventKind::Blast,
                                                                  std::uint8_t(e.owner != 0.0f ? 1 : 0), 0,
                                                                  e.position.x, e.position.z}));
        // Active ages are stored as at least 1e-6, so an active emitter whose age is still 0 is
        // not counted as new again next pass.
        n.emitter_age[i] = e.active ? std::max(e.age, 1e-6f) : 0;
    }
    // One Sound event for each bomb of the last pass that no current bomb shares a cell with.
    std::size_t gone = 0;
    for (const net::BombState& b : n.previous.bombs)
        if (std::none_of(now.bombs.begin(), now.bombs.end(),
                         [&](const net::BombState& x) { return x.x == b.x && x.z == b.z; }))
            ++gone;
    for (std::size_t i = 0; i < gone; ++i)
        n.session->send_reliable(net::encode(net::EventPacket{net::EventKind::Sound, 0, 0, 0, 0}));
    // A pick-up is a rise in one of a player's figures within the same round, so the reset at a
    // new round sends nothing. kind 0 to 3 follows the order of the calls below.
    const auto bonus = [&](const std::array<float, 2>& before, const std::array<float, 2>& after, std::uint8_t kind) {
        for (std::uint8_t q = 0; q < 2; ++q)
            if (after[q] > before[q] && n.previous.round == now.round)
                n.session->send_reliable(net::encode(net::EventPacket{net::EventKind::Pickup, q, kind, 0, 0}));
    };
    bonus(n.previous.figures.bomb_limit, now.figures.bomb_limit, 0);
    bonus(n.previous.figures.blast_range, now.figures.blast_range, 1);
    bonus(n.previous.figures.speed_bonus, now.figures.speed_bonus, 2);
    bonus(n.previous.figures.pierce, now.figures.pierce, 3);
}

void host_send()
{
    NetPlay& n = net_play();
    // Events are worked out every pass, but a snapshot is sent only once each interval has passed.
    net::WorldState now = net::Capture_World(n.level_objects);
    now.round.number = n.round_number;
    host_events(now);
    n.previous = now;
    const auto t = Clock::now();
    if (t - n.last_snapshot >= kSnapshotInterval) {
        n.last_snapshot = t;
        // Uses the acked snapshot as the delta base while it is still kept. Example: sequence 40
        // with 37 acked and kept sends 41 as a delta on 37. With nothing acked (0) or 37 already
        // dropped, 41 goes out in full with base 0.
        const auto base = n.sent.find(n.acked);
        const bool have_base = base != n.sent.end();
        ++n.sequence;
        n.session->send_unreliable(
            net::encode_snapshot(n.sequence, now, have_base ? n.acked : 0, have_base ? &base->second : nullptr));
        n.sent[n.sequence] = now;
        // The map is ordered by sequence, so the oldest snapshots are erased first.
        while (n.sent.size() > kKeptSnapshots)
            n.sent.erase(n.sent.begin());
    }
    n.session->service(0);
}

void joiner_receive()
{
    NetPlay& n = net_play();
    // Base of full snapshots (base 0).
    static const net::WorldState empty;
    for (const Packet& p : n.session->service(0)) {
        if (const auto* s = std::get_if<net::SnapshotPacket>(&p)) {
            // Any sequence not newer than the newest decoded is dropped.
            if (s->sequence <= n.newest)
                continue;  // late or duplicated
            const net::WorldState* base = &empty;
            if (s->base != 0) {
                const auto found = n.received.find(s->base);
                if (found == n.received.end())
                    continue;  // its base is gone: the next one will do
                base = &found->second;
            }
            // The decoded state is kept whole, so it can serve as a base later.
            n.received[s->sequence] = net::apply_snapshot(*s, *base);
            n.newest = s->sequence;
            while (n.received.size() > kKeptSnapshots)
                n.received.erase(n.received.begin());
            n.other.push_back({Clock::now(), n.received[n.newest].players[0]});
            // Sixteen samples at 30 ms span about 480 ms, well over the 100 ms smoothing.
            while (n.other.size() > 16)
                n.other.pop_front();
            // Every accepted snapshot is acknowledged, which moves the host's delta base forward.
            n.session->send_unreliable(net::encode(net::AckPacket{n.newest}));
        } else if (const auto* e = std::get_if<net::EventPacket>(&p)) {
            if (e->kind == net::EventKind::Blast)
                Particles().Pridaj_zdroj(e->player, {e->x, 0, e->z}, 100);
            else if (e->kind == net::EventKind::Sound)
                Play_Sound("explode", e->player);
        }
    }
}

// The other player between the two snapshots around "now minus the smoothing";
// `newest` until there are any (a new round forgets the old ones).
net::PlayerState smoothed_other(const net::PlayerState& newest)
{
    // Finds the first sample newer than now minus 100 ms and interpolates between it and the
    // sample before. Example: samples at 0 ms (x 2) and 30 ms (x 4) with the target at 15 ms give
    // k 0.5 and x 3. If the first sample is already newer, it is returned as is; if all are older,
    // the last one is.
    const NetPlay& n = net_play();
    if (n.other.empty())
        return newest;
    const auto when = Clock::now() - kSmoothing;
    const TimedPlayer* before = &n.other.front();
    for (const TimedPlayer& t : n.other) {
        if (t.at > when) {
            if (&t == before)
                return t.state;
            const float span = std::chrono::duration<float>(t.at - before->at).count();
            // Two samples with the same time stamp give k 1, the newer state.
            const float k = span > 0 ? std::chrono::duration<float>(when - before->at).count() / span : 1.0f;
            net::PlayerState s = t.state;
            s.x = before->state.x + (t.state.x - before->state.x) * k;
            s.z = before->state.z + (t.state.z - before->state.z) * k;
            return s;
        }
        before = &t;
    }
    return n.other.back().state;
}

void joiner_pass()
{
    // Order each pass: take packets, stop if the session ended, send controls, then show the
    // newest world.
    NetPlay& n = net_play();
    joiner_receive();
    if (n.session->ended())
        return;
    const std::uint8_t bits = joiner_controls();
    // ++n.pass gives each controls packet a larger number than the one before.
    n.session->send_unreliable(net::encode(net::ControlsPacket{++n.pass, bits}));
    n.session->service(0);
    if (n.received.empty())
        return;
    const net::WorldState& world = n.received[n.newest];
    // The host's last round, or its next one while this side still shows its end.
    if (world.round.number != n.round_number)
        return;
    net::Apply_World(world, n.level_objects);

    const net::PlayerState red = smoothed_other(world.players[0]);
    // Only x and z come from the network; the local y is kept.
    Players[0].position = {red.x, Players[0].position.y, red.z};
    Players[0].heading = red.heading;

    // Blue moves at once, then eases onto where the host has it.
    Player& blue = Players[1];
    const net::PlayerState& host_blue = world.players[1];
    // On the first world of a round, blue jumps straight to the host's place.
    if (!n.have_world) {
        blue.position = {host_blue.x, blue.position.y, host_blue.z};
        n.have_world = true;
    }
    // While a direction is held, blue walks locally and plays the run animation; otherwise it
    // takes the host's heading.
    net::Predict_Walk(1, bits);
    if (bits & (net::kUp | net::kDown | net::kLeft | net::kRight))
        Anim_Prefix[1] = "run";
    else
        blue.heading = host_blue.heading;
    const float dx = host_blue.x - blue.position.x, dz = host_blue.z - blue.position.z;
    // Blue snaps when it is more than 1 unit from the host. Otherwise it closes 10% of the gap per
    // Frame_Factor unit, with Frame_Factor capped at kMaxMoveFactor. Example: Frame_Factor 2, if
    // under that cap, gives k 0.2, so a 0.5 gap shrinks by 0.1.
    if (dx * dx + dz * dz > 1.0f) {
        blue.position.x = host_blue.x;
        blue.position.z = host_blue.z;
    } else {
        const float k = std::min(1.0f, 0.1f * std::min(Frame_Factor, kMaxMoveFactor));
        blue.position.x += dx * k;
        blue.position.z += dz * k;
    }
}

void net_pass_start()
{
    NetPlay& n = net_play();
    // Does nothing outside a match, so menu packets stay with net_menu_keys.
    if (!n.session || !n.in_match)
        return;
    if (is_host())
        host_receive();
    else
        joiner_pass();
    if (n.session->ended())
        end_match_for_network();
}

} // namespace

// Splits the line on whitespace and resets request first. Words other than the two options are
// ignored, and a later option replaces an earlier one.
bool Parse_Net_Arguments(const std::string& command_line, NetRequest& request, std::string& error)
{
    std::istringstream words(command_line);
    std::vector<std::string> args;
    for (std::string w; words >> w;)
        args.push_back(w);
    request = {};
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--host") {
            request.role = 1;
            request.port = net::kDefaultPort;
            // Only a following word not starting with '-' or '/' is taken as the host's port.
            // Prefixing "h:" lets parse_address read it as HOST:PORT; for example, "--host 5000"
            // listens on 5000.
            if (i + 1 < args.size() && args[i + 1].rfind("-", 0) != 0 && args[i + 1].rfind("/", 0) != 0) {
                std::string host;
                std::uint16_t port = 0;
                if (!net::parse_address("h:" + args[i + 1], host, port, error)) {
                    error = "--host: " + error;
                    return false;
                }
                request.port = port;
                ++i;
            }
        } else if (args[i] == "--join") {
            if (i + 1 >= args.size()) {
                error = "--join needs HOST[:PORT]";
                return false;
            }
            std::uint16_t port = 0;
            if (!net::parse_address(args[i + 1], request.host, port, error)) {
                error = "--join: " + error;
                return false;
            }
            request.role = 2;
            request.port = port;
            ++i;
        }
    }
    return true;
}

void Install_Net_Hooks(const std::string& command_line)
{
    NetPlay& n = net_play();
    std::string error;
    // A bad command line starts nothing and shows kFailed once the intro builds the overlays.
    if (!Parse_Net_Arguments(command_line, n.pending, error)) {
        std::fprintf(stderr, "blix: %s\n", error.c_str());
        n.pending = {};
        n.banner = &kFailed;
    }
    GameHooks& h = game_hooks();

    auto intro = h.Show_Intro;
    h.Show_Intro = [intro] {
        if (intro)
            intro();
        Manazer_Objektov_2D& o = Overlays();
        // The intro's overlays are rebuilt on each visit, so every banner is added hidden here,
        // and the address box is visible only while typing.
        o.Pridaj_plochu2D(0, 0, 640, 17, true, Media_Paths.Plocha + kKeysStrip.file, kKeysStrip.id);
        for (const Banner& b : kBanners)
            o.Pridaj_plochu2D(kBannerX, kBannerY, kBannerW, kBannerH, false, Media_Paths.Plocha + b.file, b.id);
        o.Pridaj_plochu2D(kBoxX, kBoxY, kBoxW, kBoxH, net_play().typing, Media_Paths.Plocha + kAddressBox.file,
                          kAddressBox.id);
        if (net_play().session && net_play().in_match)
            print_figures("match", net_play().match_started, net_play().match_stats);
        const Banner* b = net_play().banner;
        // Cleared first so show_banner applies the saved banner to the freshly added overlays,
        // whatever update_banner last saw.
        net_play().banner = nullptr;
        show_banner(b);
        if (net_play().session && net_play().session->ended())
            close_session();
        net_play().in_match = false;
    };

    auto menu_keys = h.Menu_Keys;
    h.Menu_Keys = [menu_keys] {
        // The earlier menu keys run first, and the network's keys are always polled after them.
        const bool changed = menu_keys && menu_keys();
        return net_menu_keys() || changed;
    };
    h.Menu_Text_Box = net_text_box;
    // A network match never pauses.
    h.Match_Can_Pause = [] { return !net_play().in_match; };

    auto render = h.Render_Overlays;
    h.Render_Overlays = [render] {
        if (render)
            render();
        if (net_play().typing && Game_State == kStateMenu)
            Draw_Text(net_play().address + "_", kBoxY + 18, kBoxX + 70);
    };

    auto setup = h.Setup_Level;
    h.Setup_Level = [setup](int level) {
        if (setup)
            setup(level);
        NetPlay& np = net_play();
        // Counted after the wrapped setup has built the level's scene.
        np.level_objects = Main_Scene().objects().size();
        if (connected()) {
            // The first round of a match starts its figures and the round count; every round then
            // clears the smoothing, prediction and event state.
            if (!np.in_match) {
                np.match_started = Clock::now();
                np.match_stats = np.session->stats();
                np.round_number = 0;
            }
            ++np.round_number;
            np.in_match = true;
            np.start_sent = false;
            np.have_world = false;
            np.other.clear();
            np.previous = {};
        }
    };

    // The joiner's controls play blue on the host; the computer stays out.
    PlayerControlsSource source = Player_Controls();
    // On the host during a match, blue plays the joiner's bits and red plays the keyboard plus pad
    // 0. Returning before `source` keeps the computer player out. Outside a match, the earlier
    // source decides.
    Player_Controls() = [source](int q, const PlayerControls& keyboard) {
        if (q == 1 && is_host() && net_play().in_match)
            return from_bits(net_play().remote_controls);
        if (q == 0 && is_host() && net_play().in_match) {
            PlayerControls c = keyboard;
            const PlayerControls pad = Pad_Controls(0);
            c.bomb |= pad.bomb;
            c.up |= pad.up;
            c.down |= pad.down;
            c.left |= pad.left;
            c.right |= pad.right;
            return c;
        }
        return source ? source(q, keyboard) : keyboard;
    };

    // The joiner does not run the rules: its pass is the network's.
    auto update_player = h.Update_Player;
    h.Update_Player = [update_player](int player) {
        // Runs the network step once per pass, before player 0's update, so the rules read the
        // newest remote controls.
        if (player == 0)
            net_pass_start();
        if (is_joiner() && net_play().in_match)
            return;
        if (update_player)
            update_player(player);
    };
    auto update_round = h.Update_Round;
    h.Update_Round = [update_round] {
        if (update_round)
            update_round();
        // Snapshots are taken after the round's rules have run for this pass.
        if (is_host() && net_play().in_match && connected())
            host_send();
    };

    // Escape on either side, or the session's end, ends the match for both at once.
    auto round_end = h.Round_End_Sequence;
    h.Round_End_Sequence = [round_end] {
        NetPlay& np = net_play();
        // Either an abort or the session's end sends both sides to the front end at once, skipping
        // the usual round-end pictures.
        if (np.session && np.in_match && (Match_Aborted != kFalse || np.session->ended())) {
            np.session->leave();
            // The Escape that ended the match must not quit from the menu.
            np.swallow_escape = Key_Down("Quarvik_ESCAPE");
            Return_To_Front_End();
            return RoundEndOutcome::FrontEnd;
        }
        if (np.session && np.in_match)
            np.session->service(0);
        return round_end ? round_end() : RoundEndOutcome::Continue;
    };
}

} // namespace blix
