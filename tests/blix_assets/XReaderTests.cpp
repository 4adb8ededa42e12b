// The X reader on small files written here: the same scene in every encoding,
// the template enumeration, the mesh builder's splitting and grouping, the
// loader's matrix rules, and malformed input refused with a message that names
// the file and the field.
#include <gtest/gtest.h>

#include <cstring>

#include "XFixtures.h"
#include "XMesh.h"

using namespace blix::assets;
using fixtures::BinaryX;
using fixtures::Bytes;
using fixtures::bytes_of;

namespace {

// One scene used by several tests. A custom template, a top-level Red material, and a frame with a
// translation of (5, 6, 7) holding a mesh of a quad and a triangle. The mesh has per-face normals,
// texture pairs and a material list that refers to Red and defines Blue inline, plus an object of
// the custom template.
const char* kSceneText = R"(xof 0303txt 0032
// a comment, and another kind below
template Custom { <11111111-2222-3333-4444-555555555555> DWORD n; array FLOAT f[n]; STRING s; }
# materials may stand outside the meshes that use them
Material Red { 1.0;0.0;0.0;1.0;; 5.0; 0.1;0.2;0.3;; 0.0;0.0;0.0;; TextureFilename { "tex\\Red.bmp"; } }
Frame Root {
  FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 5,6,7,1;; }
  Mesh Box {
    5;
    0;0;0;, 1;0;0;, 1;1;0;, 0;1;0;, 2;2;2;;
    2;
    4;0,1,2,3;, 3;0,2,4;;
    MeshNormals { 2; 0;0;1;, 1;0;0;; 2; 4;0,0,0,0;, 3;1,1,1;; }
    MeshTextureCoords { 5; 0;0;, 1;0;, 1;1;, 0;1;, 0.5;0.5;; }
    MeshMaterialList { 2; 2; 1, 0;; { Red } Material Blue { 0;0;1;1;; 1; 0;0;0;; 0;0;0;; } }
  }
}
Custom Extra { 2; 1.5, 2.5; "hello"; }
)";

// `split_faces` spreads the face records over two integer lists, the second
// starting in the middle of a record, as some writers break long lists.
BinaryX scene_binary(int float_bits, bool split_faces = false) {
    // Writes the same scene as kSceneText in binary tokens, starting with the template definition
    // of Custom.
    BinaryX b(float_bits);
    b.tok(31).name("Custom").open().guid();
    b.tok(41).name("n").tok(20);
    b.tok(52).tok(42).name("f").tok(14).name("n").tok(15).tok(20);
    b.tok(49).name("s").tok(20).close();
    // Eleven floats: a colour of four, power 5, specular (0.1, 0.2, 0.3), emissive zero.
    b.name("Material").name("Red").open().floats({1, 0, 0, 1, 5, 0.1, 0.2, 0.3, 0, 0, 0});
    b.name("TextureFilename").open().str("tex\\\\Red.bmp").close().close();
    b.name("Frame").name("Root").open();
    b.name("FrameTransformMatrix").open().floats({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1}).close();
    // Vertex count 5, then five x, y, z triples.
    b.name("Mesh").name("Box").open().ints({5}).floats({0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 2, 2, 2});
    if (split_faces)
        b.ints({2, 4, 0, 1}).ints({2, 3, 3, 0, 2, 4});
    else
        b.ints({2, 4, 0, 1, 2, 3, 3, 0, 2, 4});
    // Normal faces: the quad uses normal 0 at every corner, the triangle normal 1.
    b.name("MeshNormals").open().ints({2}).floats({0, 0, 1, 1, 0, 0}).ints({2, 4, 0, 0, 0, 0, 3, 1, 1, 1}).close();
    b.name("MeshTextureCoords").open().ints({5}).floats({0, 0, 1, 0, 1, 1, 0, 1, 0.5, 0.5}).close();
    // Two materials and two faces: face 0 uses material 1, face 1 material 0. The open-name-close
    // sequence is the reference to Red.
    b.name("MeshMaterialList").open().ints({2, 2, 1, 0}).open().name("Red").close();
    b.name("Material").name("Blue").open().floats({0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0}).close();
    // Closes the material list, the mesh and the frame.
    b.close().close().close();
    b.name("Custom").name("Extra").open().ints({2}).floats({1.5, 2.5}).str("hello").close();
    return b;
}

