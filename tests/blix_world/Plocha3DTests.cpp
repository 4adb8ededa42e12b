// Plocha3D: the square's vertices, the buffer, the material and the draws.
#include "WorldFixture.h"

#include "Plocha3D.h"

using namespace blix;
using namespace world_tests;

namespace {

class Batch : public Engine {};

TEST_F(Batch, ASquareOfTwoTrianglesFacingDown)
{
    write_bytes(folder / "light.bmp", bmp(2, 2, 0xFF0000));
    write_bytes(folder / "other.bmp", bmp(2, 2, 0x00FF00));
    Plocha3D batch(*device, *textures, texture_folder());
    // Makes a square 50 wide on x and 30 deep on z, centred on the origin. That is two triangles,
    // six vertices of ten floats each (40 bytes).
    batch.NewPridajTrojuholnik2(50, 30, "light.bmp", 0.4f);
    ASSERT_EQ(batch.vertex_count(), 6);
    EXPECT_EQ(batch.stride(), 40);
    ASSERT_TRUE(batch.buffer());
    EXPECT_EQ(batch.buffer()->size(), 6u * 40);
    EXPECT_EQ(batch.buffer()->format(), 530u);
    EXPECT_EQ(textures->Cesta_textury(batch.texture_id()), texture_folder() + "light.bmp");
    // The transparency becomes the material's diffuse alpha when drawing.
    EXPECT_EQ(batch.transparency(), 0.4f);

    // Each corner keeps its texture coordinates: u = (x + S/2) / S, v = (D/2 - z) / D.
    for (const BatchVertex& v : batch.vertices()) {
        EXPECT_TRUE(v.x == -25 || v.x == 25);
        EXPECT_TRUE(v.z == -15 || v.z == 15);
        EXPECT_EQ(v.y, 0);
        EXPECT_EQ(v.nx, 0);
        EXPECT_EQ(v.ny, -1);
        EXPECT_EQ(v.nz, 0);
        // Corner (-25, 15) gives u 0 and v 0, and corner (25, -15) gives u 1 and v 1. The second
        // texture set repeats the first.
        EXPECT_EQ(v.u0, (v.x + 25) / 50);
        EXPECT_EQ(v.v0, (15 - v.z) / 30);
        EXPECT_EQ(v.u1, v.u0);
        EXPECT_EQ(v.v1, v.v0);
    }
    // The buffer holds exactly the bytes of the vertex array.
    EXPECT_EQ(std::memcmp(batch.buffer()->data(), batch.vertices().data(), 6 * 40), 0);

    device->clear_records();
    device->set_transform(TransformKind::World, matrix_translation(3, 0.02f, 4));
    batch.Render_Plocha_3D();
    // Each triangle is drawn on its own, from the same buffer.
    ASSERT_EQ(device->draws().size(), 2u) << "one draw per triangle";
    for (const DrawRecord& d : device->draws()) {
        EXPECT_EQ(d.type, PrimitiveType::TriangleList);
        EXPECT_EQ(d.primitive_count, 1u);
        EXPECT_EQ(d.format, 530u);
        EXPECT_EQ(d.state.material.diffuse.a, 0.4f);
        EXPECT_EQ(d.state.material.ambient.r, 1);
        EXPECT_EQ(d.state.material.specular.r, 0);
        EXPECT_EQ(d.state.world, matrix_translation(3, 0.02f, 4)) << "the caller's world transform";
        ASSERT_TRUE(d.state.textures[0]);
    }
    // The second draw starts at the fourth vertex.
    EXPECT_EQ(device->draws()[1].vertex<BatchVertex>(0).x, batch.vertices()[3].x);

    // A second square appends; the whole batch takes its texture and alpha.
    batch.NewPridajTrojuholnik2(2, 2, "other.bmp", 0.9f);
    EXPECT_EQ(batch.vertex_count(), 12);
    EXPECT_EQ(batch.buffer()->size(), 12u * 40);
    EXPECT_EQ(textures->Cesta_textury(batch.texture_id()), texture_folder() + "other.bmp");
    device->clear_records();
    batch.Render_Plocha_3D();
    ASSERT_EQ(device->draws().size(), 4u);
    EXPECT_EQ(device->draws()[3].state.material.diffuse.a, 0.9f);

    const float texture = batch.texture_id();
    // Reset drops the vertices and the buffer but keeps the texture and transparency. An empty
    // batch then draws nothing.
    batch.Reset_3D();
    EXPECT_EQ(batch.vertex_count(), 0);
    EXPECT_FALSE(batch.buffer());
    EXPECT_EQ(batch.texture_id(), texture);
    EXPECT_EQ(batch.transparency(), 0.9f);
    device->clear_records();
    batch.Render_Plocha_3D();
    EXPECT_TRUE(device->draws().empty());
}

TEST_F(Batch, AMissingImageFallsBackAndTheProgramKeepsOneBatch)
{
    Plocha3D batch(*device, *textures, texture_folder());
    batch.NewPridajTrojuholnik2(50, 50, "light.dds", 0.4f);
    // A missing image makes the batch use nic.bmp from the texture folder.
    EXPECT_EQ(textures->Cesta_textury(batch.texture_id()), texture_folder() + "nic.bmp");
    // Plocha_3D returns the same object on every call.
    EXPECT_EQ(&Plocha_3D(), &Plocha_3D());
}

} // namespace
