// The light gizmos: drawing, picking with its label, and the list's edits.
#include "EditorFixture.h"

#include "MeshData.h"
#include "SphereMesh.h"
#include "editor_SVETLO.h"

#include <cmath>
#include <map>

namespace {

using editor_tests::EditorFixture;
using blix::Vector3;

// Fixture for the gizmo tests: it pairs the fixture's recording device with a fresh gizmo list,
// and texts() reduces the device's recorded text draws to their strings so that labels can be
// compared without their rectangles.
class Gizmos : public EditorFixture {
protected:
    // The strings come back in the order the device recorded them, so a comparison also checks the
    // order in which the labels were drawn.
    std::vector<std::string> texts()
    {
        std::vector<std::string> out;
        for (const auto& t : device->texts())
            out.push_back(t.text);
        return out;
    }
    blix::editor_SVETLO gizmos;
};

// With radius 0.5 and both counts 6, the test expects 2 + 5 × 6 = 32 vertices and 2 × 6 × 5 = 60
// triangles. The same 60 appears as the sphere draw's primitive count in the rendering test below.
TEST(SphereMesh, ClosedSphereOfTheGivenRadius)
{
    const blix::assets::MeshData sphere = blix::Make_Sphere(0.5f, 6, 6);
    EXPECT_EQ(sphere.vertices.size(), 2u + 5u * 6u);
    EXPECT_EQ(sphere.triangle_count(), 2u * 6u * 5u);
    for (const auto& v : sphere.vertices)
        EXPECT_NEAR(std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z), 0.5f, 1e-6f);
    // Every edge is shared by exactly two triangles, in opposite directions:
    // closed, and every face wound the same way.
    std::map<std::pair<std::uint32_t, std::uint32_t>, int> edges;
    // Each triangle (i0, i1, i2) adds its three directed edges i0→i1, i1→i2 and i2→i0 to the map,
    // keyed by the ordered index pair.
    for (std::size_t t = 0; t < sphere.indices.size(); t += 3)
        for (int k = 0; k < 3; ++k)
            ++edges[{sphere.indices[t + std::size_t(k)], sphere.indices[t + std::size_t((k + 1) % 3)]}];
    for (const auto& [edge, n] : edges) {
        // A count of 1 means no directed edge repeats, so no two triangles share an edge with the
        // same winding.
        EXPECT_EQ(n, 1);
        // The reverse edge must exist, so every edge has a neighbour wound the other way and the
        // mesh has no open border.
        EXPECT_EQ(edges.count({edge.second, edge.first}), 1u);
    }
    // Clockwise seen from outside: the face normal by the left-handed rule
    // (b - a) x (c - a) points outwards.
    for (std::size_t t = 0; t < sphere.indices.size(); t += 3) {
        const auto& a = sphere.vertices[sphere.indices[t]];
        const auto& b = sphere.vertices[sphere.indices[t + 1]];
        const auto& c = sphere.vertices[sphere.indices[t + 2]];
        const Vector3 n = blix::vec3_cross({b.x - a.x, b.y - a.y, b.z - a.z}, {c.x - a.x, c.y - a.y, c.z - a.z});
        // The sphere is centred at the origin, so a + b + c is three times the triangle's centroid
        // and points outwards. A positive dot product therefore means the normal faces out.
        EXPECT_GT(blix::vec3_dot(n, {a.x + b.x + c.x, a.y + b.y + c.y, a.z + b.z + c.z}), 0.0f);
    }
}

// The pointer sits on the screen point of the origin, where lights 1 and 2 overlap. The sun and
// light 4 cannot project there, and light 3 lies four units to the side.
TEST_F(Gizmos, PickingTakesTheHighestLivingHitAndLabelsEveryHit)
{
    gizmos.pridaj_svetlo(0, {0, 100000, 0});  // the sun, out of sight
    gizmos.pridaj_svetlo(1, {0, 0, 0});
    gizmos.pridaj_svetlo(2, {0, 0, 3});       // right behind light 1
    gizmos.pridaj_svetlo(3, {4, 0, 0});
    gizmos.pridaj_svetlo(4, {0, 0, -20});     // behind the viewer
    const Vector3 centre = on_screen({0, 0, 0});

    // Both lights are hit and the higher number, 2, wins even though light 1 is in front. The
    // result is a float, and -1 means nothing was hit.
    EXPECT_EQ(gizmos.Zisti_oznaceny_objekt(centre.x, centre.y), 2.0f);
    // Every hit is labelled, in list order, and not just the winning light.
    EXPECT_EQ(texts(), (std::vector<std::string>{" Svetlo ID : 1", " Svetlo ID : 2"}));
    // The label's rectangle starts 15 pixels to the right of the pointer at the pointer's own
    // height, and both values are rounded to the nearest pixel.
    EXPECT_EQ(device->texts()[0].rect.left, std::int32_t(std::nearbyint(centre.x + 15)));
    EXPECT_EQ(device->texts()[0].rect.top, std::int32_t(std::nearbyint(centre.y)));

    device->clear_records();
    // Once light 2 is killed, it is neither picked nor labelled, so the same point now gives light
    // 1.
    gizmos.Resetuj_oznacene_Svelo(2);
    EXPECT_EQ(gizmos.Zisti_oznaceny_objekt(centre.x, centre.y), 1.0f);
    EXPECT_EQ(texts(), (std::vector<std::string>{" Svetlo ID : 1"}));

    device->clear_records();
    const Vector3 side = on_screen({4, 0, 0});
    EXPECT_EQ(gizmos.Zisti_oznaceny_objekt(side.x, side.y), 3.0f);
    // 60 pixels to the right of light 3's centre is already off its sphere.
    EXPECT_EQ(gizmos.Zisti_oznaceny_objekt(side.x + 60, side.y), -1.0f);
    EXPECT_EQ(gizmos.Zisti_oznaceny_objekt(5, 5), -1.0f);
    // Only the pick that hit drew a label. The two misses added nothing to the records.
    EXPECT_EQ(texts(), (std::vector<std::string>{" Svetlo ID : 3"}));
}

