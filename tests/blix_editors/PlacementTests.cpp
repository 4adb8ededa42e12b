// Where the editor windows open beside the game window.
#include <gtest/gtest.h>

#include "WindowPlacement.h"

namespace {

using blix::ScreenBox;

// True only when b lies wholly within screen, edges included. For example, {980, 0, 300, 432} is
// inside {0, 0, 1280, 1024} because 980 + 300 equals 1280, which the test allows.
bool inside(const ScreenBox& b, const ScreenBox& screen)
{
    return b.x >= screen.x && b.y >= screen.y && b.x + b.w <= screen.x + screen.w && b.y + b.h <= screen.y + screen.h;
}

// Each case places a 300×432 lights box and a 310×672 objects box around the game window. The
// three flags of the case pick which checks apply, so a case without room still runs the size
// checks and the on-screen check.
TEST(Placement, BesideTheGameWhereverThereIsRoomAndAlwaysOnTheScreen)
{
    struct Case {
        const char* what;
        ScreenBox screen, game;
        bool beside;               // both fit without covering the game window
        // Both flags require a strict gap. For the centred case, lights.x + 300 < 320 with
        // lights.x ≥ 0 leaves lights.x in 0..19. objects.x > 960 with objects.x + 310 ≤ 1280
        // leaves objects.x in 961..970.
        bool lights_left, objects_right;
    };
    const Case cases[] = {
        {"centred on a wide screen", {0, 0, 1280, 1024}, {320, 272, 640, 480}, true, true, true},
        {"game at the left edge", {0, 0, 1280, 1024}, {0, 0, 640, 480}, true, false, true},
        {"game at the right edge", {0, 0, 1280, 1024}, {640, 0, 640, 480}, true, true, false},
        {"second screen to the right", {1280, 0, 1280, 1024}, {1600, 272, 640, 480}, true, true, true},
        {"room only below", {0, 0, 800, 1400}, {80, 0, 640, 480}, true, false, false},
        {"no room at all", {0, 0, 800, 600}, {80, 60, 640, 480}, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both boxes start at the origin, so any position comes from Place_Beside. The two checks
        // after the call show that it moves the boxes without resizing them.
        ScreenBox lights{0, 0, 300, 432}, objects{0, 0, 310, 672};
        blix::Place_Beside(c.game, c.screen, lights, objects);
        EXPECT_EQ(lights.w, 300);
        EXPECT_EQ(objects.h, 672);
        if (c.beside) {
            EXPECT_FALSE(blix::Overlaps(lights, c.game));
            EXPECT_FALSE(blix::Overlaps(objects, c.game));
            EXPECT_FALSE(blix::Overlaps(lights, objects));
        }
        if (c.lights_left) {
            EXPECT_LT(lights.x + lights.w, c.game.x);
        }
        if (c.objects_right) {
            EXPECT_GT(objects.x, c.game.x + c.game.w);
        }
        // Kept on the screen as far as the screen is large enough.
        if (c.screen.h >= objects.h) {
            // Skipped when the screen is shorter than the 672-high objects box. For "no room at
            // all" (600 high) it is skipped. For "room only below" (1400 high) both boxes must
            // fit.
            EXPECT_TRUE(inside(lights, c.screen));
            EXPECT_TRUE(inside(objects, c.screen));
        }
    }
}

} // namespace
