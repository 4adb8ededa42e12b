// "--host [PORT]" and "--join HOST[:PORT]" beside the old switches.
#include <gtest/gtest.h>

#include "NetPlay.h"
#include "Protocol.h"

namespace blix {
namespace {

TEST(NetArguments, HostAndJoinAreReadBesideTheOldSwitches)
{
    // Role 0 means neither switch, 1 hosting, 2 joining; port 0 with role 0 marks no network
    // request.
    const struct {
        const char* line;
        bool ok;
        int role;
        const char* host;
        unsigned port;
    } cases[] = {
        {"", true, 0, "", 0},
        {"/E /F", true, 0, "", 0},
        {"--host", true, 1, "", net::kDefaultPort},
        {"--host 4000", true, 1, "", 4000},
        {"--host /F", true, 1, "", net::kDefaultPort},
        {"/F --join 127.0.0.1", true, 2, "127.0.0.1", net::kDefaultPort},
        {"--join localhost:4001 /E", true, 2, "localhost", 4001},
        {"--join", false, 0, "", 0},
        {"--join host:99999", false, 0, "", 0},
        {"--host 0", false, 0, "", 0},
        {"--host x", false, 0, "", 0},
    };
    // Rejected lines cover a missing host, port 99999 beyond 65535, port 0 and a non-numeric port;
    // "--host /F" takes the default because /F is no number. On refusal only the message is
    // checked, not the request's fields.
    for (const auto& c : cases) {
        NetRequest r;
        std::string error;
        EXPECT_EQ(Parse_Net_Arguments(c.line, r, error), c.ok) << c.line;
        if (!c.ok) {
            EXPECT_FALSE(error.empty()) << c.line;
            continue;
        }
        EXPECT_EQ(r.role, c.role) << c.line;
        EXPECT_EQ(r.host, c.host) << c.line;
        EXPECT_EQ(r.port, c.port) << c.line;
    }
}

} // namespace
} // namespace blix
