// The device keeps every state readable and checks each draw against its data.
#include "HeadlessDevice.h"
#include "Window.h"

#include <gtest/gtest.h>

namespace blix {
namespace {

TEST(VertexFormats, LayoutsOfTheFormatsTheGameUses)
{
    // Each case gives a format's stride and the byte offset of each vertex part, -1 where the
    // format has no such part.
    struct Case {
        std::uint32_t format;
        std::uint32_t stride;
        int normal, diffuse, specular, tex0, tex1;
        bool pretransformed;
    } cases[] = {
        {274, 32, 12, -1, -1, 24, -1, false},
        {452, 32, -1, 16, 20, 24, -1, true},
        {530, 40, 12, -1, -1, 24, 32, false},
        {0x142, 24, -1, 12, -1, 16, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        const VertexLayout l = vertex_layout(c.format);
        EXPECT_EQ(l.stride, c.stride);
        EXPECT_EQ(l.normal, c.normal);
        EXPECT_EQ(l.diffuse, c.diffuse);
        EXPECT_EQ(l.specular, c.specular);
        EXPECT_EQ(l.texcoord[0], c.tex0);
        EXPECT_EQ(l.texcoord[1], c.tex1);
        EXPECT_EQ(l.pretransformed, c.pretransformed);
    }
    // Stride 0 marks a format the layout function cannot lay out.
    for (std::uint32_t bad : {0u, 0x010u, 0x302u, 0x1002u})
        EXPECT_EQ(vertex_layout(bad).stride, 0u) << bad;
}

TEST(HeadlessDevice, StartsWithTheDocumentedDefaults)
{
    HeadlessDevice d;
    EXPECT_EQ(d.render_state(RenderState::Lighting), 1u);
    EXPECT_EQ(d.render_state(RenderState::CullMode), cull_mode::kCounterClockwise);
    EXPECT_EQ(d.render_state(RenderState::FillMode), fill_mode::kSolid);
    EXPECT_EQ(d.render_state(RenderState::AlphaBlendEnable), 0u);
    EXPECT_FLOAT_EQ(d.render_state_float(RenderState::PointSize), 1.0f);
    EXPECT_EQ(d.texture_stage_state(0, TextureStageState::ColorOp), texture_op::kModulate);
    EXPECT_EQ(d.texture_stage_state(1, TextureStageState::ColorOp), texture_op::kDisable);
    EXPECT_EQ(d.texture_stage_state(7, TextureStageState::ColorOp), 0u) << "no such stage";
    EXPECT_EQ(d.viewport().width, 640u);
    EXPECT_EQ(d.viewport().height, 480u);
    EXPECT_TRUE(matrix_is_identity(d.transform(TransformKind::World)));
}

// Twelve spot lights are set and enabled, more than the eight drawn at once; the device must still
// keep and report each one.
TEST(HeadlessDevice, KeepsLightsBeyondTheEightDrawnAtOnce)
{
    HeadlessDevice d;
    Light spot;
    spot.type = LightType::Spot;
    spot.range = 30;
    for (std::uint32_t i = 0; i < 12; ++i) {
        spot.position = {static_cast<float>(i), 1, 0};
        ASSERT_TRUE(d.set_light(i, spot));
        ASSERT_TRUE(d.enable_light(i, true));
    }
    Light back;
    ASSERT_TRUE(d.get_light(11, back));
    EXPECT_EQ(back.position.x, 11.0f);
    EXPECT_EQ(back.type, LightType::Spot);
    EXPECT_TRUE(d.light_enabled(11));
    // Light 40 was never set; enabling it creates it with a default directional light, which
    // get_light then returns.
    EXPECT_TRUE(d.enable_light(40, true)) << "an unset light can be switched on";
    ASSERT_TRUE(d.get_light(40, back));
    EXPECT_EQ(back.type, LightType::Directional);
    // kMaxLights is the first index refused.
    EXPECT_FALSE(d.set_light(kMaxLights, spot));
    EXPECT_FALSE(d.get_light(100, back));
    EXPECT_FALSE(d.light_enabled(100));
}

TEST(HeadlessDevice, RecordsDrawsWithTheStateTheyWereMadeIn)
{
    HeadlessDevice d;
    // The bytes are RGBA per pixel and pixel() returns 0xAARRGGBB, so (255,0,0,255) reads
    // 0xFFFF0000 and (0,0,255,128) reads 0x800000FF; a pixel outside the 2 x 1 texture reads 0.
    auto texture = d.create_texture(2, 1, std::array<std::uint8_t, 8>{255, 0, 0, 255, 0, 0, 255, 128}.data());
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(texture->pixel(1, 0), 0x800000FFu);
    EXPECT_EQ(texture->pixel(2, 0), 0u);
    d.set_texture(0, texture);
    d.set_transform(TransformKind::World, matrix_translation(1, 2, 3));
    d.set_vertex_format(kParticleVertexFormat);
    ParticleVertex points[3] = {{0, 0, 0, 0xFFFF8000u, 0, 0}, {1, 0, 0, 0, 0, 0}, {2, 0, 0, 0, 0, 0}};
    ASSERT_TRUE(d.begin_scene());
    ASSERT_TRUE(d.draw_primitive_up(PrimitiveType::PointList, 3, points, sizeof(ParticleVertex)));
    // Changing the world transform after the draw must not change its record, which keeps the
    // state at draw time, so m[3][2] still holds the z translation 3.
    d.set_transform(TransformKind::World, matrix_identity());
    ASSERT_EQ(d.draws().size(), 1u);
    const DrawRecord& r = d.draws()[0];
    // For a point list the primitive count is the number of points.
    EXPECT_EQ(r.primitive_count, 3u);
    EXPECT_EQ(r.format, 0x142u);
    EXPECT_EQ(r.vertex<ParticleVertex>(0).diffuse, 0xFFFF8000u);
    EXPECT_EQ(r.vertex<ParticleVertex>(2).x, 2.0f);
    EXPECT_EQ(r.state.world.m[3][2], 3.0f);
    EXPECT_EQ(r.state.textures[0], texture);
}

TEST(HeadlessDevice, RefusesDrawsThatDoNotFitTheirData)
{
    HeadlessDevice d;
    d.set_vertex_format(kMeshVertexFormat);
    MeshVertex tri[3] = {};
    const std::uint16_t good[3] = {0, 1, 2};
    const std::uint16_t beyond[3] = {0, 1, 3};
    // The mesh format's stride is 32, so 24 is too short; index 3 needs a fourth vertex of the
    // three given.
    EXPECT_TRUE(d.draw_indexed_primitive_up(PrimitiveType::TriangleList, 0, 3, 1, good, IndexFormat::Bits16, tri, 32));
    EXPECT_FALSE(d.draw_indexed_primitive_up(PrimitiveType::TriangleList, 0, 3, 1, beyond, IndexFormat::Bits16, tri, 32))
        << "index past the vertices";
    EXPECT_FALSE(d.draw_primitive_up(PrimitiveType::TriangleList, 1, tri, 24)) << "stride below the format's";
    EXPECT_FALSE(d.draw_primitive_up(PrimitiveType::TriangleList, 0, tri, 32)) << "nothing to draw";
    d.set_vertex_format(0);
    EXPECT_FALSE(d.draw_primitive_up(PrimitiveType::TriangleList, 1, tri, 32)) << "no vertex format";

    // A buffer of 6 batch vertices: triangle lists from vertex 0 for 2 triangles (0 to 5) and from
    // 3 for 1 (3 to 5) fit, while from 1 for 2 (1 to 6) and from 6 run past the last vertex.
    d.set_vertex_format(kBatchVertexFormat);
    auto buffer = d.create_vertex_buffer(6 * sizeof(BatchVertex), kBatchVertexFormat);
    ASSERT_TRUE(buffer);
    // Writing 2 vertices at vertex 5 would end at vertex 7, past the 6.
    EXPECT_FALSE(buffer->write(5 * sizeof(BatchVertex), tri, 2 * sizeof(BatchVertex))) << "past the end";
    d.set_stream_source(buffer, sizeof(BatchVertex));
    EXPECT_TRUE(d.draw_primitive(PrimitiveType::TriangleList, 0, 2));
    EXPECT_TRUE(d.draw_primitive(PrimitiveType::TriangleList, 3, 1));
    EXPECT_FALSE(d.draw_primitive(PrimitiveType::TriangleList, 1, 2)) << "runs past the buffer";
    EXPECT_FALSE(d.draw_primitive(PrimitiveType::TriangleList, 6, 1));

    auto indices = d.create_index_buffer(3, IndexFormat::Bits16);
    ASSERT_TRUE(indices->write16(0, good, 3));
    // The second argument acts as the base vertex: with 3 the indices 0 to 2 reach vertices 3 to
    // 5, with 4 they would reach vertex 6.
    d.set_indices(indices, 3);
    EXPECT_TRUE(d.draw_indexed_primitive(PrimitiveType::TriangleList, 0, 3, 0, 1));
    d.set_indices(indices, 4);
    EXPECT_FALSE(d.draw_indexed_primitive(PrimitiveType::TriangleList, 0, 3, 0, 1)) << "base vertex too far";
    // Only the four draws that passed their checks are recorded; refused ones leave no record.
    EXPECT_EQ(d.draws().size(), 4u);

    // A zero or over-large texture size and a format with no layout make no resource.
    EXPECT_FALSE(d.create_texture(0, 4, nullptr));
    EXPECT_FALSE(d.create_texture(9000, 4, nullptr));
    EXPECT_FALSE(d.create_vertex_buffer(64, 0x1002));
}

TEST(HeadlessWindow, RefusesTheDeviceWhenAskedAndDeliversEventsInOrder)
{
    HeadlessWindow w;
    w.refuse_device(true);
    EXPECT_FALSE(w.create_device({}));
    w.refuse_device(false);
    auto device = w.create_device({});
    ASSERT_TRUE(device);
    EXPECT_EQ(device->back_buffer_width(), 640);

    struct Log : WindowEvents {
        std::string seen;
        void on_mouse_down(int b, float, float) override { seen += "down" + std::to_string(b) + " "; }
        void on_mouse_move(float x, float y) override { seen += "move" + std::to_string(int(x)) + "," + std::to_string(int(y)) + " "; }
        void on_close() override { seen += "close"; }
    } log;
    // Events queued before pump_events reach the handlers in queue order; Log writes each into
    // seen.
    w.queue_mouse_move(3, 4);
    w.queue_mouse_down(2, 3, 4);
    w.queue_close();
    w.pump_events(log);
    EXPECT_EQ(log.seen, "move3,4 down2 close");
}

} // namespace
} // namespace blix
