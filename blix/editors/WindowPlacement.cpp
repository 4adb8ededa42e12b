/*
 * Finds editor window positions around the game window. beside sets a window against one side with
 * a gap and slides it along that side to stay on the screen. candidates adds three spots when that
 * spot hits the window placed before. place tries the sides in order and keeps the first spot
 * wholly on screen that overlaps neither window, else clamps the first side's spot onto the
 * screen.
 */
#include "WindowPlacement.h"

#include <algorithm>
#include <vector>

namespace blix {

namespace {

constexpr int kGap = 8;

enum class Side { Left, Right, Below, Above };

ScreenBox beside(const ScreenBox& game, const ScreenBox& screen, const ScreenBox& window, Side side)
{
    ScreenBox at = window;
    // std::max keeps the upper bound at least screen.x, so a window wider or taller than the
    // screen still gives std::clamp a valid range.
    const auto clamp_x = [&](int x) { return std::clamp(x, screen.x, std::max(screen.x, screen.x + screen.w - at.w)); };
    const auto clamp_y = [&](int y) { return std::clamp(y, screen.y, std::max(screen.y, screen.y + screen.h - at.h)); };
    switch (side) {
    case Side::Left:
        // Only the coordinate along the game's edge is clamped; the one pointing away is left as
        // computed, so on_screen can reject a side with no room.
        at.x = game.x - kGap - at.w;
        at.y = clamp_y(game.y);
        break;
    case Side::Right:
        at.x = game.x + game.w + kGap;
        at.y = clamp_y(game.y);
        break;
    case Side::Below:
        at.x = clamp_x(game.x);
        at.y = game.y + game.h + kGap;
        break;
    case Side::Above:
        at.x = clamp_x(game.x);
        at.y = game.y - kGap - at.h;
        break;
    }
    return at;
}

bool on_screen(const ScreenBox& b, const ScreenBox& screen)
{
    return b.x >= screen.x && b.y >= screen.y && b.x + b.w <= screen.x + screen.w && b.y + b.h <= screen.y + screen.h;
}

// Beside the game on `side`; when the other window already sits there, also
// beyond it, or next to it along the game window's edge.
std::vector<ScreenBox> candidates(const ScreenBox& game, const ScreenBox& screen, const ScreenBox& window, Side side,
                                  const ScreenBox* taken)
{
    const ScreenBox at = beside(game, screen, window, side);
    std::vector<ScreenBox> out{at};
    if (!taken || !Overlaps(at, *taken))
        return out;
    // When the spot hits the taken window, beyond steps past it. For Below or Above, right and
    // left stand beside it along the game's edge. For Left or Right, they stand below and above
    // it.
    ScreenBox beyond = at, right = at, left = at;
    switch (side) {
    case Side::Left: beyond.x = taken->x - kGap - at.w; break;
    case Side::Right: beyond.x = taken->x + taken->w + kGap; break;
    case Side::Below: beyond.y = taken->y + taken->h + kGap; break;
    case Side::Above: beyond.y = taken->y - kGap - at.h; break;
    }
    right.x = taken->x + taken->w + kGap;
    left.x = taken->x - kGap - at.w;
    if (side == Side::Left || side == Side::Right) {
        right.x = left.x = at.x;
        right.y = taken->y + taken->h + kGap;
        left.y = taken->y - kGap - at.h;
    }
    out.insert(out.end(), {beyond, right, left});
    return out;
}

ScreenBox place(const ScreenBox& game, const ScreenBox& screen, const ScreenBox& window,
                const std::vector<Side>& sides, const ScreenBox* taken)
{
    for (Side side : sides)
        for (const ScreenBox& at : candidates(game, screen, window, side, taken))
            if (on_screen(at, screen) && !Overlaps(at, game) && !(taken && Overlaps(at, *taken)))
                return at;
    // No spot passed every test: the first side's spot is clamped wholly onto the screen, even if
    // that covers the game.
    ScreenBox at = beside(game, screen, window, sides.front());
    at.x = std::clamp(at.x, screen.x, std::max(screen.x, screen.x + screen.w - at.w));
    at.y = std::clamp(at.y, screen.y, std::max(screen.y, screen.y + screen.h - at.h));
    return at;
}

} // namespace

bool Overlaps(const ScreenBox& a, const ScreenBox& b)
{
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

void Place_Beside(const ScreenBox& game, const ScreenBox& screen, ScreenBox& lights, ScreenBox& objects)
{
    lights = place(game, screen, lights, {Side::Left, Side::Right, Side::Below, Side::Above}, nullptr);
    objects = place(game, screen, objects, {Side::Right, Side::Left, Side::Below, Side::Above}, &lights);
}

} // namespace blix
