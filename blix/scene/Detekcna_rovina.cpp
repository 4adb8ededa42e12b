#include "Detekcna_rovina.h"

#include "FileX_Load.h"
#include "Help.h"

#include <algorithm>
#include <cmath>

namespace blix {

namespace {

// A triangle's floor height under p. A triangle seen edge-on from above has
// no height to give and never counts (the same-side test alone would take
// every point for inside it).
bool over_triangle(const Vector3& p, const Vector3& a, const Vector3& b, const Vector3& c, float& height)
{
    const float area = (b.x - a.x) * (c.z - a.z) - (c.x - a.x) * (b.z - a.z);
    if (area == 0.0f || !std::isfinite(area)) {
        height = 0.0f;
        return false;
    }
    return Triangle_Height(p, a, b, c, height);
}

bool in_closed_square(const Vector3& v, float x, float z, float s)
{
    return x <= v.x && v.x <= x + s && z <= v.z && v.z <= z + s;
}

} // namespace

void Detekcna_rovina::Pridaj_udaj(const Vector3& udaj) { vertices_.push_back(udaj); }

Vector3 Detekcna_rovina::data_VertexA(float udaj) const
{
    const float index = std::nearbyint(udaj);
    if (!(index >= 0.0f) || index >= float(vertices_.size()))
        return {};
    return vertices_[std::size_t(index)];
}

float Detekcna_rovina::grid(int ix, int iz) const
{
    if (ix < 0 || iz < 0 || ix >= kGridSide || iz >= kGridSide)
        return 0.0f;
    return grid_[std::size_t(ix)][std::size_t(iz)];
}

void Detekcna_rovina::clear_grid()
{
    for (auto& column : grid_)
        column.fill(0.0f);
    cells_.assign(1, Cell{});
    column_count_ = row_count_ = 0;
    column_edges_.clear();
    row_edges_.clear();
}

bool Detekcna_rovina::Vybuduj_mriezku(float teren_quadTREE)
{
    clear_grid();
    quad_tree_ = teren_quadTREE;

    min_ = {1000000000.0f, 1000000000.0f, 1000000000.0f};
    max_ = {-1000000000.0f, -1000000000.0f, -1000000000.0f};
    for (const Vector3& v : vertices_) {
        min_ = {std::min(min_.x, v.x), std::min(min_.y, v.y), std::min(min_.z, v.z)};
        max_ = {std::max(max_.x, v.x), std::max(max_.y, v.y), std::max(max_.z, v.z)};
    }
    const float sx = max_.x - min_.x, sy = max_.y - min_.y, sz = max_.z - min_.z;
    if (sx >= sy && sx >= sz)
        extent_ = sx;
    else
        extent_ = sz <= sy ? sy : sz;
    cell_size_ = extent_ / teren_quadTREE;
    const float s = cell_size_;

    // The squares the build will step through; a count past the table is
    // refused before anything is written. The steps are the same float sums
    // the build makes, so the last square is the build's last square.
    const auto step_edges = [s](float from, float to, std::vector<float>& edges) {
        for (float e = from; e <= to; e = e + s) {
            if (edges.size() == kGridSide)
                return false;
            edges.push_back(e);
        }
        return true;
    };
    if (!step_edges(min_.x, max_.x, column_edges_) || !step_edges(min_.z, max_.z, row_edges_)) {
        clear_grid();
        return false;
    }

    // Each triangle's shadow box, so squares far from it skip the tests that
    // cannot succeed there. The slack keeps the edge cases with the exact tests.
    const std::size_t triangles = vertices_.size() / 3;
    struct Box { float x0, x1, z0, z1; };
    std::vector<Box> boxes(triangles);
    const float slack = std::fabs(s) * 1.0e-3f;
    for (std::size_t t = 0; t < triangles; ++t) {
        const Vector3 &a = vertices_[3 * t], &b = vertices_[3 * t + 1], &c = vertices_[3 * t + 2];
        boxes[t] = {std::min({a.x, b.x, c.x}) - slack, std::max({a.x, b.x, c.x}) + slack,
                    std::min({a.z, b.z, c.z}) - slack, std::max({a.z, b.z, c.z}) + slack};
    }

    for (std::size_t ix = 0; ix < column_edges_.size(); ++ix) {
        const float x = column_edges_[ix];
        for (std::size_t iz = 0; iz < row_edges_.size(); ++iz) {
            const float z = row_edges_[iz];
            Cell cell;
            const Vector3 samples[9] = {{x, 0, z},
                                        {x + s, 0, z},
                                        {x, 0, z + s},
                                        {x + s, 0, z + s},
                                        {x + s / 2, 0, z + s / 2},
                                        {x + s / 4, 0, z + s / 4},
                                        {x + 3 * s / 4, 0, z + s / 4},
                                        {x + s / 4, 0, z + 3 * s / 4},
                                        {x + 3 * s / 4, 0, z + 3 * s / 4}};
            for (std::size_t t = 0; t < triangles; ++t) {
                const Box& box = boxes[t];
                if (box.x1 < x || box.x0 > x + s || box.z1 < z || box.z0 > z + s)
                    continue;
                const Vector3 &a = vertices_[3 * t], &b = vertices_[3 * t + 1], &c = vertices_[3 * t + 2];
                bool touches = in_closed_square(a, x, z, s) || in_closed_square(b, x, z, s) || in_closed_square(c, x, z, s);
                float height = 0;
                for (int i = 0; i < 9 && !touches; ++i)
                    touches = over_triangle(samples[i], a, b, c, height);
                if (touches) {
                    for (std::size_t k = 0; k < 3; ++k)
                        cell.vertex_numbers.push_back(float(3 * t + k));
                    cell.count += 3;
                }
            }
            if (cell.count > 0) {
                cell.min_x = x;
                cell.max_x = x + s;
                cell.min_z = z;
                cell.max_z = z + s;
                grid_[ix][iz] = float(cells_.size());
                cells_.push_back(std::move(cell));
            }
            row_count_ = std::max(row_count_, float(iz + 1));
        }
        column_count_ = float(ix + 1);
    }
    return true;
}

bool Detekcna_rovina::contains(const Cell& cell, const Vector3& p) const
{
    return cell.min_x < p.x && p.x < cell.max_x && cell.min_z < p.z && p.z < cell.max_z;
}

bool Detekcna_rovina::query_cell(const Cell& cell, const Vector3& p)
{
    for (std::size_t k = 0; k + 2 < cell.vertex_numbers.size(); k += 3) {
        const Vector3& a = vertices_[std::size_t(cell.vertex_numbers[k])];
        const Vector3& b = vertices_[std::size_t(cell.vertex_numbers[k + 1])];
        const Vector3& c = vertices_[std::size_t(cell.vertex_numbers[k + 2])];
        float height = 0;
        if (over_triangle(p, a, b, c, height)) {
            pozicia_y_ = height;
            return true;
        }
    }
    pozicia_y_ = 0.0f;
    return false;
}

bool Detekcna_rovina::Over_Bod_v_Det_rov_scan(const Vector3& Over_bod)
{
    // Inclusive bounds, as the grid was always scanned: the extra column and
    // row hold no cells.
    const int columns = int(column_count_), rows = int(row_count_);
    for (int ix = 0; ix <= columns && ix < kGridSide; ++ix)
        for (int iz = 0; iz <= rows && iz < kGridSide; ++iz) {
            const float number = grid_[std::size_t(ix)][std::size_t(iz)];
            if (number == 0.0f)
                continue;
            const Cell& cell = cells_[std::size_t(number)];
            if (contains(cell, Over_bod))
                return query_cell(cell, Over_bod);
        }
    return false;
}

bool Detekcna_rovina::Over_Bod_v_Det_rov(const Vector3& Over_bod)
{
    if (column_edges_.empty() || row_edges_.empty())
        return false;
    // The last column and row starting at or before the point; the squares
    // tile the ground without gaps or overlaps (each square's far edge is the
    // next one's near edge), so this is the only square that can hold it.
    const auto column = std::upper_bound(column_edges_.begin(), column_edges_.end(), Over_bod.x);
    const auto row = std::upper_bound(row_edges_.begin(), row_edges_.end(), Over_bod.z);
    if (column == column_edges_.begin() || row == row_edges_.begin())
        return false;
    const std::size_t ix = std::size_t(column - column_edges_.begin()) - 1;
    const std::size_t iz = std::size_t(row - row_edges_.begin()) - 1;
    const float number = grid_[ix][iz];
    if (number == 0.0f)
        return false;
    const Cell& cell = cells_[std::size_t(number)];
    if (!contains(cell, Over_bod))
        return false;
    return query_cell(cell, Over_bod);
}

bool Vytvor_detekcnu_rovinu(FileX_Load& loader, const std::string& Meno_hladaneho, Detekcna_rovina& Detekcna,
                            float teren_quadTREE)
{
    const float id = loader.Hladaj_ID_Modelu(Meno_hladaneho);
    if (!loader.Vytvor_zoznam_trojuholnikov(id))
        return false;
    loader.Prenes_udaje(id, [&](float x, float y, float z) { Detekcna.Pridaj_udaj({x, y, z}); });
    return Detekcna.Vybuduj_mriezku(teren_quadTREE) && Detekcna.data_PocetVertexov() >= 3;
}

} // namespace blix