XScene scene_of(const Bytes& file) {
    // Failures are recorded as test failures and an empty scene is returned, so the caller's later
    // size checks stop the test.
    auto x = read_x_file(file, "scene.x");
    EXPECT_TRUE(x) << x.error();
    if (!x) return {};
    auto s = build_x_scene(x.value(), "scene.x");
    EXPECT_TRUE(s) << s.error();
    return s ? std::move(s).value() : XScene{};
}

void expect_same_mesh(const MeshData& a, const MeshData& b) {
    ASSERT_EQ(a.vertices.size(), b.vertices.size());
    // Vertices and materials are compared byte for byte, so every encoding must give exactly the
    // same float bits.
    EXPECT_EQ(0, std::memcmp(a.vertices.data(), b.vertices.data(), a.vertices.size() * sizeof(Vertex274)));
    EXPECT_EQ(a.indices, b.indices);
    ASSERT_EQ(a.materials.size(), b.materials.size());
    EXPECT_EQ(0, std::memcmp(a.materials.data(), b.materials.data(), a.materials.size() * sizeof(Material)));
    EXPECT_EQ(a.texture_names, b.texture_names);
    EXPECT_EQ(a.box_min, b.box_min);
    EXPECT_EQ(a.box_max, b.box_max);
}

} // namespace

TEST(XReader, TextSceneBuildsTrianglesSubsetsMaterialsAndMatrix) {
    XScene s = scene_of(bytes_of(kSceneText));
    ASSERT_EQ(s.meshes.size(), 1u);
    const MeshData& m = s.meshes[0];
    EXPECT_EQ(m.name, "Box");
    // A quad and a triangle; corners 0 and 2 carry two different normals, so they are copied.
    EXPECT_EQ(m.triangle_count(), 3u);
    // Five vertices plus copies of corners 0 and 2 for their second normal make 7.
    EXPECT_EQ(m.vertices.size(), 7u);
    ASSERT_EQ(m.subsets.size(), 2u);
    // Subsets follow material order, not face order: Red (face 1) comes first although the quad is
    // face 0.
    EXPECT_EQ(m.subsets[0].index_count, 3u);  // Red: the triangle
    EXPECT_EQ(m.subsets[1].index_count, 6u);  // Blue: the quad, split in two
    EXPECT_EQ(m.subsets[1].first_index, 3u);
    // Every corner of the quad faces +z, every corner of the triangle +x.
    for (std::uint32_t i = 0; i < 3; ++i) EXPECT_EQ(m.vertices[m.indices[i]].nx, 1.0f);
    // Indices 3 to 8 are the Blue quad, facing +z.
    for (std::uint32_t i = 3; i < 9; ++i) EXPECT_EQ(m.vertices[m.indices[i]].nz, 1.0f);
    // Fan split keeps the quad's winding: 0 1 2, 0 2 3.
    const std::uint32_t quad[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; ++i) {
        const Vertex274& v = m.vertices[m.indices[3 + i]];
        const Vertex274& want = m.vertices[quad[i]];
        EXPECT_EQ(v.x, want.x);
        EXPECT_EQ(v.y, want.y);
        EXPECT_EQ(v.u, want.u);
    }
    ASSERT_EQ(m.materials.size(), 2u);
    EXPECT_EQ(m.materials[0].diffuse.r, 1.0f);
    // Ambient follows the diffuse colour, since the Material template has no ambient field.
    EXPECT_EQ(m.materials[0].ambient.r, 1.0f);
    EXPECT_EQ(m.materials[0].power, 5.0f);
    EXPECT_EQ(m.materials[0].specular.b, 0.3f);
    EXPECT_EQ(m.materials[1].diffuse.b, 1.0f);
    EXPECT_EQ(m.texture_names[0], "tex\\\\Red.bmp");  // kept as written; the texture lookup folds repeated separators
    EXPECT_EQ(m.texture_names[1], "");
    // Vertex 4 at (2, 2, 2) sets the box maximum.
    EXPECT_EQ(m.box_min, (std::array<float, 3>{0, 0, 0}));
    EXPECT_EQ(m.box_max, (std::array<float, 3>{2, 2, 2}));
    ASSERT_EQ(s.loader_matrices.size(), 1u);
    // The translation is stored in elements 12 to 14.
    EXPECT_EQ(s.loader_matrices[0].m[12], 5.0f);
    EXPECT_EQ(s.loader_matrices[0].m[13], 6.0f);
    EXPECT_EQ(s.loader_matrices[0].m[14], 7.0f);
    ASSERT_EQ(s.frames.size(), 1u);
    EXPECT_EQ(s.frames[0].name, "Root");
    EXPECT_EQ(s.frames[0].meshes, std::vector<std::size_t>{0});
}

