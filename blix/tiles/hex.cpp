/*
 * Vytvor_pole lays out a grid of hex cells, stored as [row][column]. It marks each cell walkable
 * from the collision library's box test and its column, adds a tile object for every walkable
 * cell, and stores six neighbours per cell. Pathfinding turns a tile number into a target cell and
 * tries the kRoutes in order through search. search fills first_ and second_ and their last
 * indices, and the first route whose steps are all walkable is drawn. After Spusti_pohyb, each
 * Pokracuj_v_pohybe call moves the walker one recorded step. When the walk stops, the walker's
 * cell becomes current_, where the next search starts.
 */
#include "hex.h"

#include "Help.h"
#include "QuarvikLibrary.h"

#include <cmath>

namespace blix {

namespace {

// Neighbour offsets (column, row) in direction order 45, 90, 135, 225, 270, 315.
constexpr int kEvenRow[6][2] = {{0, 1}, {0, 2}, {-1, 1}, {-1, -1}, {0, -2}, {0, -1}};
// Odd rows sit half a cell right, so their diagonal offsets differ from even rows. From even (3,
// 4), direction 45 is (3, 5); from odd (3, 5), it is (4, 6). Straight 90 and 270 are two rows away
// in the same column.
constexpr int kOddRow[6][2] = {{1, 1}, {0, 2}, {0, 1}, {0, -1}, {0, -2}, {1, -1}};

// Direction numbers of the six routes: first leg, then the two turns.
constexpr int kRoutes[6][3] = {{4, 5, 3}, {5, 0, 4}, {1, 0, 2}, {0, 5, 1}, {2, 1, 3}, {3, 2, 4}};

// A whole non-negative number from a float, or -1.
long whole(float value, long limit)
{
    // The negated test also rejects NaN. For example, 2.6 with limit 3 rounds to 3 and gives -1.
    const float r = std::nearbyint(value);
    if (!(r >= 0.0f) || r >= float(limit))
        return -1;
    return long(r);
}

bool at(const Hex_Cell& c, const Hex_Cell& target)
{
    // Exact float equality works because every centre comes from Stred_policka; y is ignored.
    return c.position.x == target.position.x && c.position.z == target.position.z;
}

} // namespace

hex::hex(Manazer_Objektov_3D& library) : library_(library) {}

Vector3 hex::Stred_policka(const Vector3& origin, float krok, int column, int row)
{
    // For krok 2 at origin x 0: (1, 1) is at x 4.5, z 1 and (1, 2) at x 3, z 2. Two rows make one
    // krok of depth.
    float x = origin.x + 1.5f * krok * float(column);
    if (row % 2 == 1)
        x = x + 0.75f * krok;
    return {x, origin.y, origin.z + krok / 2.0f * float(row)};
}

const Hex_Cell* hex::cell(float column, float row) const
{
    if (cells_.empty())
        return nullptr;
    const long r = whole(row, long(cells_.size()));
    // Every row is built with the same width, so the first row's size is the column count.
    const long c = whole(column, long(cells_.front().size()));
    if (r < 0 || c < 0)
        return nullptr;
    return &cells_[std::size_t(r)][std::size_t(c)];
}

void hex::Vytvor_pole(const Vector3& Startovna_pozicia, float PPX, float& PPZ, Vector3& start, float krok,
                      float krokscale, float /*Objeky*/)
{
    // Everything is cleared first, so a rejected size leaves an empty field with no start cell
    // (-1, -1).
    tiles_scene_.Resetuj_Scenu();
    cells_.clear();
    tiles_.clear();
    first_.clear();
    second_.clear();
    first_last_ = second_last_ = 0;
    current_ = walker_cell_ = {-1, -1};
    may_go_ = kFalse;

    start.x = start.x - 1.5f * krok;
    // With PPZ 5 there are 8 rows. PPX 6 makes max_col_ 5, so only columns 1 to 4 can be walkable.
    PPZ = 2.0f * PPZ - 2.0f;
    max_col_ = PPX - 1.0f;
    max_row_ = PPZ - 1.0f;
    // A field needs at least one cell; a size that is no whole count, or that
    // could not be held, gives no field.
    const float columns = std::nearbyint(PPX), rows = std::nearbyint(PPZ);
    // The negated form also rejects NaN sizes.
    if (!(columns >= 1.0f && rows >= 1.0f && columns * rows <= 4.0e6f))
        return;

    const int column_count = int(columns), row_count = int(rows);
    cells_.assign(std::size_t(row_count), std::vector<Hex_Cell>(std::size_t(column_count)));
    QuarvikLibrary& boxes = quarvik();
    for (int r = 0; r < row_count; ++r)
        for (int c = 0; c < column_count; ++c) {
            Hex_Cell& cell = cells_[std::size_t(r)][std::size_t(c)];
            cell.column = float(c);
            cell.row = float(r);
            cell.parity = r % 2 == 0 ? "nepar" : "par";
            cell.position = Stred_policka(start, krok, c, r);
            const QuarvikVector point{cell.position.x, cell.position.y, cell.position.z};
            const float radius = 1.0f;
            // A missing detection function counts as no box.
            const bool blocked = boxes.DatabazaBBoxuDetekcia && boxes.DatabazaBBoxuDetekcia(&point, &radius) != 0;
            cell.walkable = to_truth(!blocked && 0.0f < float(c) && float(c) < max_col_);
            if (cell.walkable == kTrue) {
                std::string model = "policko";
                // The tile id is the tile's index in tiles_, which is the number Pathfinding
                // takes.
                tiles_scene_.Pridaj_objekt(model, "policko", float(tiles_.size()), cell.position, 0, 0, 0, krokscale,
                                           library_);
                tiles_.push_back({float(c), float(r)});
            }
            const auto& offsets = r % 2 == 0 ? kEvenRow : kOddRow;
            for (int d = 0; d < 6; ++d) {
                const int nc = c + offsets[d][0], nr = r + offsets[d][1];
                const bool inside = nc >= 0 && nc < column_count && nr >= 0 && nr < row_count;
                cell.neighbours[std::size_t(d)] = inside ? std::array<float, 2>{float(nc), float(nr)}
                                                         : std::array<float, 2>{-1, -1};
            }
        }

    // The first exact centre match wins. With none, current_ stays (-1, -1), cell returns null for
    // it, and search finds nothing.
    for (const auto& row : cells_)
        for (const Hex_Cell& c : row)
            if (c.position.x == Startovna_pozicia.x && c.position.z == Startovna_pozicia.z) {
                current_ = {c.column, c.row};
                walker_cell_ = current_;
                walker_ = c.position;
                return;
            }
}

const Hex_Cell* hex::step(const Hex_Cell& from, int direction) const
{
    const auto& n = from.neighbours[std::size_t(direction)];
    // At the edge the cursor stays put, so a leg running into the edge repeats its last cell
    // rather than ending.
    if (n[0] == -1.0f || n[1] == -1.0f)
        return &from;  // the field's edge: the same cell again
    return cell(n[0], n[1]);
}

void hex::record(std::vector<Path_Step>& leg, std::size_t i, const Hex_Cell& c, float heading)
{
    leg[i] = Path_Step{c.position, heading, c.walkable, c.column, c.row};
}

bool hex::search(int first_direction, int turn1, int turn2, const Hex_Cell& target)
{
    // For each k the first leg has k + 1 recorded cells. From that cell each turn is tried for up
    // to range - k cells, the second turn overwriting second_ from index 0. A target on the start
    // cell returns with both last indices 0, which has_path reads as no path.
    const std::size_t range = std::size_t(move_range_);
    const Hex_Cell* cursor = cell(current_[0], current_[1]);
    for (std::size_t k = 0; k < range && cursor; ++k) {
        record(first_, k, *cursor, kDirections[std::size_t(first_direction)]);
        first_last_ = float(k);
        if (at(*cursor, target))
            return true;
        for (const int turn : {turn1, turn2}) {
            const Hex_Cell* cursor2 = cursor;
            for (std::size_t i = 0; i < range - k && cursor2; ++i) {
                record(second_, i, *cursor2, kDirections[std::size_t(turn)]);
                second_last_ = float(i);
                if (at(*cursor2, target))
                    return true;
                cursor2 = step(*cursor2, turn);
            }
        }
        cursor = step(*cursor, first_direction);
        // -1 means no second leg, for a target met later on the first leg alone.
        second_last_ = -1;
    }
    // Both -1 mark this route as failed; a range of 0 ends here at once.
    first_last_ = second_last_ = -1;
    return false;
}

bool hex::path_valid() const
{
    if (!has_path())
        return false;
    // The bounds are inclusive last indices; -1 skips the leg.
    for (long i = 0; i <= long(first_last_); ++i)
        if (first_[std::size_t(i)].walkable == kFalse)
            return false;
    for (long i = 0; i <= long(second_last_); ++i)
        if (second_[std::size_t(i)].walkable == kFalse)
            return false;
    return true;
}

void hex::Pathfinding(float RozsahPohybu, float ID_policka)
{
    const long tile = whole(ID_policka, long(tiles_.size()));
    if (cells_.empty() || tile < 0)
        return;
    const Hex_Cell* target = cell(tiles_[std::size_t(tile)][0], tiles_[std::size_t(tile)][1]);
    if (!target)
        return;
    // The range is rounded, with negative or NaN becoming 0, and capped at kMaxRange. Both legs
    // are sized to it, and search's indices stay below it.
    float range = std::nearbyint(RozsahPohybu);
    if (!(range >= 0.0f))
        range = 0.0f;
    move_range_ = std::min(range, kMaxRange);
    first_.assign(std::size_t(move_range_), Path_Step{});
    second_.assign(std::size_t(move_range_), Path_Step{});
    first_last_ = second_last_ = 0;
    // A route that reaches the target over a blocked cell is dropped and the next is tried.
    for (const auto& route : kRoutes)
        if (search(route[0], route[1], route[2], *target) && path_valid()) {
            Nakresli_cestu();
            return;
        }
    // Both 0 is the no-path mark has_path tests.
    first_last_ = second_last_ = 0;
}

void hex::Nakresli_cestu() const
{
    if (!has_path())
        return;
    for (const auto* leg : {&first_, &second_}) {
        const long last = long(leg == &first_ ? first_last_ : second_last_);
        // A line is drawn from step i to step i + 1 and stops at the first blocked step; a leg
        // with last index 0 or -1 draws nothing.
        for (long i = 0; i < last; ++i) {
            const Path_Step& a = (*leg)[std::size_t(i)];
            const Path_Step& b = (*leg)[std::size_t(i + 1)];
            if (a.walkable == kFalse || b.walkable == kFalse)
                break;
            Draw_Line({a.position.x, a.position.y + 0.2f, a.position.z}, {b.position.x, b.position.y + 0.2f, b.position.z},
                      0, 0, 1);
        }
    }
}

void hex::Spusti_pohyb()
{
    first_walk_ = second_walk_ = 0;
    may_go_ = kTrue;
}

Vector3 hex::Pokracuj_v_pohybe()
{
    if (may_go_ == kFalse || !has_path())
        return walker_;
    const Path_Step* entry = nullptr;
    float* walk = nullptr;
    // The second leg's step 0 is the first leg's last cell, so that call keeps the position and
    // only turns to the new heading.
    if (first_walk_ <= first_last_) {
        entry = &first_[std::size_t(first_walk_)];
        walk = &first_walk_;
    } else if (second_walk_ <= second_last_) {
        entry = &second_[std::size_t(second_walk_)];
        walk = &second_walk_;
    }
    if (entry && entry->walkable != kFalse) {
        walker_ = entry->position;
        heading_ = entry->heading;
        walker_cell_ = {entry->column, entry->row};
        *walk += 1;
        return walker_;
    }
    // Reached when both legs are walked or a step is blocked; the next path then starts from where
    // the walker stands.
    current_ = walker_cell_;
    may_go_ = kFalse;
    return walker_;
}

} // namespace blix
