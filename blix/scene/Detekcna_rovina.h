// Detekcna_rovina: the walkable floor of a level as a height field. The
// triangles of one floor mesh are spread over a uniform grid of square cells on
// the ground plane (x-z); a query finds the cell under a point, then the first
// of the cell's triangles under it, and the floor height there.
//
// The grid is a fixed 101 x 101 table. A build whose cell count would not fit
// is refused: it answers false and leaves the plane without cells, so every
// query then answers false.
//
// Triangles whose shadow on the ground plane has no area (vertical walls) are
// never "under" a point: they have no floor height to give.
#pragma once

#include "Math.h"

#include <array>
#include <string>
#include <vector>

namespace blix {

class FileX_Load;

class Detekcna_rovina {
public:
    static constexpr int kGridSide = 101;

    struct Cell {
        std::vector<float> vertex_numbers;  // three per touching triangle
        float count = 0;
        float min_x = 0, max_x = 0, min_z = 0, max_z = 0;
    };

    // Appends one vertex of the floor's triangle list (three per triangle).
    void Pridaj_udaj(const Vector3& udaj);
    // Vertex `udaj` (rounded to nearest); the zero vector outside the list.
    Vector3 data_VertexA(float udaj) const;
    float data_PocetVertexov() const { return float(vertices_.size()); }

    // Spreads the vertices added so far over the grid with `teren_quadTREE`
    // cells per side of the floor's largest extent. False, with no cells, when
    // the cells would not fit the 101 x 101 table.
    bool Vybuduj_mriezku(float teren_quadTREE);

    // True when the point lies over a floor triangle (seen from above); the
    // height is then in Pozicia_Y. A point outside every cell, or exactly on a
    // cell border, answers false and leaves Pozicia_Y alone; a point inside a
    // cell but over none of its triangles answers false with Pozicia_Y 0.
    // The cell is found from the point's coordinates.
    bool Over_Bod_v_Det_rov(const Vector3& Over_bod);
    // The same answer found by scanning the grid entries in order; kept to
    // check and time the direct look-up against.
    bool Over_Bod_v_Det_rov_scan(const Vector3& Over_bod);

    float Pozicia_Y() const { return pozicia_y_; }
    void Zapis_Pozicia_Y(float udaj) { pozicia_y_ = udaj; }

    // --- the built grid, for tests and tools ---
    float teren_quadTREE() const { return quad_tree_; }
    float cell_size() const { return cell_size_; }
    float column_count() const { return column_count_; }
    float row_count() const { return row_count_; }
    // Cell number of grid square (ix, iz); 0 for an empty or outside square.
    float grid(int ix, int iz) const;
    // Cells by number; entry 0 is never used.
    const std::vector<Cell>& cells() const { return cells_; }
    Vector3 bounds_min() const { return min_; }
    Vector3 bounds_max() const { return max_; }
    float extent() const { return extent_; }

private:
    void clear_grid();
    bool query_cell(const Cell& cell, const Vector3& p);
    bool contains(const Cell& cell, const Vector3& p) const;

    std::vector<Vector3> vertices_;
    float pozicia_y_ = 0;
    Vector3 min_{}, max_{};
    float extent_ = 0;
    float quad_tree_ = 0;
    float cell_size_ = 0;
    std::array<std::array<float, kGridSide>, kGridSide> grid_{};
    std::vector<Cell> cells_;
    float column_count_ = 0, row_count_ = 0;
    // Left edge of each column and near edge of each row as the build stepped
    // them, for the direct look-up.
    std::vector<float> column_edges_, row_edges_;
};

// Builds `Detekcna` from the mesh named `Meno_hladaneho` of `loader` (the last
// mesh of that name; the first mesh when none has it): the loader makes the
// mesh's triangle list and hands it over vertex by vertex, then the grid is
// built with `teren_quadTREE` cells per side. False when the mesh has no
// triangles to give or the grid was refused.
bool Vytvor_detekcnu_rovinu(FileX_Load& loader, const std::string& Meno_hladaneho, Detekcna_rovina& Detekcna,
                            float teren_quadTREE);

} // namespace blix
