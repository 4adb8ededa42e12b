#include "ComputerPlayer.h"

#include <algorithm>
#include <cmath>

#include "GameRules.h"
#include "Globals.h"

namespace blix {

namespace {

using Cell = ArenaView::Cell;

constexpr Cell kSteps[4] = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}};
// Game time kept between the player and a blast, on top of the time the
// player needs to cross a cell: covers a long frame and a player that is
// not quite in the middle of its cell. A bomb is laid only with a wider one,
// so that the way out still holds when the player runs it.
constexpr float kMargin = 4.0f;
// When no cell leaves a way out with the wide margin, the narrower ones are
// tried; the last (negative) lays the bomb without one, in a score match only.
constexpr float kLayMargins[] = {14.0f, kMargin, -1.0f};
// Game time from laying a bomb to its blast, counted short.
constexpr float kFuseTime = 48.0f;
// A goal not reached in this many passes is given up for a while.
constexpr int kPatience = 400;
constexpr int kGiveUpFor = 300;
// A hunt goal is chosen again this often: the other player moves.
constexpr int kHuntRefresh = 25;
// Passes the easy player stands before it follows a new plan (at most).
constexpr int kEasyHesitation = 40;

int distance(Cell a, Cell b) { return std::abs(a.x - b.x) + std::abs(a.z - b.z); }

} // namespace

ComputerPlayer::ComputerPlayer(int player, std::uint32_t seed) : player_(player == 0 ? 0 : 1) { reset(seed); }

void ComputerPlayer::reset(std::uint32_t seed)
{
    random_.seed(seed);
    forget_plan();
}

void ComputerPlayer::forget_plan()
{
    aim_ = Aim::Wait;
    has_goal_ = false;
    goal_passes_ = 0;
    given_up_.assign(ArenaView::kCells, 0);
    pass_ = 0;
}

float ComputerPlayer::cell_time() const
{
    return 1.0f / Walk_Speed(player_);
}

void ComputerPlayer::search(const ArenaView& view, Cell start, float t0, bool bombs_out, float margin, Reach& out) const
{
    out.steps.assign(ArenaView::kCells, -1);
    out.parent.assign(ArenaView::kCells, -1);
    if (!ArenaView::inside(start))
        return;
    const float t = cell_time();
    int queue[ArenaView::kCells];
    int head = 0, tail = 0;
    const int s = ArenaView::index(start);
    out.steps[static_cast<std::size_t>(s)] = 0;
    queue[tail++] = s;
    while (head < tail) {
        const int i = queue[head++];
        const Cell c = ArenaView::cell_of(i);
        const int d = out.steps[static_cast<std::size_t>(i)] + 1;
        for (const Cell& step : kSteps) {
            const Cell n{c.x + step.x, c.z + step.z};
            if (!view.walkable(n) || (bombs_out && view.pierce_bonus(n)))
                continue;
            const int ni = ArenaView::index(n);
            if (out.steps[static_cast<std::size_t>(ni)] >= 0)
                continue;
            // In this cell from half a crossing before its middle to half after.
            const float enter = t0 + (static_cast<float>(d) - 0.5f) * t - margin;
            const float leave = t0 + (static_cast<float>(d) + 0.5f) * t + margin;
            if (view.first_blast(n) <= leave && view.last_blast(n) >= enter)
                continue;
            out.steps[static_cast<std::size_t>(ni)] = d;
            out.parent[static_cast<std::size_t>(ni)] = i;
            queue[tail++] = ni;
        }
    }
}

bool ComputerPlayer::safe_to_stay(const ArenaView& view, Cell c, float arrive, float margin) const
{
    return view.first_blast(c) == ArenaView::kNever || view.last_blast(c) < arrive - margin;
}

int ComputerPlayer::nearest_safe(const ArenaView& view, const Reach& reach, float t0, float margin,
                                 bool bonus_only) const
{
    const float t = cell_time();
    int best = -1, best_steps = 0;
    for (int i = 0; i < ArenaView::kCells; ++i) {
        const int steps = reach.steps[static_cast<std::size_t>(i)];
        if (steps < 0 || (best >= 0 && steps >= best_steps))
            continue;
        const Cell c = ArenaView::cell_of(i);
        if (bonus_only && (given_up_[static_cast<std::size_t>(i)] > pass_ || !view.bonus(c)))
            continue;
        if (safe_to_stay(view, c, t0 + static_cast<float>(steps) * t, margin)) {
            best = i;
            best_steps = steps;
        }
    }
    return best;
}

bool ComputerPlayer::can_escape_after_bomb(const ArenaView& view, Cell c, float t0, float margin) const
{
    if (view.bomb_at(c))
        return false;
    // Blasts do not hurt in a score match: a bomb no way out is known for is
    // still laid there, rather than no bomb at all.
    if (margin < 0)
        return Game_Mode == 1;
    std::vector<ArenaView::PlannedBomb> bombs = view.bombs();
    const std::size_t p = static_cast<std::size_t>(player_);
    bombs.push_back({c, Blast_Range[p], Pierce[p], t0 + kFuseTime});
    what_if_ = view;
    what_if_.plan_blasts(bombs);
    search(what_if_, c, t0, true, margin, what_if_reach_);
    const int refuge = nearest_safe(what_if_, what_if_reach_, t0, margin);
    return refuge >= 0 && refuge != ArenaView::index(c);
}

