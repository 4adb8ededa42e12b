// hex: a field of hexagonal cells laid over a level for tile-based movement.
// Each cell is walkable unless the collision library's box database holds a
// box at its centre (the first and last columns never are); every walkable
// cell shows a tile object ("policko") in the field's own scene. A path of at
// most a given number of steps to a chosen tile is found by trying six
// two-leg routes along the hex directions, drawn as blue lines and walked one
// step per call.
//
// Rows alternate: even rows ("nepar") start at the field's origin, odd rows
// ("par") are pushed half a cell to the right; two rows make one cell of
// depth. Headings are degrees about the vertical axis from +x towards +z
// (90 is +z).
//
// Misuse is ignored, never read outside a table: a path asked for before any
// field, or to a tile number outside the tile list, leaves everything as it was.
#pragma once

#include "Globals.h"
#include "Manazer_Objektov_3D.h"
#include "Scena_3D.h"

#include <array>
#include <string>
#include <vector>

namespace blix {

struct Hex_Cell {
    float column = 0, row = 0;
    Vector3 position{};
    std::string parity;           // "nepar" on even rows, "par" on odd rows
    Truth walkable = kFalse;
    // (column, row) of the neighbours at 45, 90, 135, 225, 270 and 315
    // degrees; (-1, -1) where the field ends.
    std::array<std::array<float, 2>, 6> neighbours{};
};

struct Path_Step {
    Vector3 position{};
    float heading = 0;  // degrees
    Truth walkable = kFalse;
    float column = 0, row = 0;
};

class hex {
public:
    // The six directions in neighbour order.
    static constexpr std::array<float, 6> kDirections{45, 90, 135, 225, 270, 315};
    // Longest path the search sizes its legs for.
    static constexpr float kMaxRange = 10000;

    // `library` holds the tile model "policko"; it must outlive the field.
    explicit hex(Manazer_Objektov_3D& library);

    // Builds the field: PPX columns and 2 * PPZ - 2 rows of cells of size
    // `krok`, the tiles scaled by `krokscale`. The caller's `start` is moved
    // left by 1.5 cells and `PPZ` becomes the row count, as the field uses
    // them. The walk starts on the cell whose centre has exactly the x and z
    // of `Startovna_pozicia` (no cell: no path can be found).
    void Vytvor_pole(const Vector3& Startovna_pozicia, float PPX, float& PPZ, Vector3& start, float krok, float krokscale,
                     float Objeky);
    // Finds a path of at most `RozsahPohybu` steps to tile `ID_policka` and
    // draws it. The legs' last indices are both 0 when no route works.
    void Pathfinding(float RozsahPohybu, float ID_policka);
    // Draws the current path (blue lines 0.2 above the cells); nothing when
    // there is none.
    void Nakresli_cestu() const;
    void Spusti_pohyb();
    Vector3 Pokracuj_v_pohybe();
    float Zisti_uhol() const { return heading_; }
    Truth Mozem_ist() const { return may_go_; }
    void Chod(Truth go) { may_go_ = go; }

    // The centre of cell (column, row) for a field whose origin (already
    // moved left by 1.5 cells) is `origin`: the one formula the field uses.
    static Vector3 Stred_policka(const Vector3& origin, float krok, int column, int row);

    // --- state ---
    float max_col() const { return max_col_; }
    float max_row() const { return max_row_; }
    // The cell at (column, row); null outside the field.
    const Hex_Cell* cell(float column, float row) const;
    const std::vector<std::array<float, 2>>& tiles() const { return tiles_; }
    std::array<float, 2> current_cell() const { return current_; }
    std::array<float, 2> walker_cell() const { return walker_cell_; }
    const Vector3& walker_position() const { return walker_; }
    const std::vector<Path_Step>& first_leg() const { return first_; }
    const std::vector<Path_Step>& second_leg() const { return second_; }
    float first_last() const { return first_last_; }
    float second_last() const { return second_last_; }
    // The tile objects, one per walkable cell in tile order.
    Scena_3D& tile_scene() { return tiles_scene_; }

private:
    // Both legs' last indices are 0 when no route was found.
    bool has_path() const { return first_last_ != 0.0f || second_last_ != 0.0f; }
    bool search(int first_direction, int turn1, int turn2, const Hex_Cell& target);
    bool path_valid() const;
    const Hex_Cell* step(const Hex_Cell& from, int direction) const;
    static void record(std::vector<Path_Step>& leg, std::size_t i, const Hex_Cell& c, float heading);

    Manazer_Objektov_3D& library_;
    Scena_3D tiles_scene_;
    std::vector<std::vector<Hex_Cell>> cells_;  // [row][column]
    float max_col_ = 0, max_row_ = 0;
    std::vector<std::array<float, 2>> tiles_;
    float move_range_ = 0;
    std::array<float, 2> current_{-1, -1};
    std::vector<Path_Step> first_, second_;
    float first_last_ = 0, second_last_ = 0;
    float first_walk_ = 0, second_walk_ = 0;
    Truth may_go_ = kFalse;
    Vector3 walker_{};
    float heading_ = 0;
    std::array<float, 2> walker_cell_{-1, -1};
};

} // namespace blix