TEST(XReader, EveryEncodingReadsTheSameScene) {
    XScene text = scene_of(bytes_of(kSceneText));
    ASSERT_EQ(text.meshes.size(), 1u);
    // Skips the 16-byte text header "xof 0303txt 0032" and keeps the body, newline included, for
    // the tzip case.
    const std::string body(kSceneText + 16);
    const Bytes text_body(body.begin(), body.end());
    struct Case { const char* what; Bytes file; };
    const Case cases[] = {
        {"bin 0032", scene_binary(32).file()},
        {"bin 0064", scene_binary(64).file()},
        {"bin, face records split across integer lists", scene_binary(32, true).file()},
        {"bzip, one block", fixtures::ms_zip(scene_binary(32).body(), "bzip")},
        {"bzip, blocks that refer back", fixtures::ms_zip(scene_binary(32).body(), "bzip", 97)},
        {"tzip, blocks that refer back", fixtures::ms_zip(text_body, "tzip", 64)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        XScene s = scene_of(c.file);
        ASSERT_EQ(s.meshes.size(), 1u);
        expect_same_mesh(s.meshes[0], text.meshes[0]);
        EXPECT_EQ(s.loader_matrices[0].m, text.loader_matrices[0].m);
    }
}

TEST(XReader, EnumeratesObjectsChildrenReferencesAndData) {
    auto x = read_x_file(bytes_of(kSceneText), "scene.x");
    ASSERT_TRUE(x) << x.error();
    const auto& top = x->objects();
    // Only data objects count as top level: Red, Root and Extra. The template definition does not.
    ASSERT_EQ(top.size(), 3u);
    EXPECT_TRUE(top[0]->is("Material"));
    EXPECT_EQ(top[0]->name(), "Red");
    EXPECT_TRUE(top[1]->is("Frame"));
    EXPECT_TRUE(top[2]->is("custom"));  // template names compare without regard to case

    const auto meshes = x->find_all("Mesh");
    ASSERT_EQ(meshes.size(), 1u);
    const auto& kids = meshes[0]->children();
    // Only child objects are listed. The mesh's own numbers are not children.
    ASSERT_EQ(kids.size(), 3u);
    EXPECT_TRUE(kids[0].object->is("MeshNormals"));
    EXPECT_TRUE(kids[1].object->is("MeshTextureCoords"));
    EXPECT_TRUE(kids[2].object->is("MeshMaterialList"));
    const auto& mats = kids[2].object->children();
    ASSERT_EQ(mats.size(), 2u);
    EXPECT_TRUE(mats[0].reference);
    // A reference child points at the same object as the top-level Red, not at a copy.
    EXPECT_EQ(mats[0].object, top[0]);  // { Red } is the top-level material itself
    EXPECT_EQ(mats[1].object->name(), "Blue");

    // Data of the inline template: DWORD 2, FLOAT 1.5, FLOAT 2.5, string index 0.
    const XDataObject* extra = top[2];
    // 4 bytes of DWORD, 8 of floats and a 4-byte index into strings() for the STRING member make
    // 16.
    ASSERT_EQ(extra->data().size(), 16u);
    float f[2];
    ASSERT_TRUE(extra->data_from_offset(4, 8, f));
    EXPECT_EQ(f[0], 1.5f);
    EXPECT_EQ(f[1], 2.5f);
    ASSERT_EQ(extra->strings().size(), 1u);
    EXPECT_EQ(extra->strings()[0], "hello");
    // Offset 12 plus 8 runs past the 16 bytes.
    EXPECT_FALSE(extra->data_from_offset(12, 8, f));
    // The largest offset would wrap around if added to the size; the call must still return false.
    EXPECT_FALSE(extra->data_from_offset(~std::size_t(0), 2, f));
    EXPECT_TRUE(x->find_template("Custom"));
}

TEST(XReader, LoaderMatricesFollowTheLastMatrixRead) {
    const char* file = R"(xof 0303txt 0032
Mesh Loose { 1; 9;9;9;; 0;; }
Frame A { FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 1,0,0,1;; }
  Mesh M0 { 1; 1;1;1;; 0;; }
  Frame B { FrameTransformMatrix { 2,0,0,0, 0,2,0,0, 0,0,2,0, 0,2,0,1;; } }
}
Frame C { Mesh M1 { 1; 2;2;2;; 0;; } }
Frame D { FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,3,1;; }
  Frame E { Mesh M2 { 1; 3;3;3;; 0;; } }
}
)";
    XScene s = scene_of(bytes_of(file));
    ASSERT_EQ(s.meshes.size(), 4u);
    // Loose comes before any matrix and gets (0, 0, 0). M0 gets A's (1, 0, 0). M1 in frame C,
    // which has no matrix, gets B's (0, 2, 0), the last matrix read. M2 in E gets D's (0, 0, 3).
    const float expect[4][3] = {{0, 0, 0}, {1, 0, 0}, {0, 2, 0}, {0, 0, 3}};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(s.meshes[std::size_t(k)].name);
        EXPECT_EQ(s.loader_matrices[std::size_t(k)].m[12], expect[k][0]);
        EXPECT_EQ(s.loader_matrices[std::size_t(k)].m[13], expect[k][1]);
        EXPECT_EQ(s.loader_matrices[std::size_t(k)].m[14], expect[k][2]);
    }
    // The nested frame's own matrix is kept in the hierarchy, not multiplied with its parent.
    ASSERT_EQ(s.frames.size(), 3u);
    ASSERT_EQ(s.frames[0].children.size(), 1u);
    EXPECT_EQ(s.frames[0].children[0].matrix.m[0], 2.0f);
    // Frames are A, C and D. The mesh Loose adds no frame, and C has no matrix of its own.
    EXPECT_FALSE(s.frames[1].has_matrix);
}

