// The hex field: the cells, tiles and neighbours of a small field, cells
// blocked by the collision library's boxes, the route search with its drawn
// path and the walk along it, and the calls that must change nothing.
#include "EngineFixture.h"

#include <cmath>

#include "hex.h"

using namespace blix;
using namespace engine_tests;

namespace {

class HexField : public Engine {
protected:
    void SetUp() override
    {
        Engine::SetUp();
        library = std::make_unique<Manazer_Objektov_3D>(*device, *textures, texture_folder());
        field = std::make_unique<hex>(*library);
    }
    // A field with its origin at (0, 0, 0) and cells of size 2: columns 3 apart,
    // rows 1 apart, odd rows 1.5 to the right. Starts on (column, row).
    void build(float columns, float depth, int start_column, int start_row)
    {
        Vector3 start{0, 0, 0};
        const Vector3 origin{start.x - 1.5f * 2.0f, 0, 0};
        float rows = depth;
        field->Vytvor_pole(hex::Stred_policka(origin, 2, start_column, start_row), columns, rows, start, 2, 0.5f, 0);
        EXPECT_FLOAT_EQ(start.x, -3.0f);
        EXPECT_FLOAT_EQ(rows, 2 * depth - 2);
    }
    float tile_at(float column, float row) const
    {
        const auto& tiles = field->tiles();
        for (std::size_t i = 0; i < tiles.size(); ++i)
            if (tiles[i][0] == column && tiles[i][1] == row)
                return float(i);
        ADD_FAILURE() << "no tile at " << column << ", " << row;
        return -1;
    }
    std::vector<const DrawRecord*> lines() const
    {
        std::vector<const DrawRecord*> out;
        for (const auto& d : device->draws())
            if (d.type == PrimitiveType::LineList)
                out.push_back(&d);
        return out;
    }
    std::unique_ptr<Manazer_Objektov_3D> library;
    std::unique_ptr<hex> field;
};

TEST_F(HexField, AFieldOfDepthThreeHasFourRowsAndNoTilesInItsOuterColumns)
{
    // A box over cell (2, 2) at (3, 0, 2): its cube of half size 1 reaches no
    // other cell centre.
    const QuarvikVector low{2.5f, -0.5f, 1.5f}, high{3.5f, 0.5f, 2.5f};
    quarvik().DatabazaBBoxuADD(&low, &high);
    build(5, 3, 1, 0);
    EXPECT_FLOAT_EQ(field->max_col(), 4.0f);
    EXPECT_FLOAT_EQ(field->max_row(), 3.0f);
    ASSERT_TRUE(field->cell(4, 3));
    EXPECT_FALSE(field->cell(5, 3));
    EXPECT_FALSE(field->cell(4, 4));

    // Columns 1..3 of rows 0..3 less the boxed cell, in rows-then-columns order.
    const std::vector<std::array<float, 2>> tiles = {{1, 0}, {2, 0}, {3, 0}, {1, 1}, {2, 1}, {3, 1},
                                                     {1, 2}, {3, 2}, {1, 3}, {2, 3}, {3, 3}};
    EXPECT_EQ(field->tiles(), tiles);
    Scena_3D& scene = field->tile_scene();
    ASSERT_FLOAT_EQ(scene.Pocet_objektov(), 11.0f);
    EXPECT_EQ(scene.info_meno_objektu(0), Fit_Name("policko"));
    EXPECT_FLOAT_EQ(scene.Info_Mierka(0), 0.5f);
    EXPECT_FLOAT_EQ(scene.Info_Pozicia_X(3), 1.5f);  // (1, 1): odd row, pushed right
    EXPECT_FLOAT_EQ(scene.Info_Pozicia_Z(3), 1.0f);
    EXPECT_EQ(field->cell(2, 2)->walkable, kFalse);
    EXPECT_EQ(field->cell(0, 1)->walkable, kFalse);
    EXPECT_EQ(field->cell(2, 1)->walkable, kTrue);

    struct Neighbours {
        float column, row;
        std::array<std::array<float, 2>, 6> expected;  // 45, 90, 135, 225, 270, 315
    };
    const std::array<float, 2> none{-1, -1};
    for (const Neighbours& n : std::vector<Neighbours>{
             {2, 0, {{{2, 1}, {2, 2}, {1, 1}, none, none, none}}},
             {2, 1, {{{3, 2}, {2, 3}, {2, 2}, {2, 0}, none, {3, 0}}}},
             {4, 1, {{none, {4, 3}, {4, 2}, {4, 0}, none, none}}},
             {0, 2, {{{0, 3}, none, none, none, {0, 0}, {0, 1}}}},
         })
        EXPECT_EQ(field->cell(n.column, n.row)->neighbours, n.expected) << n.column << ", " << n.row;
    EXPECT_EQ(field->current_cell(), (std::array<float, 2>{1, 0}));

    // Building again empties the tile scene first.
    build(5, 3, 1, 0);
    EXPECT_FLOAT_EQ(field->tile_scene().Pocet_objektov(), 11.0f);
}

TEST_F(HexField, APathIsFoundDrawnInBlueAndWalked)
{
    build(6, 5, 2, 0);  // rows 0..7, walkable columns 1..4
    device->clear_records();
    field->Pathfinding(5, tile_at(2, 4));
    // The first two routes stay stuck on the bottom edge; the third goes
    // straight up (90 degrees) two cells.
    ASSERT_FLOAT_EQ(field->first_last(), 2.0f);
    EXPECT_FLOAT_EQ(field->second_last(), -1.0f);
    const auto& leg = field->first_leg();
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(leg[std::size_t(i)].row, 2.0f * float(i));
        EXPECT_FLOAT_EQ(leg[std::size_t(i)].heading, 90.0f);
    }
    const auto drawn = lines();
    ASSERT_EQ(drawn.size(), 2u);
    for (const DrawRecord* d : drawn) {
        EXPECT_EQ(d->state.material.diffuse.b, 1.0f);
        EXPECT_EQ(d->state.material.diffuse.r + d->state.material.diffuse.g, 0.0f);
        EXPECT_FLOAT_EQ(d->vertex<MeshVertex>(0).y, 0.2f);
    }
    EXPECT_FLOAT_EQ(drawn[1]->vertex<MeshVertex>(1).z, 4.0f);

