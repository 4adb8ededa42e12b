// Network play in the program: "--host [PORT]" and "--join HOST[:PORT]" on
// the command line, keys 7 (host) and 8 (join, through an address box) on
// the menu, the waiting and leaving banners, and the match itself: the host
// runs the rules with the joiner's controls for blue and sends snapshots and
// events; the joiner draws what it receives, moves its own character at once
// and smooths the other.
#pragma once

#include <string>

namespace blix {

// Plugs network play into the shell's hooks (after the game's and the
// players' hooks are installed); `command_line` is the program's arguments
// joined by spaces.
void Install_Net_Hooks(const std::string& command_line);

// What "--host" or "--join" asked for: false with `error` set for a bad
// address or port. Neither: role 0.
struct NetRequest {
    int role = 0;  // 0 none, 1 host, 2 join
    std::string host;
    unsigned port = 0;
};
bool Parse_Net_Arguments(const std::string& command_line, NetRequest& request, std::string& error);

} // namespace blix
