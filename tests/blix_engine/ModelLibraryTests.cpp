// Manazer_Objektov_3D: 25-character names and look-ups, the whole file as one
// model, boxes in model coordinates, the outline, the 8-bit count.
#include "EngineFixture.h"

#include "Manazer_Objektov_3D.h"

using namespace blix;
using namespace engine_tests;

namespace {

class ModelLibrary : public Engine {
protected:
    // Returns by value, so the library must be movable.
    Manazer_Objektov_3D make() { return Manazer_Objektov_3D(*device, *textures, texture_folder()); }
};

TEST_F(ModelLibrary, NamesAreHeldAndComparedAsTwentyFiveCharacterFields)
{
    const std::string crate = write("crate.x", x_header() + x_box_mesh("c", -1, 0, -1, 1, 2, 1));
    Manazer_Objektov_3D lib = make();
    lib.PridajModel(crate, "bedna");
    lib.PridajModel(crate, "bomba");
    // A duplicate add makes a separate record. A look-up finds the first of them, index 1.
    lib.PridajModel(crate, "bomba");  // the same file twice gives two records
    lib.PridajModel(crate, "a_name_of_thirty_characters___");
    ASSERT_EQ(lib.Pocet_objektov(), 4);
    struct Case {
        std::string asked;
        float index;
    };
    // Not found returns 0, the same as model 0, so an unpadded "bomba" is indistinguishable from a
    // hit on "bedna". The 30-character name is stored as its first 25 characters.
    const Case cases[] = {
        {Fit_Name("bomba"), 1},                        // padded: found, first of two
        {"bomba", 0},                                  // unpadded: nothing, which is model 0
        {Fit_Name("bedna"), 0},
        {"a_name_of_thirty_characte", 3},              // cut to its first 25 characters
        {Fit_Name("a_name_of_thirty_characters___"), 3},
        {Fit_Name("nothing"), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lib.Hladaj_model(c.asked), c.index) << "'" << c.asked << "'";
    EXPECT_EQ(lib.Meno_objektu(1), "bomba                    ");
    EXPECT_EQ(lib.ID_Meno_objektu(1).size(), 25u);
    // Index 4 is one past the last of four records; it and -1 give an empty name, and model(9)
    // gives null.
    EXPECT_EQ(lib.ID_Meno_objektu(4), "");
    EXPECT_EQ(lib.ID_Meno_objektu(-1), "");
    EXPECT_EQ(lib.model(9), nullptr);
}

TEST_F(ModelLibrary, BoxesOutlinesAndTexturesOfAModel)
{
    // Box a, moved by (0, 1, 0), spans (-1,0,-1) to (1,1,0). Together with b they span (-1,0,-1)
    // to (1,2,1). Each source mesh stays a separate subset.
    Manazer_Objektov_3D lib = make();
    // Frames are applied: the whole file becomes one mesh in model coordinates.
    lib.PridajModel(write("two.x", x_header() + "Frame A {" + x_matrix(0, 1, 0) +
                                       x_box_mesh("a", -1, -1, -1, 1, 0, 0) + "}" + x_box_mesh("b", -1, 0, 0, 1, 2, 1)),
                    "two");
    ASSERT_EQ(lib.Pocet_objektov(), 1) << lib.last_error();
    EXPECT_EQ(lib.Zisti_BBoxMin(0), (Vector3{-1, 0, -1}));
    EXPECT_EQ(lib.Zisti_BBoxMax(0), (Vector3{1, 2, 1}));
    EXPECT_EQ(lib.model(0)->face_count(), 4u);
    EXPECT_EQ(lib.model(0)->subset_count(), 2u);
    // With no texture named, the id leads to the fallback "nic.bmp" in the texture folder.
    EXPECT_EQ(textures->Cesta_textury(lib.ID_textury(0)), texture_folder() + "nic.bmp");

    // With position (10,0,10) and scale 0.5, the outline corners are 10 + 0.5 * (-1) = 9.5 and
    // 10.5 in x and z, and 0 to 0.5 * 2 = 1 in y. There are two subset draws plus 12 line draws.
    lib.Render_D3DXMesh(0, {10, 0, 10}, 0.5f, fill_mode::kSolid, true, true);
    std::size_t meshes = 0;
    Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (const DrawRecord& d : device->draws()) {
        if (d.type == PrimitiveType::TriangleList) {
            ++meshes;
            continue;
        }
        ASSERT_EQ(d.type, PrimitiveType::LineList);
        for (int i = 0; i < 2; ++i) {
            const MeshVertex v = d.vertex<MeshVertex>(std::size_t(i));
            lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
            hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
        }
        // Every outline line is drawn with a diffuse red of 1.
        EXPECT_EQ(d.state.material.diffuse.r, 1.0f);
    }
    EXPECT_EQ(meshes, 2u);
    EXPECT_EQ(device->draws().size(), 2u + 12u);
    EXPECT_EQ(lo, (Vector3{9.5f, 0, 9.5f}));
    EXPECT_EQ(hi, (Vector3{10.5f, 1, 10.5f}));
}

TEST_F(ModelLibrary, AFileThatDoesNotLoadAddsNothingAndTheCountStopsAt255)
{
    Manazer_Objektov_3D lib = make();
    // A missing file, a truncated mesh and a header without a mesh each add nothing but leave a
    // reason.
    lib.PridajModel((folder / "missing.x").string(), "x");
    lib.PridajModel(write("bad.x", "xof 0303txt 0032\nMesh { 3; 0;0;"), "x");
    lib.PridajModel(write("empty.x", x_header()), "x");
    EXPECT_EQ(lib.Pocet_objektov(), 0);
    EXPECT_EQ(lib.record_count(), 0u);
    EXPECT_FALSE(lib.last_error().empty());

    const std::string crate = write("crate.x", x_header() + x_box_mesh("c", 0, 0, 0, 1, 1, 1));
    // 258 adds: the count stops at 255 and record 255 is overwritten by each add past it, ending
    // with "m257".
    for (int i = 0; i < 258; ++i)
        lib.PridajModel(crate, "m" + std::to_string(i));
    EXPECT_EQ(lib.Pocet_objektov(), 255);
    EXPECT_EQ(lib.record_count(), 256u) << "one uncounted record, overwritten by every further add";
    EXPECT_EQ(lib.Meno_objektu(255), Fit_Name("m257"));
    // Hladaj_model does not search record 255, so the name is not found and 0 comes back.
    EXPECT_EQ(lib.Hladaj_model(Fit_Name("m257")), 0) << "the uncounted record is not searched";
}

} // namespace
