// How soon a move shows, measured by hand on real windows (a program, not a
// timed test): a host and a joiner on 127.0.0.1 through a relay that holds
// every datagram 50 ms each way (a 100 ms round trip), on a copy of the game
// whose level 1 has a single crate out of the way. A key is pressed with
// xdotool and the watched window is read back (a small area around the
// character) until the character has moved:
//   - blue's move from the joiner's own keys, in the joiner's window;
//   - red's move from the host's keys, in the joiner's window;
//   - as a yardstick, red's move in a lone local game (drawn the pass it is
//     pressed, so this is one drawn frame plus the window's presentation).
// Prints the median and the spread of each. Run under an X server:
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/blix_net/blix_net_latency [presses]
//
// Needs xdotool. Works in a temporary folder; uses the port 24991.
// NET_LATENCY_DEBUG=1 prints each press on stderr.
#include "GameCopy.h"
#include "Image.h"
#include "ProgramUnderX.h"
#include "UdpRelay.h"
#include "ArenaCamera.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using testsupport::Picture;

const fs::path kBuild = fs::path(BLIX_EXECUTABLE).parent_path();
constexpr std::uint16_t kPort = 24991;

struct Game {
    pid_t pid = -1;
    unsigned long window = 0;
    std::string id;
    int x = 0;
};

std::vector<Game> games;

Game start(const fs::path& program, const fs::path& folder, const std::vector<std::string>& args, int x)
{
    Game g;
    g.pid = testsupport::start_program(program.string(), folder, args, {"SDL_AUDIODRIVER=dummy"},
                                       folder / ("stderr-" + std::to_string(games.size()) + ".txt"), "/dev/null");
    for (int i = 0; i < 200 && g.id.empty(); ++i) {
        std::istringstream ids(testsupport::run("xdotool search --all --pid " + std::to_string(g.pid) +
                                                " --name ZERADED 2>/dev/null"));
        ids >> g.id;
        std::this_thread::sleep_for(50ms);
    }
    if (g.id.empty()) {
        std::fprintf(stderr, "no window for %s\n", program.c_str());
        std::exit(1);
    }
    g.window = std::stoul(g.id);
    g.x = x;
    testsupport::run("xdotool windowmove --sync " + g.id + " " + std::to_string(x) + " 0");
    games.push_back(g);
    return g;
}

bool shows(const Picture& p, const std::string& file, int left, int top)
{
    static std::map<std::string, blix::assets::RgbaImage> cache;
    if (!cache.count(file)) {
        auto image = blix::assets::load_image(kBuild.string() + "/media/Maps/plocha/" + file);
        if (!image) {
            std::fprintf(stderr, "cannot read %s\n", file.c_str());
            std::exit(1);
        }
        cache[file] = std::move(image).value();
    }
    const blix::assets::RgbaImage& image = cache[file];
    return p.width == 640 && p.height == 480 &&
           testsupport::shows_rgba(p, image.pixels.data(), image.width, image.height, left, top, 4);
}

void place(const Game& g)
{
    std::this_thread::sleep_for(500ms);
    testsupport::run("xdotool windowmove --sync " + g.id + " " + std::to_string(g.x) + " 0");
}

// Waits until the window shows what `test` looks for; the window is moved to
// its place again first (the game's window may go back to the middle of the
// screen, and overlapping windows read each other's pixels).
void wait_for(const Game& g, const char* what, const std::function<bool(const Picture&)>& test)
{
    place(g);
    const auto end = Clock::now() + 60s;
    while (Clock::now() < end) {
        if (test(testsupport::grab(g.window, true)))
            return;
        std::this_thread::sleep_for(100ms);
    }
    std::fprintf(stderr, "timed out waiting: %s\n", what);
    std::exit(1);
}

bool in_play(const Picture& p) { return p.width == 640 && !shows(p, "siet_klavesy.bmp", 0, 0); }

// A small area of a window, read on one connection kept open.
class Area {
public:
    Area(unsigned long window, int cx, int cy) : window_(window), left_(cx - kHalf), top_(cy - kHalf)
    {
        display_ = XOpenDisplay(nullptr);
    }
    ~Area() { XCloseDisplay(display_); }
    std::vector<unsigned long> read() const
    {
        std::vector<unsigned long> out;
        if (XImage* image = XGetImage(display_, window_, left_, top_, 2 * kHalf, 2 * kHalf, AllPlanes, ZPixmap)) {
            for (int y = 0; y < 2 * kHalf; ++y)
                for (int x = 0; x < 2 * kHalf; ++x)
                    out.push_back(XGetPixel(image, x, y) & 0xFFFFFF);
            XDestroyImage(image);
        }
        return out;
    }
    // The mean x of the area's pixels of the character's own strong colour
    // (0: red, 1: blue), or -1 when there are none: it follows the character,
    // where its idle frames barely move it.
    static double centre(const std::vector<unsigned long>& pixels, int player)
    {
        double sum = 0;
        int n = 0;
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            const int r = int(pixels[i] >> 16 & 0xFF), g = int(pixels[i] >> 8 & 0xFF), b = int(pixels[i] & 0xFF);
            const bool own = player == 0 ? r > 170 && g < 90 && b < 90 : b > 170 && r < 110 && g < 140;
            if (own) {
                sum += double(i % (2 * kHalf));
                ++n;
            }
        }
        return n > 10 ? sum / n : -1;
    }