bool ComputerPlayer::opponent_in(const std::vector<Cell>& blast) const
{
    return Game_Mode == 2 && std::find(blast.begin(), blast.end(), opponent_cell_) != blast.end();
}

PlayerControls ComputerPlayer::walk_towards(const Reach& reach, Cell start, Cell goal, const Vector3& position) const
{
    Cell next = start;
    if (goal != start && ArenaView::inside(goal) && reach.steps[static_cast<std::size_t>(ArenaView::index(goal))] > 0) {
        int i = ArenaView::index(goal);
        while (reach.parent[static_cast<std::size_t>(i)] != ArenaView::index(start))
            i = reach.parent[static_cast<std::size_t>(i)];
        next = ArenaView::cell_of(i);
    }
    // Head for the middle of the next cell on both axes: it keeps the player
    // clear of the walls' corners on the way.
    const float step = Walk_Speed(player_) * std::min(Frame_Factor, kMaxMoveFactor);
    const float tolerance = step * 0.5f + 0.001f;
    PlayerControls c;
    const float dx = static_cast<float>(next.x) - position.x, dz = static_cast<float>(next.z) - position.z;
    c.right = dx > tolerance;
    c.left = dx < -tolerance;
    c.up = dz > tolerance;
    c.down = dz < -tolerance;
    return c;
}

PlayerControls ComputerPlayer::decide()
{
    ArenaView view;
    view.read();
    const Aim aim_before = aim_;
    const Cell goal_before = goal_;
    PlayerControls c = decide(view, Players[static_cast<std::size_t>(player_)].position,
                              Players[static_cast<std::size_t>(1 - player_)].position);
    // The easy player is slow to act on a new plan and now and then walks to
    // a crate without bombing it; escaping a blast is never put off.
    if (level_ != Opponent::Easy || aim_ == Aim::Flee) {
        hesitation_ = 0;
        return c;
    }
    // It only stops on a cell's middle, never between two cells.
    const Vector3& at = Players[static_cast<std::size_t>(player_)].position;
    const bool centred = std::fabs(at.x - std::round(at.x)) < 0.1f && std::fabs(at.z - std::round(at.z)) < 0.1f;
    if (!centred)
        hesitation_ = 0;
    else if (aim_ != aim_before || goal_.x != goal_before.x || goal_.z != goal_before.z)
        hesitation_ = std::uniform_int_distribution<int>(kEasyHesitation / 2, kEasyHesitation)(random_);
    if (hesitation_ > 0) {
        --hesitation_;
        return {};
    }
    if (c.bomb && random_() % 3 == 0)
        c.bomb = false;
    return c;
}

void ComputerPlayer::set_level(Opponent level)
{
    level_ = level;
    // Hard lays the bombs that shut the other player in first.
    trap_value_ = level == Opponent::Hard ? 9 : 4;
}