    // A turn: up-right from the bottom edge, a one-entry first leg and a
    // second leg of five cells at 45 degrees.
    field->Pathfinding(5, tile_at(4, 4));
    EXPECT_FLOAT_EQ(field->first_last(), 0.0f);
    ASSERT_FLOAT_EQ(field->second_last(), 4.0f);
    EXPECT_FLOAT_EQ(field->second_leg()[4].column, 4.0f);
    EXPECT_FLOAT_EQ(field->second_leg()[4].heading, 45.0f);

    // Walk it: the first leg's cell, then the second leg's five.
    EXPECT_EQ(field->Mozem_ist(), kFalse);
    EXPECT_EQ(field->Pokracuj_v_pohybe(), field->cell(2, 0)->position);  // not started: stays
    field->Spusti_pohyb();
    EXPECT_EQ(field->Mozem_ist(), kTrue);
    std::vector<Vector3> walked;
    for (int i = 0; i < 6; ++i)
        walked.push_back(field->Pokracuj_v_pohybe());
    EXPECT_EQ(walked.front(), field->cell(2, 0)->position);
    EXPECT_EQ(walked.back(), field->cell(4, 4)->position);
    EXPECT_FLOAT_EQ(field->Zisti_uhol(), 45.0f);
    EXPECT_EQ(field->Mozem_ist(), kTrue);
    EXPECT_EQ(field->Pokracuj_v_pohybe(), field->cell(4, 4)->position);  // done
    EXPECT_EQ(field->Mozem_ist(), kFalse);
    EXPECT_EQ(field->current_cell(), (std::array<float, 2>{4, 4}));

