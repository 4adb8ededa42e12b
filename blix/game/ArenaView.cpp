#include "ArenaView.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "GameRules.h"
#include "Manazer_Objektov_3D.h"
#include "RulesInternal.h"
#include "Scena_3D.h"

namespace blix {

namespace {

constexpr ArenaView::Cell kDirections[4] = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}};

int whole(float v) { return static_cast<int>(std::lround(v)); }

// Follows a blast from `from` along the four directions as the rules spread
// it: up to `range` cells, stopped by walls, and by a crate (`crate_at`)
// `pierce` or more cells out. `visit(cell, k, direction, crate)` sees every
// cell reached, k cells out; the bomb's own cell once per direction (k = 0).
template <class CrateAt, class Visit>
void follow_blast(const ArenaView& view, ArenaView::Cell from, float range, float pierce, CrateAt crate_at, Visit visit)
{
    const int reach = static_cast<int>(std::floor(range));
    for (int d = 0; d < 4; ++d) {
        for (int k = 0; k <= reach; ++k) {
            const ArenaView::Cell c{from.x + kDirections[d].x * k, from.z + kDirections[d].z * k};
            if (view.wall(c))
                break;
            const bool crate = crate_at(c);
            visit(c, k, d, crate);
            if (crate && !(pierce > static_cast<float>(k)))
                break;
        }
    }
}

} // namespace

ArenaView::Cell ArenaView::cell_at(const Vector3& position) { return {whole(position.x), whole(position.z)}; }

void ArenaView::read()
{
    for (int i = 0; i < kCells; ++i) {
        const Cell c = cell_of(i);
        wall_[static_cast<std::size_t>(i)] = rules::Wall_At({static_cast<float>(c.x), 0, static_cast<float>(c.z)});
    }
    crate_.fill(false);
    bonus_.fill(false);
    pierce_bonus_.fill(false);
    static const std::string pierce_event = Fit_Name("BonusD");
    static const std::string crate_event = Fit_Name("None");
    for (const Scene_Instance& o : Main_Scene().objects()) {
        if (o.exists == kFalse)
            continue;
        const Cell c = cell_at(o.position);
        if (!inside(c))
            continue;
        if (o.event == crate_event)
            crate_[static_cast<std::size_t>(index(c))] = true;
        else if (o.event.compare(0, 5, "Bonus") == 0)
            bonus_[static_cast<std::size_t>(index(c))] = true;
        if (o.event == pierce_event)
            pierce_bonus_[static_cast<std::size_t>(index(c))] = true;
    }
    std::vector<PlannedBomb> bombs;
    own_bombs_[0] = own_bombs_[1] = 0;
    for (const Bomb& b : Bombs) {
        if (b.active == kFalse)
            continue;
        const int owner = b.owner == 1.0f ? 1 : 0;
        ++own_bombs_[owner];
        // Each of the two players' passes moves the fuse on by one frame's
        // time, and a bomb blasts in the pass after its fuse passed 100.
        const float left = std::max(0.0f, (101.0f - b.fuse) / 2.0f);
        bombs.push_back({cell_at(b.cell), b.range, Pierce[static_cast<std::size_t>(owner)], left});
    }
    plan_blasts(bombs);
}

void ArenaView::plan_blasts(const std::vector<PlannedBomb>& bombs)
{
    bombs_ = bombs;
    std::stable_sort(bombs_.begin(), bombs_.end(),
                     [](const PlannedBomb& a, const PlannedBomb& b) { return a.time_left < b.time_left; });
    first_.fill(kNever);
    last_.fill(-kNever);
    doomed_.fill(false);
    // Crates broken by earlier blasts, lifted for the later ones.
    std::array<bool, kCells> standing = crate_;
    for (const PlannedBomb& b : bombs_) {
        const auto crate_at = [&standing](Cell c) { return standing[static_cast<std::size_t>(index(c))]; };
        follow_blast(*this, b.cell, b.range, b.pierce, crate_at, [&](Cell c, int, int, bool is_crate) {
            const std::size_t i = static_cast<std::size_t>(index(c));
            first_[i] = std::min(first_[i], b.time_left);
            last_[i] = std::max(last_[i], b.time_left);
            if (is_crate)
                doomed_[i] = true;
        });
        for (int i = 0; i < kCells; ++i)
            if (doomed_[static_cast<std::size_t>(i)])
                standing[static_cast<std::size_t>(i)] = false;
    }
    for (float& l : last_)
        if (l == -kNever)
            l = kNever;
}

bool ArenaView::bomb_at(Cell c) const
{
    return std::any_of(bombs_.begin(), bombs_.end(), [&](const PlannedBomb& b) { return b.cell == c; });
}

void ArenaView::blast_cells(Cell from, float range, float pierce, std::vector<Cell>& cells, int& new_crates) const
{
    cells.clear();
    new_crates = 0;
    const auto crate_at = [this](Cell c) { return crate(c); };
    follow_blast(*this, from, range, pierce, crate_at, [&](Cell c, int k, int direction, bool is_crate) {
        // The bomb's own cell is visited once per direction; count it once.
        if (k > 0 || direction == 0) {
            cells.push_back(c);
            if (is_crate && !doomed(c))
                ++new_crates;
        }
    });
}

bool ArenaView::something_to_win(const std::vector<Cell>& from) const
{
    // A bomb reaches at least the cells next to its own, so a crate next to a
    // cell a player can reach can be broken, and its cell is then reached too.
    std::array<bool, kCells> reached{};
    std::vector<int> queue;
    const auto reach = [&](Cell c) {
        if (wall(c) || reached[static_cast<std::size_t>(index(c))])
            return false;
        reached[static_cast<std::size_t>(index(c))] = true;
        queue.push_back(index(c));
        return crate(c) || bonus(c);
    };
    for (const Cell& c : from)
        if (reach(c))
            return true;
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const Cell c = cell_of(queue[head]);
        for (const Cell& d : kDirections)
            if (reach({c.x + d.x, c.z + d.z}))
                return true;
    }
    return false;
}

void ArenaView::set_from_rows(const std::vector<const char*>& rows)
{
    wall_.fill(false);
    crate_.fill(false);
    bonus_.fill(false);
    pierce_bonus_.fill(false);
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t col = 0; rows[r][col]; ++col) {
            const Cell c{static_cast<int>(col) - 7, 5 - static_cast<int>(r)};
            if (!inside(c))
                continue;
            const std::size_t i = static_cast<std::size_t>(index(c));
            wall_[i] = rows[r][col] == '#';
            crate_[i] = rows[r][col] == 'c';
            bonus_[i] = rows[r][col] == 'b';
        }
    own_bombs_[0] = own_bombs_[1] = 0;
    plan_blasts({});
}

} // namespace blix