private:
    static constexpr int kHalf = 40;
    Display* display_;
    unsigned long window_;
    int left_, top_;
};

// Milliseconds from each press of `keys` (in turn) on `pressed` until the
// character `player`, walking about (x, z) of the arena, has moved in
// `watched` clearly beyond what its idle frames move it.
std::vector<double> measure(const Game& pressed, const Game& watched, int player, float x, float z,
                            const std::vector<std::string>& keys, int presses)
{
    const auto [cx, cy] = testsupport::arena_on_screen(x, z);
    Area area(watched.window, cx, cy);
    testsupport::run("xdotool windowfocus --sync " + pressed.id);
    std::vector<double> out;
    for (int i = 0; i < presses; ++i) {
        // How far the idle frames move the colour's centre over half a second.
        std::this_thread::sleep_for(500ms);
        const double still = Area::centre(area.read(), player);
        double noise = 0;
        for (const auto end = Clock::now() + 500ms; Clock::now() < end;) {
            noise = std::max(noise, std::abs(Area::centre(area.read(), player) - still));
            std::this_thread::sleep_for(5ms);
        }
        if (still < 0) {
            std::fprintf(stderr, "the character is not where it should be\n");
            continue;
        }
        const std::string& key = keys[std::size_t(i) % keys.size()];
        testsupport::run("xdotool keydown --delay 0 " + key);
        const auto pressed_at = Clock::now();  // the X server has had the press since before this
        double ms = -1;
        bool released = false;
        while (Clock::now() - pressed_at < 2s) {
            const double now = Area::centre(area.read(), player);
            if (ms < 0 && now >= 0 && std::abs(now - still) > std::max(2.0, noise + 1.0))
                ms = std::chrono::duration<double, std::milli>(Clock::now() - pressed_at).count();
            if (!released && Clock::now() - pressed_at > 250ms) {
                testsupport::run("xdotool keyup --delay 0 " + key);
                released = true;
            }
            if (ms >= 0 && released)
                break;
        }
        if (!released)
            testsupport::run("xdotool keyup --delay 0 " + key);
        if (ms >= 0)
            out.push_back(ms);
        if (std::getenv("NET_LATENCY_DEBUG"))
            std::fprintf(stderr, "%s at (%d, %d): still %.1f, noise %.1f, %.0f ms\n", key.c_str(), cx, cy, still, noise, ms);
    }
    return out;
}

void report(const char* what, std::vector<double> ms, int presses)
{
    std::sort(ms.begin(), ms.end());
    if (ms.empty()) {
        std::printf("%s: no move seen in %d presses\n", what, presses);
        return;
    }
    std::printf("%s: median %.0f ms (%.0f to %.0f ms, %zu of %d presses seen)\n", what, ms[ms.size() / 2],
                ms.front(), ms.back(), ms.size(), presses);
}

double load_average()
{
    double load = 0;
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf", &load) != 1)
            load = 0;
        std::fclose(f);
    }
    return load;
}

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "run under an X server (xvfb-run)\n");
        return 1;
    }
    const int presses = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const fs::path folder = testsupport::fresh_folder("blix-net-latency-");
    // One crate in the middle: the match lasts, and both start cells have room on both sides.
    const fs::path blix = testsupport::copy_game_with_crates(kBuild, folder / "game", {{0, 1}});
    std::atexit([] {
        for (const Game& g : games)
            testsupport::kill_program(g.pid);
    });
    std::printf("load average at the start: %.1f\n", load_average());
    std::fflush(stdout);  // before the programs' processes are forked

    // The yardstick: a lone local game.
    Game local = start(blix, folder, {}, 0);
    wait_for(local, "the menu", [](const Picture& p) { return shows(p, "siet_klavesy.bmp", 0, 0); });
    testsupport::run("xdotool windowfocus --sync " + local.id + " keydown 1 sleep 0.4 keyup 1");
    wait_for(local, "local play", in_play);
    place(local);
    const auto local_red = measure(local, local, 0, 6.5f, 5, {"Left", "Right"}, presses);
    testsupport::kill_program(local.pid);
    games.clear();

    testsupport::UdpRelay relay(kPort, 50, 0, 0.0);
    Game host = start(blix, folder, {"--host", std::to_string(kPort)}, 0);
    wait_for(host, "the host waiting", [](const Picture& p) { return shows(p, "siet_cakam.bmp", 170, 20); });
    Game joiner = start(blix, folder, {"--join", "127.0.0.1:" + std::to_string(relay.port())}, 640);
    wait_for(host, "the joiner connected", [](const Picture& p) { return shows(p, "siet_pripojeny.bmp", 170, 20); });
    testsupport::run("xdotool windowfocus --sync " + host.id + " keydown 1 sleep 0.4 keyup 1");
    wait_for(host, "the host in play", in_play);
    wait_for(joiner, "the joiner in play", in_play);
    place(host);
    place(joiner);
    const auto own = measure(joiner, joiner, 1, -6.5f, -5, {"d", "a"}, presses);
    const auto other = measure(host, joiner, 0, 6.5f, 5, {"Left", "Right"}, presses);

    report("a local game, red's move in its own window", local_red, presses);
    report("joiner, 100 ms round trip: its own move (blue) in its window", own, presses);
    report("joiner, 100 ms round trip: the other player's move (red) in its window", other, presses);
    std::printf("load average at the end: %.1f\n", load_average());
    std::fflush(stdout);
    fs::remove_all(folder);
    return 0;
}
