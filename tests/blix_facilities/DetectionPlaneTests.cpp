// The detection plane: building from a named mesh of an X file, the grid and
// the query's edge cases, the refused oversized grid, and the direct look-up
// against the scan on an uneven floor.
#include "EngineFixture.h"

#include "Detekcna_rovina.h"
#include "FileX_Load.h"

#include <random>

using namespace blix;
using namespace engine_tests;

namespace {

void add_triangle(Detekcna_rovina& plane, Vector3 a, Vector3 b, Vector3 c)
{
    plane.Pridaj_udaj(a);
    plane.Pridaj_udaj(b);
    plane.Pridaj_udaj(c);
}

struct Probe {
    const char* what;
    Vector3 point;
    bool over;
    float height;  // expected Pozicia_Y afterwards
};

void expect_probes(Detekcna_rovina& plane, const std::vector<Probe>& probes)
{
    for (const Probe& p : probes) {
        plane.Zapis_Pozicia_Y(-99);
        EXPECT_EQ(plane.Over_Bod_v_Det_rov(p.point), p.over) << p.what;
        EXPECT_FLOAT_EQ(plane.Pozicia_Y(), p.height) << p.what;
        plane.Zapis_Pozicia_Y(-99);
        EXPECT_EQ(plane.Over_Bod_v_Det_rov_scan(p.point), p.over) << p.what << " (scan)";
        EXPECT_FLOAT_EQ(plane.Pozicia_Y(), p.height) << p.what << " (scan)";
    }
}

TEST(DetectionPlane, OneFlatTriangleAtHeightTwo)
{
    // Extent 4, two cells per side: squares 2 wide, columns and rows at 0, 2, 4.
    Detekcna_rovina plane;
    add_triangle(plane, {0, 2, 0}, {4, 2, 0}, {0, 2, 4});
    ASSERT_TRUE(plane.Vybuduj_mriezku(2));
    EXPECT_FLOAT_EQ(plane.cell_size(), 2.0f);
    EXPECT_FLOAT_EQ(plane.column_count(), 3.0f);
    EXPECT_FLOAT_EQ(plane.row_count(), 3.0f);
    // Squares touched by a vertex or a sample point get cells in column order;
    // the square beyond the hypotenuse and the far corner stay empty.
    EXPECT_EQ(plane.cells().size(), 7u);
    EXPECT_FLOAT_EQ(plane.grid(1, 1), 5.0f);   // touched only by its corner sample (2, 2) on the edge
    EXPECT_FLOAT_EQ(plane.grid(1, 2), 0.0f);
    EXPECT_FLOAT_EQ(plane.grid(2, 2), 0.0f);

    expect_probes(plane, {
        {"inside", {1, 7, 1}, true, 2},
        {"inside, far from the first cell", {0.5f, -3, 3.1f}, true, 2},
        {"on the hypotenuse inside a cell", {1.5f, 0, 2.5f}, true, 2},
        {"in a touched square but off the triangle", {3, 0, 3}, false, 0},
        {"in an empty square", {5, 0, 5}, false, -99},
        {"on the border of two squares", {2, 0, 1}, false, -99},
        {"on the border of two rows", {1, 0, 2}, false, -99},
        {"outside the floor", {-1, 0, 1}, false, -99},
    });
}

TEST(DetectionPlane, HeightsAreRoundedAndOverlapsTakeTheFirstListed)
{
    Detekcna_rovina slope;
    add_triangle(slope, {0, 0, 0}, {6, 0, 0}, {0, 2, 6});  // y = z / 3
    ASSERT_TRUE(slope.Vybuduj_mriezku(1));
    expect_probes(slope, {{"a third", {1, 0, 1}, true, 0.3333f}, {"two thirds", {1, 0, 2}, true, 0.6667f}});

    for (const bool low_first : {true, false}) {
        Detekcna_rovina plane;
        const float first = low_first ? 1.0f : 3.0f, second = low_first ? 3.0f : 1.0f;
        add_triangle(plane, {0, first, 0}, {8, first, 0}, {0, first, 8});
        add_triangle(plane, {0, second, 0}, {8, second, 0}, {0, second, 8});
        ASSERT_TRUE(plane.Vybuduj_mriezku(1));
        expect_probes(plane, {{"overlap", {1, 0, 1}, true, first}});
    }
}

TEST(DetectionPlane, AWallSeenEdgeOnGivesNoFloor)
{
    // A vertical triangle listed before the floor in the same cell: the floor's
    // height is found, never the wall's.
    Detekcna_rovina plane;
    add_triangle(plane, {0, 0, 2}, {4, 0, 2}, {4, 5, 2});
    add_triangle(plane, {0, 1, 0}, {4, 1, 0}, {0, 1, 4});
    add_triangle(plane, {4, 1, 0}, {4, 1, 4}, {0, 1, 4});
    ASSERT_TRUE(plane.Vybuduj_mriezku(1));
    expect_probes(plane, {{"over the floor", {3, 0, 1}, true, 1}, {"by the wall", {1, 0, 2.5f}, true, 1}});

    Detekcna_rovina wall_only;
    add_triangle(wall_only, {0, 0, 2}, {4, 0, 2}, {4, 5, 2});
    ASSERT_TRUE(wall_only.Vybuduj_mriezku(1));
    expect_probes(wall_only, {{"in the wall's square", {1, 0, 2.5f}, false, 0}});
}

TEST(DetectionPlane, AGridThatWouldNotFitTheTableIsRefused)
{
    struct Case {
        float cells;
        bool fits;
    };
    // n cells per side make n + 1 columns, or n + 2 when the float steps fall
    // short of the far edge: 99 always fits the 101 entries, 101 never does.
    for (const Case c : std::vector<Case>{{99, true}, {101, false}, {500, false}, {0, true}, {-3, false}}) {
        Detekcna_rovina plane;
        add_triangle(plane, {0, 0, 0}, {10, 0, 0}, {0, 0, 10});
        EXPECT_EQ(plane.Vybuduj_mriezku(c.cells), c.fits) << c.cells;
        if (!c.fits) {
            EXPECT_EQ(plane.cells().size(), 1u) << c.cells;
            EXPECT_FLOAT_EQ(plane.column_count(), 0.0f);
            EXPECT_FALSE(plane.Over_Bod_v_Det_rov({1, 0, 1})) << c.cells;
            EXPECT_FALSE(plane.Over_Bod_v_Det_rov_scan({1, 0, 1})) << c.cells;
        }
    }
    // A floor without any extent cannot be divided at all.
    Detekcna_rovina point;
    add_triangle(point, {1, 1, 1}, {1, 1, 1}, {1, 1, 1});
    EXPECT_FALSE(point.Vybuduj_mriezku(4));
    // Nothing added: nothing to find, and no fault.
    Detekcna_rovina empty;
    EXPECT_TRUE(empty.Vybuduj_mriezku(10));
    EXPECT_FALSE(empty.Over_Bod_v_Det_rov({0, 0, 0}));
}

TEST(DetectionPlane, TheDirectLookUpAnswersAsTheScan)
{
    // A bumpy floor of 2 x 30 x 30 triangles, queried at random points, at the
    // squares' borders and corners, outside it and with values that are no
    // number at all.
    Detekcna_rovina plane;
    std::mt19937 random(7);
    std::uniform_real_distribution<float> bump(-0.5f, 0.5f);
    const int n = 30;
    std::vector<std::vector<float>> y(n + 1, std::vector<float>(n + 1));
    for (auto& row : y)
        for (float& v : row)
            v = bump(random);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const float x0 = float(i) * 0.7f - 3, z0 = float(j) * 0.7f + 1, x1 = x0 + 0.7f, z1 = z0 + 0.7f;
            add_triangle(plane, {x0, y[i][j], z0}, {x1, y[i + 1][j], z0}, {x0, y[i][j + 1], z1});
            add_triangle(plane, {x1, y[i + 1][j], z0}, {x1, y[i + 1][j + 1], z1}, {x0, y[i][j + 1], z1});
        }
    ASSERT_TRUE(plane.Vybuduj_mriezku(17));
    std::vector<Vector3> points;
    std::uniform_real_distribution<float> across(-4.0f, 20.0f);
    for (int i = 0; i < 4000; ++i)
        points.push_back({across(random), 0, across(random)});
    for (const auto& cell : plane.cells()) {
        points.push_back({cell.min_x, 0, (cell.min_z + cell.max_z) / 2});
        points.push_back({cell.max_x, 0, cell.max_z});
        points.push_back({std::nextafter(cell.max_x, -1e9f), 0, std::nextafter(cell.min_z, 1e9f)});
    }
    const float nan = std::nanf("");
    points.push_back({nan, 0, 5});
    points.push_back({1, 0, nan});
    points.push_back({INFINITY, 0, -INFINITY});
    std::size_t over = 0;
    for (const Vector3& p : points) {
        plane.Zapis_Pozicia_Y(-99);
        const bool direct = plane.Over_Bod_v_Det_rov(p);
        const float direct_y = plane.Pozicia_Y();
        plane.Zapis_Pozicia_Y(-99);
        ASSERT_EQ(plane.Over_Bod_v_Det_rov_scan(p), direct) << p.x << ", " << p.z;
        ASSERT_EQ(plane.Pozicia_Y(), direct_y) << p.x << ", " << p.z;
        over += direct;
    }
    EXPECT_GT(over, 1000u);
}