PlayerControls ComputerPlayer::decide(const ArenaView& view, const Vector3& position, const Vector3& opponent)
{
    ++pass_;
    const Cell start = ArenaView::cell_at(position);
    opponent_cell_ = ArenaView::cell_at(opponent);
    const float t = cell_time();
    const std::size_t p = static_cast<std::size_t>(player_);
    search(view, start, 0, view.live_bombs_of(player_) > 0, kMargin, reach_);
    if (!ArenaView::inside(start))
        return {};

    // A blast is coming here: to the nearest cell that stays safe.
    if (!safe_to_stay(view, start, 0, kMargin)) {
        aim_ = Aim::Flee;
        has_goal_ = false;
        int refuge = nearest_safe(view, reach_, 0, kMargin);
        if (refuge < 0) {
            // No way out with the margin: try it without.
            search(view, start, 0, view.live_bombs_of(player_) > 0, 0, reach_);
            refuge = nearest_safe(view, reach_, 0, 0);
        }
        if (refuge < 0) {
            // Nowhere safe: at least to where the blast comes last.
            float latest = -1;
            for (int i = 0; i < ArenaView::kCells; ++i)
                if (reach_.steps[static_cast<std::size_t>(i)] >= 0 && view.first_blast(ArenaView::cell_of(i)) > latest) {
                    latest = view.first_blast(ArenaView::cell_of(i));
                    refuge = i;
                }
        }
        goal_ = refuge >= 0 ? ArenaView::cell_of(refuge) : start;
        return walk_towards(reach_, start, goal_, position);
    }

    const bool bomb_free = static_cast<float>(view.live_bombs_of(player_)) < Bomb_Limit[p];
    int new_crates = 0;

    // Still worth going on with the goal?
    if (has_goal_) {
        const int gi = ArenaView::index(goal_);
        const int steps = reach_.steps[static_cast<std::size_t>(gi)];
        bool valid = steps >= 0 && safe_to_stay(view, goal_, static_cast<float>(steps) * t, kMargin) &&
                     ++goal_passes_ < kPatience;
        if (valid && aim_ == Aim::Bonus)
            valid = view.bonus(goal_);
        if (valid && (aim_ == Aim::Crate || aim_ == Aim::Hunt)) {
            view.blast_cells(goal_, Blast_Range[p], Pierce[p], blast_, new_crates);
            valid = new_crates > 0 || opponent_in(blast_) || (aim_ == Aim::Hunt && goal_passes_ < kHuntRefresh);
        }
        if (!valid) {
            if (goal_passes_ >= kPatience)
                given_up_[static_cast<std::size_t>(gi)] = pass_ + kGiveUpFor;
            has_goal_ = false;
        }
    }

    // Here already, with a bomb to lay and a way out afterwards: lay it.
    if (bomb_free && !view.bomb_at(start)) {
        view.blast_cells(start, Blast_Range[p], Pierce[p], blast_, new_crates);
        // The margin the goal was chosen with: a bolder one when no cell left
        // the wide margin's way out.
        const float margin = has_goal_ && goal_ == start ? goal_margin_ : kLayMargins[0];
        if ((new_crates > 0 || opponent_in(blast_)) && can_escape_after_bomb(view, start, 0, margin)) {
            has_goal_ = false;
            aim_ = Aim::Crate;
            goal_ = start;
            PlayerControls c;
            c.bomb = true;
            return c;
        }
    }

    if (!has_goal_) {
        goal_passes_ = 0;
        const int bonus = nearest_safe(view, reach_, 0, kMargin, true);
        if (bonus >= 0) {
            aim_ = Aim::Bonus;
            goal_ = ArenaView::cell_of(bonus);
            has_goal_ = true;
        }
    }
    if (!has_goal_) {
        // Cells to lay a bomb from: crates it would break, the other player in
        // its way (duel), weighed against the walk there.
        struct Candidate {
            float cost;
            int cell;
        };
        std::vector<Candidate> candidates;
        std::uniform_real_distribution<float> jitter(0.0f, 0.3f);
        for (int i = 0; i < ArenaView::kCells; ++i) {
            const int steps = reach_.steps[static_cast<std::size_t>(i)];
            if (steps < 0 || given_up_[static_cast<std::size_t>(i)] > pass_)
                continue;
            const Cell c = ArenaView::cell_of(i);
            if (view.bomb_at(c) || !safe_to_stay(view, c, static_cast<float>(steps) * t, kMargin))
                continue;
            view.blast_cells(c, Blast_Range[p], Pierce[p], blast_, new_crates);
            const int value = std::min(new_crates, 3) + (opponent_in(blast_) ? trap_value_ : 0);
            if (value > 0)
                candidates.push_back({static_cast<float>(steps) - 1.5f * static_cast<float>(value) + jitter(random_), i});
        }
        std::sort(candidates.begin(), candidates.end(),
                  [](const Candidate& a, const Candidate& b) { return a.cost < b.cost || (a.cost == b.cost && a.cell < b.cell); });
        // The best candidates with the wide margin; when none leaves a way
        // out (long corridors, a long blast), every candidate with the narrower
        // ones. Trying only the first few left it standing for good.
        for (float margin : kLayMargins) {
            const std::size_t tries = margin == kLayMargins[0] ? std::min<std::size_t>(candidates.size(), 8)
                                                                : candidates.size();
            for (std::size_t k = 0; k < tries && !has_goal_; ++k) {
                const int i = candidates[k].cell;
                const float arrive = static_cast<float>(reach_.steps[static_cast<std::size_t>(i)]) * t;
                if (can_escape_after_bomb(view, ArenaView::cell_of(i), arrive, margin)) {
                    aim_ = Aim::Crate;
                    goal_ = ArenaView::cell_of(i);
                    goal_margin_ = margin;
                    has_goal_ = true;
                }
            }
            if (has_goal_)
                break;
        }
    }
    if (!has_goal_ && Game_Mode == 2) {
        // Nothing to break: close in on the other player.
        int best = -1, best_distance = 0;
        for (int i = 0; i < ArenaView::kCells; ++i) {
            const int steps = reach_.steps[static_cast<std::size_t>(i)];
            const Cell c = ArenaView::cell_of(i);
            if (steps < 0 || !safe_to_stay(view, c, static_cast<float>(steps) * t, kMargin))
                continue;
            const int d = distance(c, opponent_cell_);
            if (d > 0 && (best < 0 || d < best_distance)) {
                best = i;
                best_distance = d;
            }
        }
        if (best >= 0) {
            aim_ = Aim::Hunt;
            goal_ = ArenaView::cell_of(best);
            has_goal_ = true;
        }
    }
    if (!has_goal_) {
        aim_ = Aim::Wait;
        goal_ = start;
    }
    return walk_towards(reach_, start, goal_, position);
}

} // namespace blix