// Index 0 is the sun and cannot be moved. Indices 7 and -1 are outside the two-entry list, and
// killing index 9 is ignored as well, so the list still holds two gizmos.
TEST_F(Gizmos, MovesSkipTheSunAndBadIndices)
{
    gizmos.pridaj_svetlo(0, {0, 0, 0});
    gizmos.pridaj_svetlo(1, {0, 0, 0});
    gizmos.zmena_poziie(0, {5, 5, 5});
    gizmos.zmena_poziie(1, {4, 0, 0});
    gizmos.zmena_poziie(7, {1, 1, 1});
    gizmos.zmena_poziie(-1, {1, 1, 1});
    gizmos.Resetuj_oznacene_Svelo(9);
    ASSERT_EQ(gizmos.count(), 2.0f);
    EXPECT_EQ(gizmos.gizmos()[0].position, (Vector3{0, 0, 0}));
    EXPECT_EQ(gizmos.gizmos()[1].position, (Vector3{4, 0, 0}));
    // Picking follows the move at once.
    const Vector3 moved = on_screen({4, 0, 0});
    EXPECT_EQ(gizmos.Zisti_oznaceny_objekt(moved.x, moved.y), 1.0f);
    // Resetuj_Svela empties the list entirely, so the point that picked light 1 a moment ago now
    // hits nothing.
    gizmos.Resetuj_Svela();
    EXPECT_EQ(gizmos.count(), 0.0f);
    EXPECT_EQ(gizmos.Zisti_oznaceny_objekt(moved.x, moved.y), -1.0f);
}

// Light 1 is killed and the global Selected_Light names light 2. RenderE should then draw one
// 60-triangle sphere for each living gizmo and three axis lines at the selected one.
TEST_F(Gizmos, DrawsLivingSpheresAndAxesOnTheSelectedOne)
{
    gizmos.pridaj_svetlo(0, {1, 2, 3});
    gizmos.pridaj_svetlo(1, {4, 5, 6});
    gizmos.pridaj_svetlo(2, {7, 8, 9});
    gizmos.Resetuj_oznacene_Svelo(1);
    blix::Selected_Light = 2;
    gizmos.RenderE();

    std::vector<Vector3> spheres;
    std::vector<std::pair<Vector3, Vector3>> lines;
    std::vector<blix::ColorValue> colours;
    for (const blix::DrawRecord& d : device->draws()) {
        if (d.type == blix::PrimitiveType::TriangleList) {
            EXPECT_EQ(d.primitive_count, 60u);
            const blix::Matrix& w = d.state.world;
            // The sphere's position is read from row 3 of its world matrix, where the translation
            // sits.
            spheres.push_back({w.m[3][0], w.m[3][1], w.m[3][2]});
        } else if (d.type == blix::PrimitiveType::LineList) {
            const auto a = d.vertex<blix::assets::Vertex274>(0);
            const auto b = d.vertex<blix::assets::Vertex274>(1);
            lines.push_back({{a.x, a.y, a.z}, {b.x, b.y, b.z}});
            colours.push_back(d.state.material.diffuse);
        }
    }
    // Gizmo 1 is dead, so only two spheres are drawn, in list order.
    EXPECT_EQ(spheres, (std::vector<Vector3>{{1, 2, 3}, {7, 8, 9}}));
    ASSERT_EQ(lines.size(), 3u);
    // Each axis starts at the selected light and runs 2 units in the positive direction, in x, y,
    // z order. For example, x goes from 7 to 9.
    EXPECT_EQ(lines[0], (std::pair<Vector3, Vector3>{{7, 8, 9}, {9, 8, 9}}));
    EXPECT_EQ(lines[1], (std::pair<Vector3, Vector3>{{7, 8, 9}, {7, 10, 9}}));
    EXPECT_EQ(lines[2], (std::pair<Vector3, Vector3>{{7, 8, 9}, {7, 8, 11}}));
    // Each line draw's material colours it: x red, y green, z blue.
    EXPECT_EQ(colours[0].r, 1.0f);
    EXPECT_EQ(colours[1].g, 1.0f);
    EXPECT_EQ(colours[2].b, 1.0f);
}

} // namespace
