// The computer opponent: plays one player through the same controls a person
// has (four directions and the bomb key, applied by the same rules). Each
// pass it reads the arena (ArenaView), keeps out of every blast it can
// foresee, lays bombs beside crates only when a cell that stays safe can be
// reached before they blast, collects bonuses and, in the duel, goes after
// the other player. Its only randomness is its own generator, seeded by the
// caller, so a match replays exactly from the same seeds.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "ArenaView.h"
#include "PlayerControls.h"
#include "Settings.h"

namespace blix {

class ComputerPlayer {
public:
    explicit ComputerPlayer(int player = 1, std::uint32_t seed = 1);

    // Restarts the generator and forgets the plan (a new match).
    void reset(std::uint32_t seed);
    // Forgets the plan only (a new round on a fresh arena).
    void forget_plan();
    int player() const { return player_; }

    // This pass's controls, from the arena as it stands now, played at the
    // level set (normal unless set).
    PlayerControls decide();
    // Easy reacts later to a new plan and sometimes walks on without a bomb;
    // hard values bombs that trap the other player higher. Every level keeps
    // out of the blasts it foresees.
    void set_level(Opponent level);
    Opponent level() const { return level_; }
    // The same from an arena already read (tests, benchmarks).
    PlayerControls decide(const ArenaView& view, const Vector3& position, const Vector3& opponent);

    // What it is doing, for tests and for watching it play.
    enum class Aim { Wait, Flee, Bonus, Crate, Hunt };
    Aim aim() const { return aim_; }
    ArenaView::Cell goal() const { return goal_; }

private:
    struct Reach {
        std::vector<int> steps;   // cells from the start, -1 unreachable
        std::vector<int> parent;  // previous cell's index on the way
    };

    float cell_time() const;
    // Cells reachable from `start`, leaving at game time `t0`, without
    // standing in a cell when a blast comes. With `bombs_out`, around the
    // pierce bonuses: taking one would lengthen the own bombs' blasts after
    // the way out was planned.
    void search(const ArenaView& view, ArenaView::Cell start, float t0, bool bombs_out, float margin, Reach& out) const;
    // Whether standing in `c` from `arrive` on is safe for good, `margin`
    // game time after the last blast there.
    bool safe_to_stay(const ArenaView& view, ArenaView::Cell c, float arrive, float margin) const;
    // The nearest cell reached in `reach` (leaving at game time `t0`) that
    // stays safe; with `bonus_only`, only a bonus not given up as a goal.
    // -1 when none.
    int nearest_safe(const ArenaView& view, const Reach& reach, float t0, float margin,
                     bool bonus_only = false) const;
    // Whether a bomb laid at `c` at game time `t0` leaves a way out with
    // `margin` (a negative margin: whether a bomb may be laid without one).
    bool can_escape_after_bomb(const ArenaView& view, ArenaView::Cell c, float t0, float margin) const;
    PlayerControls walk_towards(const Reach& reach, ArenaView::Cell start, ArenaView::Cell goal,
                                const Vector3& position) const;
    bool opponent_in(const std::vector<ArenaView::Cell>& blast) const;

    int player_;
    std::mt19937 random_;
    Opponent level_ = Opponent::Normal;
    int trap_value_ = 4;       // what catching the other player in a blast is worth, in crates
    int hesitation_ = 0;       // passes the easy player still stands
    Aim aim_ = Aim::Wait;
    ArenaView::Cell goal_{};
    bool has_goal_ = false;
    float goal_margin_ = 0;    // the lay margin the crate goal was chosen with
    int goal_passes_ = 0;      // passes spent on the current goal
    std::vector<int> given_up_; // cells recently given up as goals (index -> pass until)
    int pass_ = 0;
    ArenaView::Cell opponent_cell_{};
    // Scratch of a pass, kept to spare allocations.
    Reach reach_;
    std::vector<ArenaView::Cell> blast_;
    mutable ArenaView what_if_;
    mutable Reach what_if_reach_;
};

} // namespace blix
