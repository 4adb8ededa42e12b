// What the computer foresees of the blasts: walls stop them, a crate stops
// them unless the bomb's pierce reaches past it, and a crate broken by an
// earlier blast no longer shields the cells behind it from a later one.
#include <gtest/gtest.h>

#include "ArenaView.h"

using blix::ArenaView;

namespace {

TEST(ArenaView, BlastTimesThroughWallsCratesAndEarlierBlasts)
{
    // Row z = 5, x = -7 ...: a wall at x = -5, crates at x = 0 and x = 2.
    ArenaView view;
    view.set_from_rows({"..#....c.c....."});
    const auto cell = [](int x) { return ArenaView::Cell{x, 5}; };
    struct Case {
        const char* what;
        std::vector<ArenaView::PlannedBomb> bombs;
        std::vector<std::pair<int, float>> first; // x, first blast time (kNever: none)
    };
    const float never = ArenaView::kNever;
    const Case cases[] = {
        {"a wall stops the blast", {{cell(-3), 3, 1, 10}}, {{-3, 10}, {-4, 10}, {-5, never}, {-6, never}, {0, 10}}},
        {"a crate stops it with pierce 1", {{cell(-1), 3, 1, 10}}, {{0, 10}, {1, never}, {2, never}}},
        {"pierce 2 passes the crate at distance 1", {{cell(-1), 3, 2, 10}}, {{0, 10}, {1, 10}, {2, 10}}},
        {"a crate broken earlier uncovers what is behind it",
         {{cell(-1), 1, 1, 5}, {cell(-2), 4, 1, 30}},
         {{-1, 5}, {0, 5}, {1, 30}, {2, 30}, {3, never}}},
        {"but not for a blast that comes first", {{cell(-1), 1, 1, 40}, {cell(-2), 4, 1, 30}}, {{0, 30}, {1, never}}},
    };
    for (const Case& c : cases) {
        view.plan_blasts(c.bombs);
        for (const auto& [x, t] : c.first)
            EXPECT_EQ(view.first_blast(cell(x)), t) << c.what << ", x = " << x;
    }
    // The crates a new bomb would break that no blast already breaks.
    view.plan_blasts({{cell(-1), 1, 1, 5}});
    std::vector<ArenaView::Cell> cells;
    int fresh = 0;
    view.blast_cells(cell(1), 1, 1, cells, fresh);
    EXPECT_EQ(fresh, 1) << "the crate at x = 2; the one at x = 0 is doomed";
    EXPECT_EQ(cells.size(), 5u);
}

} // namespace
