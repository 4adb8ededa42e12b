// Scena_3D: the box query, picking through a real projection, names, the
// presence query, drawing and indices out of range.
#include "WorldFixture.h"

#include "Inicializacia.h"
#include "Scena_3D.h"
#include "view_frustum.h"

#include <algorithm>
#include <cmath>
#include <random>

using namespace blix;
using namespace world_tests;

namespace {

// Fixture that adds instances by model name; each instance gets id 0 and the given name.
class Scene : public World {
protected:
    // Returns the new instance's index, the count minus one, since Pridaj_objekt appends.
    float add(Scena_3D& s, const std::string& model, Vector3 at, float scale = 1, float turn_y = 0,
              const std::string& name = "obj")
    {
        // Copied because Pridaj_objekt rewrites the model text it is given.
        std::string m = model;
        s.Pridaj_objekt(m, name, 0, at, 0, turn_y, 0, scale, *library);
        return s.Pocet_objektov() - 1;
    }
};

TEST_F(Scene, BoxQueryIsStrictLowestQualifyingIndexWins)
{
    Scena_3D s;
    add(s, "bedna", {0, 0, 0});             // 0: (-0.5, 0, -0.5) .. (0.5, 1, 0.5)
    add(s, "velka", {0.5f, 0, 0});          // 1: (-0.5, 0, -1) .. (1.5, 2, 1), overlaps 0
    add(s, "bedna", {5, 0, 0}, 2, 90);      // 2: turned, but its box is not: (4, 0, -1) .. (6, 2, 1)
    add(s, "bedna", {10, 0, 0});            // 3: deleted below
    add(s, "velka", {10, 0, 0});            // 4: (9, 0, -1) .. (11, 2, 1)
    s.Nastav_existenciu(3, kFalse);

    // Before any render the query answers false and Info_kolizie gives -1, so render must run
    // before querying.
    EXPECT_FALSE(s.Detekcia_B_Boxu({0, 0.5f, 0}, 0.1f)) << "not drawn yet";
    EXPECT_EQ(s.Info_kolizie(), -1);
    s.render(fill_mode::kSolid, true, false);

    struct Case {
        Vector3 point;
        float half;
        float found;
        const char* why;
    };
    // The query cube spans the point plus or minus half on each axis, and overlap is strict.
    // Trace: x -0.75 with half 0.25 spans -1 to -0.5, which only touches the low x face at -0.5 of
    // both 0 and 1, so the answer is -1.
    const Case cases[] = {
        {{0, 0.5f, 0}, 0.1f, 0, "inside 0 and 1: the lower index"},
        {{1.2f, 0.5f, 0}, 0.1f, 1, "inside 1 only"},
        {{-0.75f, 0.5f, 0}, 0.25f, -1, "the cube's face touches 0's and 1's low x face"},
        {{0, 1.25f, 0}, 0.25f, 1, "touches the top of 0, inside 1"},
        {{5.9f, 1.9f, 0.9f}, 0.05f, 2, "scaled and moved, the turn ignored"},
        {{6.25f, 0.5f, 0}, 0.25f, -1, "touches 2's high x face"},
        {{10, 0.5f, 0}, 0.1f, 4, "3 is deleted: the next one that overlaps"},
        {{20, 0.5f, 0}, 5.0f, -1, "between boxes"},
    };
    for (const Case& c : cases) {
        // The bool result and the index kept from the same query must agree.
        EXPECT_EQ(s.Detekcia_B_Boxu(c.point, c.half), c.found >= 0) << c.why;
        EXPECT_EQ(s.Info_kolizie(), c.found) << c.why;
    }

    // Moving and rescaling reach the query at once.
    s.Zmena_Pozicie(2, {30, 0, 0});
    // After the move, 2's box is (29, 0, -1) .. (31, 2, 1), so the old probe misses and the
    // shifted one hits.
    EXPECT_FALSE(s.Detekcia_B_Boxu({5.9f, 1.9f, 0.9f}, 0.05f));
    EXPECT_TRUE(s.Detekcia_B_Boxu({30.9f, 1.9f, 0.9f}, 0.05f));
    s.Zmena_Scale(2, 1);
    // Scale 1 shrinks the box to (29.5, 0, -0.5) .. (30.5, 1, 0.5), leaving 30.9 outside.
    EXPECT_FALSE(s.Detekcia_B_Boxu({30.9f, 1.9f, 0.9f}, 0.05f));
    s.Nastav_existenciu(3, kTrue);
    // Once restored, 3 wins over 4 at the same place because its index is lower.
    EXPECT_TRUE(s.Detekcia_B_Boxu({10, 0.5f, 0}, 0.1f));
    EXPECT_EQ(s.Info_kolizie(), 3);

    // A scene drawn with objects off answers nothing.
    s.render(fill_mode::kSolid, false, false);
    EXPECT_FALSE(s.rendered());
    EXPECT_FALSE(s.Detekcia_B_Boxu({0, 0.5f, 0}, 0.1f));
    EXPECT_EQ(s.Info_kolizie(), -1);
}

// The block scan against a plain pass over the same instances, on scenes large
// enough to span many blocks, with deleted, moved and overlapping instances.
TEST_F(Scene, BoxQueryAgreesWithAPlainScanOnLargeScenes)
{
    // A fixed seed keeps the scene and the probes the same on every run.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(-20, 20), size(0.3f, 2.0f), unit(0, 1);
    Scena_3D s;
    for (int i = 0; i < 700; ++i)
        add(s, unit(random) < 0.5f ? "bedna" : "velka", {coordinate(random), 0, coordinate(random)}, size(random));
    for (int i = 0; i < 200; ++i)
        s.Nastav_existenciu(float(int(unit(random) * 699)), kFalse);
    // Moved before the render, so the query must see the new place.
    s.Zmena_Pozicie(650, {0, 0, 0});
    s.render(fill_mode::kSolid, true, false);

    // The reference scan returns the first index whose scaled and moved box strictly overlaps the
    // cube, that is drawn, and whose existence flag is any non-zero value.
    const auto plain = [&](const Vector3& p, float h) {
        for (std::size_t i = 0; i < s.objects().size(); ++i) {
            const Scene_Instance& o = s.objects()[i];
            const Vector3 lo = library->Zisti_BBoxMin(o.model_id) * o.scale + o.position;
            const Vector3 hi = library->Zisti_BBoxMax(o.model_id) * o.scale + o.position;
            if (lo.x < p.x + h && hi.x > p.x - h && lo.y < p.y + h && hi.y > p.y - h && lo.z < p.z + h &&
                hi.z > p.z - h && o.render_flag == kTrue && o.exists != 0)
                return float(i);
        }
        return -1.0f;
    };
    int hits = 0;
    for (int q = 0; q < 2000; ++q) {
        const Vector3 p{coordinate(random), unit(random) * 3, coordinate(random)};
        const float h = unit(random) * 0.5f;
        const float expected = plain(p, h);
        ASSERT_EQ(s.Detekcia_B_Boxu(p, h), expected >= 0);
        ASSERT_EQ(s.Info_kolizie(), expected) << p.x << " " << p.y << " " << p.z << " " << h;
        hits += expected >= 0;
    }
    EXPECT_GT(hits, 200) << "the probes should hit often enough to mean something";
}

TEST_F(Scene, PickingFollowsTheRayUnderThePointer)
{
    // Near plane 0.1 and far plane 100. The camera sits 12 above the origin looking down with +z
    // as up, so crates at x -3 and 3 land apart on screen.
    Set_Projection(0.1f, 100);
    device->set_transform(TransformKind::View, matrix_look_at_lh({0, 12, 0}, {0, 0, 0}, {0, 0, 1}));
    Scena_3D s;
    add(s, "bedna", {-3, 0, 0});  // 0
    add(s, "bedna", {3, 0, 0});   // 1
    add(s, "bedna", {3, 0, 0});   // 2, the same place: the first in index order wins
    add(s, "bedna", {0, 0, 3});   // 3, deleted
    s.Nastav_existenciu(3, kFalse);
    // Gives the screen position of a point lifted 0.5, the middle height of a crate whose box runs
    // from 0 to 1 in y.
    const auto pixel = [&](Vector3 p) {
        return vec3_project(p + Vector3{0, 0.5f, 0}, device->viewport(), device->transform(TransformKind::Projection),
                            device->transform(TransformKind::View), matrix_identity());
    };
    const Vector3 at0 = pixel({-3, 0, 0}), at1 = pixel({3, 0, 0}), at3 = pixel({0, 0, 3}), empty = pixel({0, 0, -3});
    ASSERT_GT(at1.x, at0.x + 100) << "the camera sees both crates apart";

    EXPECT_EQ(s.Zisti_oznaceny_objekt(at0.x, at0.y), 0);
    EXPECT_EQ(s.Zisti_oznaceny_objekt(at1.x, at1.y), 1);
    EXPECT_EQ(s.Zisti_oznaceny_objekt(at3.x, at3.y), -1) << "deleted instances are never returned";
    EXPECT_EQ(s.Zisti_oznaceny_objekt(empty.x, empty.y), -1);
    s.Nastav_existenciu(1, kFalse);
    // With 1 deleted, the next instance at the same place, 2, is picked.
    EXPECT_EQ(s.Zisti_oznaceny_objekt(at1.x, at1.y), 2);

    // The cached world follows a move at once.
    s.Zmena_Pozicie(0, {0, 0, -3});
    // Instance 0 is now at (0, 0, -3), so its old pixel shows nothing and the empty pixel shows
    // it.
    EXPECT_EQ(s.Zisti_oznaceny_objekt(at0.x, at0.y), -1);
    EXPECT_EQ(s.Zisti_oznaceny_objekt(empty.x, empty.y), 0);

    // Only instances near the given point are tested.
    EXPECT_EQ(s.Zisti_oznaceny_objekt_RPG(empty.x, empty.y, {3, 0, 0}, 1), -1);
    EXPECT_EQ(s.Zisti_oznaceny_objekt_RPG(at1.x, at1.y, {3, 0, 0}, 1), 2);
    EXPECT_EQ(s.Zisti_oznaceny_objekt_RPG(empty.x, empty.y, {0, 0, -3}, 0), 0);

    // An empty scene picks nothing in either form.
    Scena_3D none;
    EXPECT_EQ(none.Zisti_oznaceny_objekt(at0.x, at0.y), -1);
    EXPECT_EQ(none.Zisti_oznaceny_objekt_RPG(at0.x, at0.y, {}, 100), -1);
}

TEST_F(Scene, NamesAreFittedAndFoundExactly)
{
    Scena_3D s;
    std::string model = "bedna";
    // Id 7, rotation 10, 20, 30 in degrees, scale 2.
    s.Pridaj_objekt(model, "Krabica", 7, {1, 2, 3}, 10, 20, 30, 2, *library);
    EXPECT_EQ(model, "bedna                    ") << "the caller's text gets the fitted form";
    std::string unknown = "a model name that is far too long";
    // Both the unknown model name and the long instance name are cut to 25 characters, and the
    // model falls back to library index 0.
    s.Pridaj_objekt(unknown, "an instance name longer than 25", 8, {}, 0, 0, 0, 1, *library);
    // The properties go to the latest instance, index 1.
    s.Pridaj_vlastnosti("Bonus", 50, 25);
    std::string big = "velka";
    // A second "Krabica" gives Hladaj_Objekt two matches to choose between.
    s.Pridaj_objekt(big, "Krabica", 9, {}, 0, 0, 0, 1, *library);

    EXPECT_EQ(unknown, "a model name that is far ");
    EXPECT_EQ(s.info_meno(1), "an instance name longer t");
    EXPECT_EQ(s.info_ID_Objekt(1), 0) << "an unknown model is the library's first";
    EXPECT_EQ(s.info_ID_Objekt(2), 1);
    EXPECT_EQ(s.info_meno_objektu(2), "velka                    ");
    EXPECT_EQ(s.info_udalosť(1), "Bonus                    ");
    EXPECT_EQ(s.info_účinnosť(1), 50);
    EXPECT_EQ(s.info_opotrebenie(1), 25);
    EXPECT_EQ(s.Zisti_ID_objektu(0), 7);
    EXPECT_EQ(s.Info_Rotacia_Y(0), 20);
    EXPECT_EQ(s.Info_Mierka(0), 2);

    struct Case {
        std::string asked;
        float found;
    };
    // The search compares the whole 25-character padded text, case included, and returns the first
    // match.
    const Case cases[] = {
        {"Krabica                  ", 0},  // 25 characters: the first of two
        {"Krabica", 0},                    // unpadded never matches: 0, like a match at 0
        {"an instance name longer t", 1},
        {"an instance name longer than 25", 0},
        {"krabica                  ", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(s.Hladaj_Objekt(c.asked), c.found) << c.asked;
    // An event longer than 25 characters is cut to 25.
    s.Nastav_udalosť(0, "Exploduje a potom zmizne bez stopy");
    EXPECT_EQ(s.info_udalosť(0), "Exploduje a potom zmizne ");

    // The world matrix is built through the device and left on it.
    EXPECT_EQ(s.objects()[0].world, Build_World_Matrix(1, 2, 3, 10 * kDegreesToRadians, 20 * kDegreesToRadians,
                                                       30 * kDegreesToRadians, 2));
    s.Zmena_Natocenia_Z(0, 45);
    // Changing an angle rebuilds the instance's matrix and leaves it set as the device's world
    // transform.
    EXPECT_EQ(device->transform(TransformKind::World), s.objects()[0].world);
    EXPECT_EQ(s.objects()[0].world, Build_World_Matrix(1, 2, 3, 10 * kDegreesToRadians, 20 * kDegreesToRadians,
                                                       45 * kDegreesToRadians, 2));
}

TEST_F(Scene, PresenceEmptinessAndIndicesOutOfRange)
{
    Scena_3D s;
    // scena_prazdna is true only when records exist and none of them is present; a scene with no
    // records gives false.
    EXPECT_FALSE(s.scena_prazdna()) << "no records at all";
    EXPECT_EQ(s.Zisti_prítomný_objekt({}), -1);
    EXPECT_FALSE(s.Detekcia_B_Boxu({}, 1));
    EXPECT_EQ(s.Info_kolizie(), -1);
    add(s, "bedna", {0, 0, 0});
    add(s, "bedna", {5, 0, 0});
    EXPECT_FALSE(s.scena_prazdna());

    // The point's coordinates are rounded before comparing. 1.49 rounds to 1 and still finds the
    // crate at the origin, while 1.5 rounds to 2 and does not. z 1.2 still finds the crate at (5,
    // 0, 0).
    EXPECT_EQ(s.Zisti_prítomný_objekt({1.49f, 0, 0}), 0);
    EXPECT_EQ(s.Zisti_prítomný_objekt({1.5f, 0, 0}), -1) << "1.5 rounds to 2";
    EXPECT_EQ(s.Zisti_prítomný_objekt({5, 0, 1.2f}), 1);
    s.Nastav_existenciu(0, kFalse);
    EXPECT_EQ(s.Zisti_prítomný_objekt({0, 0, 0}), -1);
    // Sets existence to the value 1, which is not kTrue.
    s.Nastav_existenciu(1, 1);
    EXPECT_EQ(s.Zisti_prítomný_objekt({5, 0, 0}), -1) << "only exactly true counts as present";
    // Two records and none present, so the scene counts as empty.
    EXPECT_TRUE(s.scena_prazdna());
    EXPECT_EQ(s.Pocet_objektov(), 2);

    // Indices outside the records: neutral answers, nothing changes. 1.5
    // rounds to 2 (ties to even) and 0.5 to 0.
    const std::vector<Scene_Instance> before = s.objects();
    // The bad indices are: below zero, equal to the count, rounding to the count, far beyond it,
    // NaN and infinite.
    for (float bad : {-1.0f, 2.0f, 1.5f, 1e9f, std::nanf(""), INFINITY}) {
        s.Nastav_udalosť(bad, "x");
        s.Nastav_účinnosť(bad, 5);
        s.Nastav_opotrebenie(bad, 5);
        s.Nastav_existenciu(bad, kTrue);
        s.Zmena_Pozicie(bad, {9, 9, 9});
        s.Zmena_Natocenia_X(bad, 9);
        s.Zmena_Scale(bad, 9);
        EXPECT_EQ(s.info_meno(bad), "");
        EXPECT_EQ(s.info_udalosť(bad), "");
        EXPECT_EQ(s.Info_Pozicia_X(bad), 0);
        EXPECT_EQ(s.info_ID2(bad), 0);
    }
    // Compares each record's position, existence and event with the copy taken before the loop.
    ASSERT_EQ(s.objects().size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(s.objects()[i].position, before[i].position);
        EXPECT_EQ(s.objects()[i].exists, before[i].exists);
        EXPECT_EQ(s.objects()[i].event, before[i].event);
    }
    EXPECT_EQ(s.Info_Pozicia_X(0.5f), 0) << "0.5 is index 0";
    EXPECT_EQ(s.Info_Pozicia_X(1.4f), 5);

    // Reset removes every record, so scena_prazdna goes back to false.
    s.Resetuj_Scenu();
    EXPECT_EQ(s.Pocet_objektov(), 0);
    EXPECT_FALSE(s.scena_prazdna());
    Scena_3D never;
    // Pridaj_vlastnosti on an empty scene adds no instance.
    never.Pridaj_vlastnosti("x", 1, 1);  // nothing to give them to
    EXPECT_EQ(never.Pocet_objektov(), 0);
}

TEST_F(Scene, DrawsExistingInstancesAndTheSelectedOnesAxes)
{
    Scena_3D s;
    add(s, "bedna", {1, 0, 0});
    add(s, "bedna", {2, 0, 0});
    add(s, "bedna", {3, 0, 0}, 1, 90);
    s.Nastav_existenciu(1, kFalse);
    // Editor mode with instance 2 selected: each existing instance is drawn in its own call, plus
    // three axis lines for the selection.
    Editor_Mode = kTrue;
    Selected_Object = 2;
    device->clear_records();
    s.render(fill_mode::kWireframe, true, false);
    EXPECT_TRUE(s.rendered());

    std::vector<const DrawRecord*> meshes, lines;
    for (const DrawRecord& d : device->draws())
        (d.type == PrimitiveType::LineList ? lines : meshes).push_back(&d);
    ASSERT_EQ(meshes.size(), 2u) << "the deleted instance is not drawn";
    // Meshes come in index order, with the deleted instance 1 skipped.
    EXPECT_EQ(meshes[0]->state.world, Build_World_Matrix(1, 0, 0, 0, 0, 0, 1));
    EXPECT_EQ(meshes[1]->state.world, Build_World_Matrix(3, 0, 0, 0, 90 * kDegreesToRadians, 0, 1));
    EXPECT_EQ(meshes[1]->state.render[std::size_t(RenderState::FillMode)], fill_mode::kWireframe);
    ASSERT_EQ(lines.size(), 3u);
    // The axes start at the selected instance's position and run 2 along x, y and z in red, green
    // and blue, drawn with an identity world matrix. The instance's 90-degree turn does not rotate
    // them.
    const Vector3 ends[3] = {{5, 0, 0}, {3, 2, 0}, {3, 0, 2}};
    const ColorValue colours[3] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    for (int i = 0; i < 3; ++i) {
        const auto start = lines[i]->vertex<MeshVertex>(0), end = lines[i]->vertex<MeshVertex>(1);
        EXPECT_EQ((Vector3{start.x, start.y, start.z}), (Vector3{3, 0, 0}));
        EXPECT_EQ((Vector3{end.x, end.y, end.z}), ends[i]);
        EXPECT_EQ(lines[i]->state.material.diffuse.r, colours[i].r);
        EXPECT_EQ(lines[i]->state.material.diffuse.g, colours[i].g);
        EXPECT_EQ(lines[i]->state.material.diffuse.b, colours[i].b);
        EXPECT_TRUE(matrix_is_identity(lines[i]->state.world));
    }

    // Outside editor mode, or with another selection, no axes.
    Editor_Mode = kFalse;
    device->clear_records();
    s.render(fill_mode::kSolid, true, false);
    for (const DrawRecord& d : device->draws())
        EXPECT_NE(d.type, PrimitiveType::LineList);
    Editor_Mode = kTrue;
    // A deleted selection is not drawn, and no axes are drawn for it.
    Selected_Object = 1;  // deleted: not drawn, so no axes either
    device->clear_records();
    s.render(fill_mode::kSolid, true, false);
    for (const DrawRecord& d : device->draws())
        EXPECT_NE(d.type, PrimitiveType::LineList);

    device->clear_records();
    s.render(fill_mode::kSolid, false, false);
    EXPECT_TRUE(device->draws().empty());
    EXPECT_FALSE(s.rendered());
}

// Outside the editor the instances go as one batch: what it draws must
// follow every change of the scene.
TEST_F(Scene, DrawnInstancesFollowEveryChangeOfTheScene)
{
    // Outside editor mode both crates go in one draw, so the lambda below works out positions from
    // the drawn vertices.
    Editor_Mode = kFalse;
    Scena_3D s;
    add(s, "bedna", {1, 0, 0});
    add(s, "bedna", {4, 0, 0});
    const float model = library->Hladaj_model(Fit_Name("bedna"));
    // The crate model's low and high x in model space, -0.5 and 0.5 here.
    const float low = library->Zisti_BBoxMin(model).x, high = library->Zisti_BBoxMax(model).x;
    // The lowest and highest world x of every triangle drawn.
    const auto drawn_x = [&] {
        device->clear_records();
        s.render(fill_mode::kSolid, true, false);
        std::pair<float, float> range{1e9f, -1e9f};
        for (const DrawRecord& d : device->draws())
            for (std::uint32_t i : d.indices) {
                const MeshVertex v = d.vertex<MeshVertex>(i);
                const Matrix& w = d.state.world;
                // Row-vector transform: x times the matrix's first column, plus the translation
                // held in row 3.
                const float x = v.x * w.m[0][0] + v.y * w.m[1][0] + v.z * w.m[2][0] + w.m[3][0];
                range = {std::min(range.first, x), std::max(range.second, x)};
            }
        return range;
    };
    auto r = drawn_x();
    EXPECT_EQ(device->draws().size(), 1u) << "both crates in one draw";
    // Both crates are drawn, spanning 1 + low = 0.5 to 4 + high = 4.5.
    EXPECT_FLOAT_EQ(r.first, 1 + low);
    EXPECT_FLOAT_EQ(r.second, 4 + high);
    s.Nastav_existenciu(1, kFalse);
    EXPECT_FLOAT_EQ(drawn_x().second, 1 + high) << "a crate broken is gone";
    s.Zmena_Pozicie(0, {-5, 0, 0});
    EXPECT_FLOAT_EQ(drawn_x().first, -5 + low) << "a moved crate is drawn where it went";
    s.Zmena_Scale(0, 2);
    // The scale applies before the move: -5 + 2 * -0.5 = -6.
    EXPECT_FLOAT_EQ(drawn_x().first, -5 + 2 * low);
    s.Nastav_existenciu(1, kTrue);
    EXPECT_FLOAT_EQ(drawn_x().second, 4 + high);
    s.Resetuj_Scenu();
    device->clear_records();
    s.render(fill_mode::kSolid, true, false);
    EXPECT_TRUE(device->draws().empty());
}

TEST_F(Scene, TheProgramsTwoScenesLiveForTheRun)
{
    // Main_Scene and Bomb_Scene give two distinct objects, and each call returns the same one.
    EXPECT_NE(&Main_Scene(), &Bomb_Scene());
    EXPECT_EQ(&Main_Scene(), &Main_Scene());
    EXPECT_EQ(&Bomb_Scene(), &Bomb_Scene());
}

} // namespace
