// FileX_Load on small X files: how frames and meshes are flattened, boxes into
// the collision library, faults that end a load, drawing and culling, picking
// and the box, name and triangle queries.
#include "EngineFixture.h"

#include "FileX_Load.h"
#include "Help.h"
#include "Inicializacia.h"

#include <algorithm>

using namespace blix;
using namespace engine_tests;

namespace {

// Each loader is built over the fixture's headless device and texture manager. It also gets the
// temporary folder with a trailing slash, where "nic.bmp" serves as the fallback texture.
class FileXLoad : public Engine {
protected:
    // Returned by value, so each case and each test starts from an empty loader.
    FileX_Load make() { return FileX_Load(*device, *textures, texture_folder()); }

    // Counts only draws that are triangle lists in the mesh vertex format, each matching draw
    // adding one. Other draws, such as the box edges drawn in the white-box mode, are left out.
    std::size_t mesh_draws() const
    {
        std::size_t n = 0;
        for (const auto& d : device->draws())
            n += d.type == PrimitiveType::TriangleList && d.format == kMeshVertexFormat;
        return n;
    }
};

struct FlattenCase {
    const char* what;
    std::string body;
    std::vector<Vector3> translations;  // per model
    // Checked through m[0][2], which the quarter-turn matrix sets to -1 and the identity leaves 0.
    std::vector<bool> turned;           // per model: the matrix holds the quarter turn
};

// The matrix a mesh gets is the last FrameTransformMatrix read before it in file order. Nested
// frames are not multiplied, and the parent's matrix is not restored after a child frame closes. A
// mesh at top level after a frame gets the identity.
TEST_F(FileXLoad, FlattensFramesTheLastMatrixReadBeforeAMeshWins)
{
    // The box spans (-1, 0, -1)..(1, 2, 1), so each expected box is the translation plus these
    // offsets.
    const std::string box = x_box_mesh("m", -1, 0, -1, 1, 2, 1);
    const std::vector<FlattenCase> cases = {
        {"one frame, matrix then mesh", "Frame A {" + x_matrix(5, 0, 7, true) + box + "}", {{5, 0, 7}}, {true}},
        {"two sibling frames",
         "Frame A {" + x_matrix(1, 0, 0) + box + "} Frame B {" + x_matrix(0, 0, 3) + box + "}",
         {{1, 0, 0}, {0, 0, 3}},
         {false, false}},
        {"matrix without mesh, then mesh without matrix",
         "Frame A {" + x_matrix(4, 0, 4) + "} Frame B {" + box + "}", {{4, 0, 4}}, {false}},
        {"nested frames are not multiplied",
         "Frame A {" + x_matrix(1, 0, 0) + "Frame B {" + x_matrix(0, 0, 2) + box + "} }", {{0, 0, 2}}, {false}},
        {"parent matrix not restored after a child frame",
         "Frame A {" + x_matrix(1, 0, 0) + "Frame B {" + x_matrix(0, 0, 2) + "}" + box + "}", {{0, 0, 2}}, {false}},
        {"two meshes in one frame share its matrix", "Frame A {" + x_matrix(3, 1, 0) + box + box + "}",
         {{3, 1, 0}, {3, 1, 0}},
         {false, false}},
        {"top-level mesh after a frame gets the identity",
         "Frame A {" + x_matrix(9, 0, 9) + box + "}" + box, {{9, 0, 9}, {0, 0, 0}}, {false, false}},
    };
    for (const FlattenCase& c : cases) {
        SCOPED_TRACE(c.what);
        FileX_Load x = make();
        ASSERT_TRUE(x.Load(write("f.x", x_header() + c.body), false)) << x.last_error();
        // model_count returns a float, so the expected count is converted to match.
        ASSERT_EQ(x.model_count(), float(c.translations.size()));
        for (std::size_t k = 0; k < c.translations.size(); ++k) {
            const Matrix& m = x.matrices()[k];
            const Vector3 t = c.translations[k];
            // The translation sits in row 3, as with row vectors multiplied on the left.
            EXPECT_EQ((Vector3{m.m[3][0], m.m[3][1], m.m[3][2]}), t);
            EXPECT_EQ(m.m[0][2], c.turned[k] ? -1.0f : 0.0f);
            // The box is the vertex box moved by the translation only.
            EXPECT_EQ(x.models()[k].box_min, (Vector3{t.x - 1, t.y, t.z - 1}));
            // For the turned case with t = (5, 0, 7), the box is still (4, 0, 6)..(6, 2, 8). The
            // quarter turn does not change it.
            EXPECT_EQ(x.models()[k].box_max, (Vector3{t.x + 1, t.y + 2, t.z + 1}));
        }
    }
}

// The collision database is sized to 1500 in SetUp. Here it is only queried after each load.
TEST_F(FileXLoad, BoxesGoIntoTheCollisionLibraryOnlyWhenAsked)
{
    const std::string file = write("b.x", x_header() + "Frame A {" + x_matrix(10, 0, 0) +
                                              x_box_mesh("a", 0, 0, 0, 1, 1, 1) + "} Frame B {" + x_matrix(0, 0, 20) +
                                              x_box_mesh("b", 0, 0, 0, 1, 3, 1) + "}");
    const float r = 0.1f;
    // Mesh a moved by (10, 0, 0) spans (10, 0, 0)..(11, 1, 1), and in_a lies in its middle. Mesh b
    // moved by (0, 0, 20) spans x 0..1, y 0..3, z 20..21, and in_b lies inside it.
    const QuarvikVector in_a{10.5f, 0.5f, 0.5f}, in_b{0.5f, 0.5f, 20.5f};
    FileX_Load without = make();
    ASSERT_TRUE(without.Load(file, false));
    // After a load with the second argument false, neither point meets a box.
    EXPECT_FALSE(quarvik().DatabazaBBoxuDetekcia(&in_a, &r));
    EXPECT_FALSE(quarvik().DatabazaBBoxuDetekcia(&in_b, &r));

    FileX_Load with = make();
    ASSERT_TRUE(with.Load(file, true));
    ASSERT_TRUE(quarvik().DatabazaBBoxuDetekcia(&in_a, &r));
    // DatabazaBBoxuMaxY reports the top of the box just met plus 0.001: 1 becomes 1.001 for a, and
    // 3 becomes 3.001 for b.
    EXPECT_FLOAT_EQ(quarvik().DatabazaBBoxuMaxY(), 1.001f);
    ASSERT_TRUE(quarvik().DatabazaBBoxuDetekcia(&in_b, &r));
    EXPECT_FLOAT_EQ(quarvik().DatabazaBBoxuMaxY(), 3.001f);
}

// A fault makes Load return false with a non-empty last_error.
TEST_F(FileXLoad, FaultsEndTheLoadKeepingWhatWasReadAndNeverCrash)
{
    const std::string good = "Frame A {" + x_matrix(1, 0, 0) + x_box_mesh("a", 0, 0, 0, 1, 1, 1) + "}";
    struct Case {
        const char* what;
        std::string text;
        bool loads;
        float models;
    };
    // A missing reference keeps the one model read before it. A reference to a mesh of the file
    // adds a second model. A short matrix, a non-X text or a cut-off file leaves no models. A face
    // index past the vertex count still loads, with two models.
    const std::vector<Case> cases = {
        {"reference to an object the file lacks", x_header() + good + "Frame B { { Missing } }", false, 1},
        {"reference to a mesh of the file is loaded",
         x_header() + x_box_mesh("shared", 0, 0, 0, 2, 2, 2) + "Frame B {" + x_matrix(0, 0, 5) + "{ shared } }", true, 2},
        {"transform matrix with too few values", x_header() + good + "Frame B { FrameTransformMatrix { 1.0, 2.0;; } }",
         false, 0},
        {"not an X file", "hello", false, 0},
        {"cut short", (x_header() + good).substr(0, 60), false, 0},
        {"mesh face naming a vertex that is not there", x_header() + good +
         "Mesh bad { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,7;; }", true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FileX_Load x = make();
        EXPECT_EQ(x.Load(write("e.x", c.text), false), c.loads);
        if (!c.loads) {
            EXPECT_FALSE(x.last_error().empty());
        }
        EXPECT_EQ(x.model_count(), c.models);
    }
    FileX_Load missing = make();
    // A file that does not exist fails even when boxes are asked for, and leaves the count at 0.
    EXPECT_FALSE(missing.Load((folder / "nothing.x").string(), true));
    EXPECT_EQ(missing.model_count(), 0);
}

TEST_F(FileXLoad, DrawsEveryMeshWithItsMaterialTextureAndMatrix)
{
    // Green here against the grey 0x808080 "nic.bmp" from SetUp, so the pixel checks below can
    // tell which image was bound.
    write_bytes(folder / "stone.bmp", bmp(2, 2, 0x00FF00));
    FileX_Load x = make();
    ASSERT_TRUE(x.Load(write("d.x", x_header() + "Frame A {" + x_matrix(2, 0, 0) +
                                        x_box_mesh("a", 0, 0, 0, 1, 1, 1, "STONE.BMP") + "}" +
                                        x_box_mesh("b", 0, 0, 0, 1, 1, 1)),
                       false));
    // A material without a texture name is bound with the fallback image.
    EXPECT_EQ(x.models()[0].texture_ids[0], textures->Hladaj_texturu("STONE.BMP"));
    // The X file names "STONE.BMP" in capitals, yet it resolves to the lowercase file, so the
    // lookup ignores case.
    EXPECT_EQ(textures->Cesta_textury(x.models()[0].texture_ids[0]), (folder / "stone.bmp").string());
    EXPECT_EQ(textures->Cesta_textury(x.models()[1].texture_ids[0]), texture_folder() + "nic.bmp");
    // The second argument draws the meshes and the third draws the box edges, as the later calls
    // show. The fourth turns culling on, as the culling test shows.
    x.Render_D3DXMesh(fill_mode::kWireframe, true, false, false);
    ASSERT_EQ(mesh_draws(), 2u);
    const DrawRecord& first = device->draws()[0];
    // Where the drawn corners land in the world (the draw may carry the
    // frame's matrix or vertices already moved by it).
    const auto world_xs = [](const DrawRecord& d) {
        // Applies the row-vector transform x' = x·m00 + y·m10 + z·m20 + m30. The result is the
        // same whether the translation is carried in the draw's world matrix or already baked into
        // the vertices.
        std::vector<float> xs;
        for (std::uint32_t i : d.indices) {
            const MeshVertex v = d.vertex<MeshVertex>(i);
            const Matrix& w = d.state.world;
            xs.push_back(v.x * w.m[0][0] + v.y * w.m[1][0] + v.z * w.m[2][0] + w.m[3][0]);
        }
        return xs;
    };
    const std::vector<float> moved = world_xs(first), unmoved = world_xs(device->draws()[1]);
    // Two triangles give six indices. Mesh a moved by 2 spans x 2..3, while mesh b, at the
    // identity, spans x 0..1.
    ASSERT_EQ(moved.size(), 6u);
    EXPECT_EQ(*std::min_element(moved.begin(), moved.end()), 2.0f);
    EXPECT_EQ(*std::max_element(moved.begin(), moved.end()), 3.0f);
    ASSERT_EQ(unmoved.size(), 6u);
    EXPECT_EQ(*std::min_element(unmoved.begin(), unmoved.end()), 0.0f);
    EXPECT_EQ(*std::max_element(unmoved.begin(), unmoved.end()), 1.0f);
    EXPECT_EQ(first.state.render[std::size_t(RenderState::FillMode)], fill_mode::kWireframe);
    EXPECT_EQ(first.state.material.ambient.r, first.state.material.diffuse.r);
    // Masked with 0xFFFFFF so that only the colour is compared and the alpha byte is ignored.
    EXPECT_EQ(first.state.textures[0]->pixel(0, 0) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(device->draws()[1].state.textures[0]->pixel(0, 0) & 0xFFFFFF, 0x808080u);

    device->clear_records();
    x.Render_D3DXMesh(fill_mode::kSolid, false, true, false);
    // Two boxes with twelve edges each make 24 draws, none of them meshes, because the second
    // argument is false.
    EXPECT_EQ(device->draws().size(), 24u) << "twelve white edges per box";

    // After Uvolni_pamet_FileX nothing is drawn. The same loader can still Load again, and its
    // models are then only those of the new file.
    x.Uvolni_pamet_FileX();
    device->clear_records();
    x.Render_D3DXMesh(fill_mode::kSolid, true, true, false);
    EXPECT_TRUE(device->draws().empty());
    ASSERT_TRUE(x.Load(write("n.x", x_header() + x_box_mesh("again", 0, 0, 0, 1, 1, 1)), false));
    EXPECT_EQ(x.model_count(), 1);
    EXPECT_EQ(x.models()[0].name, "again");
}

// Texture names lead to files inside the texture folder only, the ".jpg"
// stand-in included: a name that leaves it through a symbolic link gets
// "nic.bmp" and the file outside is never read.
TEST_F(FileXLoad, TextureNamesThatLeaveTheFolderThroughALinkGetTheFallback)
{
    // A sibling of the texture folder, so it lies outside it. TearDown removes only the texture
    // folder, which is why this folder is removed at the end.
    const fs::path outside = folder.string() + "-outside";
    fs::create_directories(outside);
    write_bytes(outside / "secret.bmp", bmp(2, 2, 0xFF0000));
    fs::create_symlink(outside / "secret.bmp", folder / "leak.bmp");
    fs::create_symlink(outside / "secret.bmp", folder / "stand-in.jpg");
    write_bytes(folder / "jpgonly.jpg", bmp(2, 2, 0x0000FF));
    FileX_Load x = make();
    ASSERT_TRUE(x.Load(write("t.x", x_header() + x_box_mesh("a", 0, 0, 0, 1, 1, 1, "leak.bmp") +
                                        x_box_mesh("b", 0, 0, 0, 1, 1, 1, "stand-in.bmp") +
                                        x_box_mesh("c", 0, 0, 0, 1, 1, 1, "JPGONLY.bmp")),
                       false))
        << x.last_error();
    EXPECT_EQ(textures->Cesta_textury(x.models()[0].texture_ids[0]), texture_folder() + "nic.bmp");
    EXPECT_EQ(textures->Cesta_textury(x.models()[1].texture_ids[0]), texture_folder() + "nic.bmp");
    // A stand-in inside the folder is still found.
    EXPECT_EQ(textures->Cesta_textury(x.models()[2].texture_ids[0]), (folder / "jpgonly.jpg").string());
    fs::remove_all(outside);
}

// A mesh named by many references is built once and shared; frames that name
// each other by reference over and over cannot make a small file load for
// ever: the load stops with a reason once the references cost more than the
// file's size allows.
TEST_F(FileXLoad, ReferencesCostNoMoreThanTheFileAllows)
{
    // One top-level mesh plus three frames naming it at x = 0, 10 and 20 gives four models: index
    // 0 is the mesh itself and indices 1 to 3 are the references.
    std::string shared = x_header() + x_box_mesh("shared", 0, 0, 0, 1, 1, 1);
    for (int i = 0; i < 3; ++i)
        shared += "Frame F" + std::to_string(i) + " {" + x_matrix(float(10 * i), 0, 0) + "{ shared } }\n";
    FileX_Load x = make();
    ASSERT_TRUE(x.Load(write("s.x", shared), false)) << x.last_error();
    ASSERT_EQ(x.model_count(), 4);
    // Models 1 and 3 share one mesh, yet model 3's box moves with its frame: x 0..1 plus 20 gives
    // 20..21.
    EXPECT_EQ(x.models()[1].mesh, x.models()[3].mesh);
    EXPECT_EQ(x.models()[3].box_min.x, 20.0f);
    EXPECT_EQ(x.models()[3].box_max.x, 21.0f);

    // Ten levels of frames, each naming the one below ten times: 10^10 meshes.
    std::string nested = x_header() + "Frame L0 {" + x_box_mesh("m", 0, 0, 0, 1, 1, 1) + "}\n";
    // L0 holds one mesh, and each higher level names the level below ten times, so L10 would
    // expand to 10^10 models.
    for (int level = 1; level <= 10; ++level) {
        nested += "Frame L" + std::to_string(level) + " {";
        for (int k = 0; k < 10; ++k)
            nested += " { L" + std::to_string(level - 1) + " }";
        nested += " }\n";
    }
    FileX_Load bomb = make();
    EXPECT_FALSE(bomb.Load(write("n.x", nested), false));
    EXPECT_NE(bomb.last_error().find("by reference more often than its size allows"), std::string::npos) << bomb.last_error();
    // The load stops partway, and what it keeps stays bounded.
    EXPECT_LE(bomb.model_count(), 70000);
}

TEST_F(FileXLoad, CullingKeepsWhatLiesInTheViewFanAroundTheCamera)
{
    // Near plane 0.1, far plane 100.
    Set_Projection(0.1f, 100.0f);
    struct Case {
        float yaw;
        Vector3 at;
        bool drawn;
    };
    // The camera stands at (0, 10, 0). A yaw of 0 looks along +z, 180 along -z, 90 along +x and
    // 270 along -x. Boxes about 10 ahead are kept. Boxes behind, 40 to the side or 36 ahead are
    // culled.
    const Case cases[] = {
        {0, {0, 0, 10}, true},     {0, {0, 0, -12}, false},  {0, {40, 0, 0}, false},  {0, {0, 0, 36}, false},
        {180, {0, 0, -10}, true},  {180, {0, 0, 12}, false}, {90, {10, 0, 0}, true},  {90, {-12, 0, 0}, false},
        {270, {-40, 0, 0}, false}, {270, {-10, 0, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "yaw " << c.yaw << " box at " << c.at.x << "," << c.at.z);
        Camera_Position = {0, 10, 0};
        Camera_Yaw = c.yaw;
        Camera_Pitch = 57;
        // Called after setting the camera globals and before the render, so the culling uses this
        // case's camera.
        Update_Camera(kFalse, kFalse, kFalse);
        FileX_Load x = make();
        ASSERT_TRUE(x.Load(write("c.x", x_header() + "Frame A {" + x_matrix(c.at.x, c.at.y, c.at.z) +
                                            x_box_mesh("a", -0.5f, 0, -0.5f, 0.5f, 1, 0.5f) + "}"),
                           false));
        device->clear_records();
        x.Render_D3DXMesh(fill_mode::kSolid, true, false, true);
        EXPECT_EQ(mesh_draws(), c.drawn ? 1u : 0u);
        device->clear_records();
        x.Render_D3DXMesh(fill_mode::kSolid, true, false, false);
        EXPECT_EQ(mesh_draws(), 1u) << "without culling every model is drawn";
    }
}

// The projection has a 50° vertical field of view (π/3.6) over 640/480. The view has the camera at
// (0, 0, -10) looking along +z at the origin.
class Picking : public FileXLoad {
protected:
    void SetUp() override
    {
        FileXLoad::SetUp();
        device->set_transform(TransformKind::Projection,
                              matrix_perspective_fov_lh(kPi / 3.6f, 640.0f / 480.0f, 0.1f, 100.0f));
        device->set_transform(TransformKind::View, matrix_look_at_lh({0, 0, -10}, {0, 0, 0}, {0, 1, 0}));
    }
};

// The front square is 4 wide at z = 0, the back square is 6 wide moved to z = 5, and the aside
// square lies out of view. The click hits both the front and the back square. Back is model 1, so
// it wins although it is farther away.
TEST_F(Picking, TheHigherModelIndexWinsEvenBehindAndTheHitFaceIsKept)
{
    FileX_Load x = make();
    ASSERT_TRUE(x.Load(write("p.x", x_header() + x_quad("front", -2, -2, 2, 2, 0) + "Frame B {" +
                                        x_matrix(0, 0, 5) + x_quad("back", -3, -3, 3, 3, 0) + "}" +
                                        x_quad("aside", 10, 10, 12, 12, 0)),
                       false));
    // Up and left of the centre: the second triangle (corners 0, 2, 3) of each square.
    EXPECT_EQ(x.Zisti_oznaceny_objekt(300, 220), 1.0f);
    EXPECT_EQ(x.ID_face_oznaceneho_objektu(), 1);
    // The barycentric coordinates name the point where the ray met the face.
    const Viewport vp = device->viewport();
    const Matrix& proj = device->transform(TransformKind::Projection);
    const Matrix& view = device->transform(TransformKind::View);
    // Unprojecting through model 1's own matrix gives the ray in that model's space. The hit is
    // then read as n + (f - n)·Hit_Distance, which treats the distance as a fraction of the way
    // from the near point to the far point.
    const Vector3 n = vec3_unproject({300, 220, 0}, vp, proj, view, x.matrices()[1]);
    const Vector3 f = vec3_unproject({300, 220, 1}, vp, proj, view, x.matrices()[1]);
    const Vector3 hit = n + (f - n) * x.Hit_Distance();
    // Corners 0, 2 and 3 of the back square in its own space, so hit = a + (b - a)·u + (c - a)·v.
    const Vector3 a{-3, -3, 0}, b{3, 3, 0}, c{-3, 3, 0};
    const Vector3 from_uv = a + (b - a) * x.Hit_U() + (c - a) * x.Hit_V();
    EXPECT_NEAR(hit.x, from_uv.x, 1e-3);
    EXPECT_NEAR(hit.y, from_uv.y, 1e-3);
    // Near 0 because the square lies in the plane z = 0 of its own space.
    EXPECT_NEAR(hit.z, 0.0f, 1e-3);

    // Picks at the pixel and draws only the picked model. It uses that model's world matrix, with
    // z translation 5, and blends with source colour and destination alpha.
    x.Render_Selected_D3DXMesh(300, 220, fill_mode::kSolid, true, false);
    EXPECT_EQ(x.Meno_oznaceneho_objektu(), "back");
    EXPECT_EQ(x.ID_oznaceneho_objektu(), 1.0f);
    ASSERT_EQ(mesh_draws(), 1u);
    const DeviceState& s = device->draws()[0].state;
    EXPECT_EQ(s.world.m[3][2], 5.0f);
    EXPECT_EQ(s.render[std::size_t(RenderState::SrcBlend)], blend::kSrcColor);
    EXPECT_EQ(s.render[std::size_t(RenderState::DestBlend)], blend::kDestAlpha);
    EXPECT_EQ(s.render[std::size_t(RenderState::AlphaBlendEnable)], 1u);

    device->clear_records();
    // (5, 5) lies near the screen corner where no square is, so the name clears, both IDs become
    // -1 and nothing is drawn.
    x.Render_Selected_D3DXMesh(5, 5, fill_mode::kSolid, true, true);
    EXPECT_EQ(x.Meno_oznaceneho_objektu(), "");
    EXPECT_EQ(x.ID_oznaceneho_objektu(), -1.0f);
    EXPECT_EQ(x.ID_face_oznaceneho_objektu(), -1);
    EXPECT_TRUE(device->draws().empty());
}

TEST_F(FileXLoad, BoxQueryNameLookupAndTriangleHandOver)
{
    FileX_Load x = make();
    // Crate 0 spans (0, 0, 10)..(2, 1, 12), the wall spans (5, 0, 0)..(6, 4, 1), and crate 2 spans
    // (8, 0, 0)..(9, 1, 1).
    ASSERT_TRUE(x.Load(write("q.x", x_header() + "Frame A {" + x_matrix(0, 0, 10) +
                                        x_box_mesh("crate", 0, 0, 0, 2, 1, 2) + "}" +
                                        x_box_mesh("wall", 5, 0, 0, 6, 4, 1) + x_box_mesh("crate", 8, 0, 0, 9, 1, 1)),
                       false));
    struct Case {
        const char* what;
        Vector3 p;
        float half;
        std::string ignore;
        bool touched;
        float top;
    };
    // Overlap is strict. 4.5 + 0.5 = 5 only meets the wall's min x and misses. 4.6 + 0.5 = 5.1
    // passes it and touches, giving top 4 + 0.001. A miss resets Bbox_Y to 0.
    const Case cases[] = {
        {"inside the first box", {1, 0.5f, 11}, 0.1f, "", true, 1.001f},
        {"face exactly touching (x + box = min x)", {4.5f, 1, 0.5f}, 0.5f, "", false, 0},
        {"just over the face", {4.6f, 1, 0.5f}, 0.5f, "", true, 4.001f},
        {"ignored by name", {5.5f, 1, 0.5f}, 0.1f, "wall", false, 0},
        {"nowhere", {50, 0, 50}, 1, "", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(x.Detekcia_B_Boxu(c.p, c.half, c.ignore), c.touched);
        EXPECT_FLOAT_EQ(x.Bbox_Y(), c.top);
    }

    // Returns the index of the last model with that name as a float, and 0 when no name matches.
    EXPECT_EQ(x.Hladaj_ID_Modelu("crate"), 2.0f) << "the later of two equal names";
    EXPECT_EQ(x.Hladaj_ID_Modelu("wall"), 1.0f);
    EXPECT_EQ(x.Hladaj_ID_Modelu("none"), 0.0f);

    std::vector<Vector3> points;
    const auto collect = [&](float px, float py, float pz) { points.push_back({px, py, pz}); };
    // Prenes_udaje calls the callback once per triangle vertex of the list that
    // Vytvor_zoznam_trojuholnikov built. Before such a list exists, it calls nothing.
    x.Prenes_udaje(0, collect);
    EXPECT_TRUE(points.empty()) << "a load builds no triangle lists";
    ASSERT_TRUE(x.Vytvor_zoznam_trojuholnikov(0));
    // There are only three models, so index 7 is refused.
    EXPECT_FALSE(x.Vytvor_zoznam_trojuholnikov(7));
    x.Prenes_udaje(0, collect);
    ASSERT_EQ(points.size(), 6u);
    EXPECT_EQ(x.models()[0].triangle_vertex_count, 6.0f);
    // Model 0's corners moved by (0, 0, 10), in face order 0, 1, 2 and then 0, 2, 3. For example,
    // corner 2 at (2, 1, 2) becomes (2, 1, 12).
    const Vector3 expected[6] = {{0, 0, 10}, {2, 0, 10}, {2, 1, 12}, {0, 0, 10}, {2, 1, 12}, {0, 1, 12}};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(points[std::size_t(i)], expected[i]) << i;
}

} // namespace