class DetectionPlaneFromX : public Engine {};

TEST_F(DetectionPlaneFromX, TheNamedMeshOfTheFileIsTheFloor)
{
    // A wall block first, then the floor square at height 2 in a frame moved by
    // (10, 0, 0); the floor's triangles arrive moved.
    const std::string file = write("floor.x", x_header() + x_box_mesh("Stena", -5, 0, -5, -4, 3, 5) +
                                                  "Frame F {" + x_matrix(10, 0, 0) +
                                                  x_box_mesh("Podlaha", 0, 2, 0, 4, 2, 4) + "}");
    FileX_Load loader(*device, *textures, texture_folder());
    ASSERT_TRUE(loader.Load(file, false)) << loader.last_error();

    Detekcna_rovina floor;
    ASSERT_TRUE(Vytvor_detekcnu_rovinu(loader, "Podlaha", floor, 4));
    EXPECT_FLOAT_EQ(floor.data_PocetVertexov(), 6.0f);
    EXPECT_FLOAT_EQ(floor.data_VertexA(1).x, 14.0f);
    EXPECT_FLOAT_EQ(floor.teren_quadTREE(), 4.0f);
    EXPECT_TRUE(floor.Over_Bod_v_Det_rov({11.3f, 0, 2.7f}));
    EXPECT_FLOAT_EQ(floor.Pozicia_Y(), 2.0f);
    EXPECT_FALSE(floor.Over_Bod_v_Det_rov({1.3f, 0, 2.7f}));

    // An unknown name gives the first mesh, the wall block.
    Detekcna_rovina first;
    ASSERT_TRUE(Vytvor_detekcnu_rovinu(loader, "Nic", first, 4));
    EXPECT_FLOAT_EQ(first.data_VertexA(0).x, -5.0f);
    EXPECT_FLOAT_EQ(first.data_VertexA(99).x, 0.0f);  // outside the list
}

} // namespace
