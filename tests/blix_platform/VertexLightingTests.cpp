// The CPU's account of a lit draw's vertex colours: what the device compares
// from frame to frame to find the triangles to draw again.
#include "VertexFormats.h"
#include "VertexLighting.h"

#include <gtest/gtest.h>

#include <cmath>

namespace blix {
namespace {

// Two floor vertices facing up, at x = 0 and x = 4, seen from above.
struct Floor {
    MeshVertex vertices[2] = {{0, 0, 0, 0, 1, 0, 0, 0}, {4, 0, 0, 0, 1, 0, 0, 0}};
    DrawCall call;
    DeviceState state;

    Floor()
    {
        call.layout = vertex_layout(kMeshVertexFormat);
        call.format = kMeshVertexFormat;
        call.vertices = reinterpret_cast<const std::uint8_t*>(vertices);
        call.vertex_count = 2;
        state.render[static_cast<std::size_t>(RenderState::Lighting)] = 1;
        state.render[static_cast<std::size_t>(RenderState::Ambient)] = 0x00404040u;
        state.material.ambient = {1, 1, 1, 1};
        state.view = matrix_look_at_lh({0, 16, 0}, {0, 0, 0}, {0, 0, 1});
    }
    void light(const Light& l)
    {
        state.lights.assign(1, l);
        state.lights_enabled.assign(1, true);
    }
    std::vector<float> colours()
    {
        std::vector<float> out;
        light_vertices(call, state, out);
        return out;
    }
};

Light point(float x, float strength_k2, float range)
{
    Light l;
    l.type = LightType::Point;
    l.diffuse = {1, 0, 0, 1};
    l.position = {x, 2.2f, 0};
    l.range = range;
    l.attenuation2 = strength_k2;
    return l;
}

TEST(VertexLighting, ColoursFollowTheLightsAsTheDeviceLightsThem)
{
    Floor f;
    f.light(point(0, 0.0005f, 5));
    const std::vector<float> near = f.colours();
    ASSERT_EQ(near.size(), 2u * kLitValues);
    // Ambient 0x40 everywhere; the strong red light saturates red in range.
    EXPECT_FLOAT_EQ(near[0], 1.0f);
    EXPECT_NEAR(near[1], 64 / 255.0f, 1e-6);
    EXPECT_FLOAT_EQ(near[kLitValues], 1.0f);
    // Moved a little, still saturating both: nothing changes.
    f.light(point(0.3f, 0.0005f, 5));
    EXPECT_EQ(f.colours(), near);
    // Moved so the far vertex leaves its range: that vertex alone changes.
    f.light(point(-1.5f, 0.0005f, 5));
    const std::vector<float> away = f.colours();
    EXPECT_FLOAT_EQ(away[0], 1.0f);
    EXPECT_NEAR(away[kLitValues], 64 / 255.0f, 1e-6);
    // A weak light changes the colours with every move.
    f.light(point(0, 1.0f, 5));
    const std::vector<float> weak = f.colours();
    f.light(point(0.3f, 1.0f, 5));
    EXPECT_NE(f.colours(), weak);
    // Switched off, or a range that reaches nothing: ambient only.
    f.state.lights_enabled[0] = false;
    EXPECT_NEAR(f.colours()[0], 64 / 255.0f, 1e-6);
    f.light(point(0, 0.0005f, std::nanf("")));
    EXPECT_NEAR(f.colours()[0], 64 / 255.0f, 1e-6);
    // Lighting needs lit draws: pre-transformed vertices have no colours to follow.
    f.call.layout.pretransformed = true;
    EXPECT_EQ(f.colours(), std::vector<float>(2u * kLitValues, 0.0f));
}

TEST(VertexLighting, LightsCompareButForWhereTheyStand)
{
    DeviceState a, b;
    a.lights.assign(1, point(0, 0.0005f, 5));
    a.lights_enabled.assign(1, true);
    b = a;
    b.lights[0].position = {3, 1, 2};
    EXPECT_TRUE(same_lights_but_placement(a, b));
    const auto changed = [&](auto change) {
        DeviceState c = a;
        change(c);
        return !same_lights_but_placement(a, c);
    };
    EXPECT_TRUE(changed([](DeviceState& c) { c.lights[0].diffuse.g = 0.5f; }));
    EXPECT_TRUE(changed([](DeviceState& c) { c.lights[0].range = 6; }));
    EXPECT_TRUE(changed([](DeviceState& c) { c.lights[0].attenuation1 = 0.1f; }));
    EXPECT_TRUE(changed([](DeviceState& c) { c.lights[0].type = LightType::Spot; }));
    EXPECT_TRUE(changed([](DeviceState& c) { c.lights_enabled[0] = false; }));
    EXPECT_TRUE(changed([](DeviceState& c) { c.lights.push_back(Light{}); c.lights_enabled.push_back(true); }));
}

} // namespace
} // namespace blix