    // The next path starts where the walk ended.
    field->Pathfinding(5, tile_at(4, 6));
    EXPECT_FLOAT_EQ(field->first_leg()[0].row, 4.0f);
    EXPECT_FLOAT_EQ(field->first_last(), 1.0f);
}

TEST_F(HexField, RoutesThatCannotWorkLeaveNoPath)
{
    // A box over cell (2, 2), straight up from the start.
    const QuarvikVector low{2.5f, -0.5f, 1.5f}, high{3.5f, 0.5f, 2.5f};
    quarvik().DatabazaBBoxuADD(&low, &high);
    build(6, 5, 2, 0);
    device->clear_records();
    struct Case {
        const char* what;
        float range;
        std::array<float, 2> target;
    };
    for (const Case& c : {Case{"the start cell: a one-entry first leg is no path", 5, {2, 0}},
                          Case{"out of reach in three steps", 3, {4, 7}},
                          Case{"every route that gets there crosses the boxed cell", 5, {2, 4}}}) {
        field->Pathfinding(c.range, tile_at(c.target[0], c.target[1]));
        EXPECT_FLOAT_EQ(field->first_last(), 0.0f) << c.what;
        EXPECT_FLOAT_EQ(field->second_last(), 0.0f) << c.what;
    }
    EXPECT_TRUE(lines().empty());
    field->Spusti_pohyb();
    EXPECT_EQ(field->Pokracuj_v_pohybe(), field->cell(2, 0)->position);

    // The last route tried (225 degrees, turning to 135 and 270) runs its
    // 270-degree leg into the bottom edge: the start cell repeats until the
    // steps are spent.
    field->Pathfinding(3, tile_at(4, 7));
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(field->second_leg()[i].row, 0.0f);
        EXPECT_FLOAT_EQ(field->second_leg()[i].column, 2.0f);
        EXPECT_FLOAT_EQ(field->second_leg()[i].heading, 270.0f);
    }
}

TEST_F(HexField, PathsAskedForWithoutAFieldOrATileChangeNothing)
{
    field->Pathfinding(4, 0);  // no field yet
    EXPECT_TRUE(field->first_leg().empty());
    field->Spusti_pohyb();
    EXPECT_EQ(field->Pokracuj_v_pohybe(), Vector3{});

    build(6, 5, 2, 0);
    field->Pathfinding(5, tile_at(2, 4));
    ASSERT_FLOAT_EQ(field->first_last(), 2.0f);
    device->clear_records();
    const float count = float(field->tiles().size());
    for (float tile : {-1.0f, count, count + 0.6f, 1e30f, std::nanf("")}) {
        field->Pathfinding(5, tile);
        EXPECT_FLOAT_EQ(field->first_last(), 2.0f) << tile;
        EXPECT_EQ(field->first_leg().size(), 5u) << tile;
    }
    EXPECT_TRUE(device->draws().empty());

    // A start that is no cell centre: nothing to walk from.
    Vector3 start{0, 0, 0};
    float rows = 5;
    field->Vytvor_pole({0.1f, 0, 0}, 6, rows, start, 2, 1, 0);
    EXPECT_EQ(field->current_cell(), (std::array<float, 2>{-1, -1}));
    field->Pathfinding(5, 3);
    EXPECT_FLOAT_EQ(field->first_last(), 0.0f);
    EXPECT_FLOAT_EQ(field->second_last(), 0.0f);
    // No field at all for sizes that are no counts.
    for (float columns : {0.0f, -4.0f, std::nanf("")}) {
        rows = 3;
        field->Vytvor_pole({0, 0, 0}, columns, rows, start, 2, 1, 0);
        EXPECT_FALSE(field->cell(0, 0)) << columns;
        field->Pathfinding(5, 0);
    }
}

} // namespace