TEST(XReader, ToleratesLooseSeparatorsUnknownObjectsAndOddNumbers) {
    // Version 0302 and 64-bit floats in text, an unknown object holding a nested one and a quoted
    // brace, a comment glued to a number, a "-1.#IND00" value, a doubled comma and exponent
    // notation.
    const char* file = R"(xof 0302txt 0064
Header { 1; 0; 1; }
FrameCamera { Whatever { 1 2 3 } "}" }
Mesh m {
  3;
  0.0, 0.0# a comment right after a number
  -1.#IND00, 1.0, 0.0, 0.0,, 0.0; 1.0; 1e1;;
  1; 3; 0, 1, 2;;
}
)";
    XScene s = scene_of(bytes_of(file));
    ASSERT_EQ(s.meshes.size(), 1u);
    EXPECT_EQ(s.meshes[0].triangle_count(), 1u);
    // The third vertex's 1e1 gives the box maximum of 10 on z.
    EXPECT_EQ(s.meshes[0].box_max[2], 10.0f);
}

TEST(XReader, MalformedFilesFailNamingFileAndField) {
    // A valid one-triangle mesh left open, so each case appends a child and the closing brace.
    const std::string mesh_head = "xof 0303txt 0032\nMesh m { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3; 0,1,2;;\n";
    struct Case { const char* what; std::string text; const char* message; };
    const Case cases[] = {
        {"short file", "xof 03", "header"},
        {"wrong signature", "abc 0303txt 0032 ", "signature"},
        {"unknown format", "xof 0303cmp 0032", "format 'cmp '"},
        {"bad float size", "xof 0303txt 0016", "float size"},
        {"face index", "xof 0303txt 0032\nMesh m { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3; 0,1,3;; }", "index 3 out of range"},
        {"normal index", mesh_head + "MeshNormals { 1; 0;0;1;; 1; 3; 0,0,7;; } }", "index 7 out of range"},
        {"normal face count", mesh_head + "MeshNormals { 1; 0;0;1;; 0;; } }", "normal faces for 1 faces"},
        {"material index", mesh_head + "MeshMaterialList { 1; 1; 4;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; } } }", "material 4 out of range"},
        {"dangling material", mesh_head + "MeshMaterialList { 1; 1; 0;; { Nowhere } } }", "'Nowhere' names no object"},
        {"skin weight index", mesh_head + "SkinWeights { \"bone\"; 1; 9; 1.0; 1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1;; } }", "vertex index 9"},
        {"not closed", mesh_head, "not closed"},
        {"huge count", "xof 0303txt 0032\nMesh m { 4000000000; 0;0;0;; }", "larger than the file"},
        {"letters for numbers", "xof 0303txt 0032\nMesh m { three; }", "expected a number"},
        {"unclosed string", "xof 0303txt 0032\nTextureFilename { \"abc; }", "closing quote"},
        {"template of itself", "xof 0303txt 0032\ntemplate Loop { <11111111-2222-3333-4444-555555555555> Loop l; }\nLoop x { }", "too deep"},
        {"unknown member type", "xof 0303txt 0032\ntemplate T { <11111111-2222-3333-4444-555555555555> Nope n; }\nT x { 1; }", "unknown member type 'Nope'"},
        {"object without brace", "xof 0303txt 0032\nMesh m 3;", "without '{'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto x = read_x_file(bytes_of(c.text), "bad.x");
        std::string error;
        // A fault may be caught while reading or while building the scene. Both stages must name
        // the file first.
        if (x) {
            auto s = build_x_scene(x.value(), "bad.x");
            ASSERT_FALSE(s) << "accepted";
            error = s.error();
        } else {
            error = x.error();
        }
        EXPECT_EQ(error.rfind("bad.x: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(XReader, DeepNestingIsRefusedNotOverflowed) {
    std::string text = "xof 0303txt 0032\n";
    // 100000 unclosed frames must fail with a depth error, not use up the stack.
    for (int i = 0; i < 100000; ++i) text += "Frame {";
    auto x = read_x_file(bytes_of(text), "deep.x");
    ASSERT_FALSE(x);
    EXPECT_NE(x.error().find("too deep"), std::string::npos) << x.error();
}

TEST(XReader, MalformedBinaryAndCompressedBodiesFail) {
    auto bin = [](auto build) {
        BinaryX b;
        build(b);
        return b.file();
    };
    // An integer list that claims 1000 values and carries none.
    Bytes list_past_end = bin([](BinaryX& b) { b.name("Mesh").open().tok(6).put32(1000); });
    // A name with length 77 and no bytes.
    Bytes name_past_end = bin([](BinaryX& b) { b.tok(1).put32(77); });
    Bytes unknown_token = bin([](BinaryX& b) { b.name("Mesh").open().tok(99); });
    Bytes good = fixtures::ms_zip(scene_binary(32).body(), "bzip");
    Bytes no_signature = good;
    // Byte 24 is the 'C' of the first block: 16 header bytes, 4 total bytes, then two 16-bit
    // sizes.
    no_signature[24] = 'X';
    Bytes wrong_total = good;
    // Byte 16 is the low byte of the total size, so flipping it puts the size one off.
    wrong_total[16] ^= 1;
    Bytes cut = good;
    // Cutting 5 bytes truncates the deflate data of the only block.
    cut.resize(cut.size() - 5);
    struct Case { const char* what; Bytes file; const char* message; };
    const Case cases[] = {
        {"list runs past the end", list_past_end, "runs past the end"},
        {"name runs past the end", name_past_end, "runs past the end"},
        {"unknown token", unknown_token, "unknown token id 99"},
        {"no CK", no_signature, "CK signature"},
        {"size field", wrong_total, "size field"},
        {"cut block", cut, "block 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto x = read_x_file(c.file, "bad.x");
        ASSERT_FALSE(x);
        EXPECT_NE(x.error().find(c.message), std::string::npos) << x.error();
    }
}
