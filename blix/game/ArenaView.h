// The arena as a player sees it from above, on the grid of whole cells: the
// walls, the crates, the bonuses lying about, and when and where each bomb on
// the board will blast. The computer opponent plans on it; it holds nothing a
// person at the screen could not see (no random draws, no hidden state).
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <vector>

#include "Math.h"

namespace blix {

class ArenaView {
public:
    // The grid covers x -kHalfWidth..kHalfWidth and z -kHalfDepth..kHalfDepth;
    // everything outside counts as wall.
    static constexpr int kHalfWidth = 9, kHalfDepth = 7;
    static constexpr int kWidth = 2 * kHalfWidth + 1, kDepth = 2 * kHalfDepth + 1;
    static constexpr int kCells = kWidth * kDepth;
    static constexpr float kNever = std::numeric_limits<float>::infinity();

    struct Cell {
        int x = 0, z = 0;
        bool operator==(const Cell& o) const { return x == o.x && z == o.z; }
        bool operator!=(const Cell& o) const { return !(*this == o); }
    };

    // A bomb as the planner treats it: where, how far it reaches, whose
    // statistics shape its blast, and the game time (in Frame_Factor units)
    // left before it blasts.
    struct PlannedBomb {
        Cell cell;
        float range = 1;
        float pierce = 1;
        float time_left = 0;
    };

    // Reads the walls from the collision library's box database, the crates
    // and bonuses from the main scene and the live bombs from the rules.
    void read();
    // Recomputes the blast times of every cell for `bombs` (read() does it for
    // the bombs on the board), earliest blast first, so that a crate broken by
    // an earlier blast no longer shields the cells behind it.
    void plan_blasts(const std::vector<PlannedBomb>& bombs);

    static bool inside(Cell c) { return c.x >= -kHalfWidth && c.x <= kHalfWidth && c.z >= -kHalfDepth && c.z <= kHalfDepth; }
    static int index(Cell c) { return (c.z + kHalfDepth) * kWidth + (c.x + kHalfWidth); }
    static Cell cell_of(int index) { return {index % kWidth - kHalfWidth, index / kWidth - kHalfDepth}; }
    static Cell cell_at(const Vector3& position);

    bool wall(Cell c) const { return !inside(c) || wall_[static_cast<std::size_t>(index(c))]; }
    bool crate(Cell c) const { return inside(c) && crate_[static_cast<std::size_t>(index(c))]; }
    bool bonus(Cell c) const { return inside(c) && bonus_[static_cast<std::size_t>(index(c))]; }
    // A "BonusD" lies there: it lengthens the blasts of its taker's bombs
    // already on the board.
    bool pierce_bonus(Cell c) const { return inside(c) && pierce_bonus_[static_cast<std::size_t>(index(c))]; }
    bool walkable(Cell c) const { return !wall(c) && !crate(c); }
    // Game time until the first and the last blast that reaches the cell;
    // kNever when none will.
    float first_blast(Cell c) const { return inside(c) ? first_[static_cast<std::size_t>(index(c))] : kNever; }
    float last_blast(Cell c) const { return inside(c) ? last_[static_cast<std::size_t>(index(c))] : kNever; }
    // Crates some planned blast will break.
    bool doomed(Cell c) const { return inside(c) && doomed_[static_cast<std::size_t>(index(c))]; }

    const std::vector<PlannedBomb>& bombs() const { return bombs_; }
    bool bomb_at(Cell c) const;
    int live_bombs_of(int player) const { return own_bombs_[player == 1 ? 1 : 0]; }

    // The cells a blast from `from` reaches with `range` and `pierce` through
    // the crates as they stand (crates already doomed still stop it), and the
    // number of crates it would break that no other blast already breaks.
    void blast_cells(Cell from, float range, float pierce, std::vector<Cell>& cells, int& new_crates) const;

    // Whether anything is left to win from the cells in `from` (where the
    // players stand): a crate some blast can break, or a bonus a player can
    // walk to, once every crate that can be broken is. A crate inside a wall,
    // beyond the grid or walled in where no blast reaches does not count.
    bool something_to_win(const std::vector<Cell>& from) const;

    // Test set-up: an arena from rows of text like the levels' ('#' wall,
    // 'c' crate, 'b' bonus; the first row is z = 5, its first column x = -7),
    // with no bombs.
    void set_from_rows(const std::vector<const char*>& rows);

private:
    std::array<bool, kCells> wall_{}, crate_{}, bonus_{}, pierce_bonus_{}, doomed_{};
    std::array<float, kCells> first_{}, last_{};
    std::vector<PlannedBomb> bombs_;
    int own_bombs_[2] = {0, 0};
};

} // namespace blix
