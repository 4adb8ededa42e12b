// Manazer_Objektov_2D on the headless device: the rectangles' vertices, what
// is drawn, and the exact render states around the drawing.
#include "EngineFixture.h"

#include "Manazer_Objektov_2D.h"

using namespace blix;
using namespace engine_tests;

namespace {

class Overlay2D : public Engine {
protected:
    // Writes a 4 x 4 bitmap of one colour into the test folder and returns its path.
    std::string image(const std::string& name, std::uint32_t rgb)
    {
        write_bytes(folder / name, bmp(4, 4, rgb));
        return (folder / name).string();
    }
    // Reads the render state as it was captured in the draw record when the draw was made.
    std::uint32_t state(const DrawRecord& d, RenderState s) { return d.state.render[std::size_t(s)]; }
};

TEST_F(Overlay2D, AFullWindowRectangleCoversTheBackBufferCornerToCorner)
{
    Manazer_Objektov_2D o(*device, *textures);
    o.Pridaj_plochu2D(0, 0, 640, 480, true, image("uvod.bmp", 0x123456), "");
    device->set_render_state(RenderState::Lighting, 1);
    o.Render2D();
    ASSERT_EQ(device->draws().size(), 1u);
    const DrawRecord& d = device->draws()[0];
    EXPECT_EQ(d.type, PrimitiveType::TriangleStrip);
    EXPECT_EQ(d.primitive_count, 2u);
    EXPECT_EQ(d.format, kScreenVertexFormat);
    // Strip order: top-left, top-right, bottom-left, bottom-right, with u and v at 0 or 1 and
    // pretransformed (z 0, rhw 1) coordinates.
    const float expected[4][4] = {{0, 0, 0, 0}, {640, 0, 1, 0}, {0, 480, 0, 1}, {640, 480, 1, 1}};
    for (int i = 0; i < 4; ++i) {
        const ScreenVertex v = d.vertex<ScreenVertex>(std::size_t(i));
        EXPECT_EQ(v.x, expected[i][0]);
        EXPECT_EQ(v.y, expected[i][1]);
        EXPECT_EQ(v.u, expected[i][2]);
        EXPECT_EQ(v.v, expected[i][3]);
        EXPECT_EQ(v.z, 0.0f);
        EXPECT_EQ(v.rhw, 1.0f);
        // White with alpha 0.
        EXPECT_EQ(v.diffuse, 0x00FFFFFFu);
        EXPECT_EQ(v.specular, 0u);
    }
    // The mask drops the alpha byte of the sampled pixel.
    EXPECT_EQ(d.state.textures[0]->pixel(0, 0) & 0xFFFFFF, 0x123456u);
    EXPECT_EQ(d.state.material.diffuse.r, 1.0f);
    EXPECT_EQ(d.state.material.ambient.b, 1.0f);
    EXPECT_EQ(d.state.material.specular.r, 0.0f);
    EXPECT_EQ(d.state.material.power, 0.0f);
}

TEST_F(Overlay2D, RenderStatesAreSetToFixedValuesAroundTheDrawing)
{
    struct Case {
        std::uint32_t test, blend, cull;
    };
    // Whatever the states were before, including odd values such as 7, 2 and 3, the draw sees
    // alpha test and blend off and no culling. Afterwards the states are 1, 1 and
    // counter-clockwise, not the earlier values.
    for (const Case& before : {Case{0, 0, cull_mode::kClockwise}, Case{1, 1, cull_mode::kNone}, Case{7, 2, 3}}) {
        Manazer_Objektov_2D o(*device, *textures);
        o.Pridaj_plochu2D(10, 10, 32, 32, true, image("a.bmp", 0xFF0000), "a");
        device->set_render_state(RenderState::AlphaTestEnable, before.test);
        device->set_render_state(RenderState::AlphaBlendEnable, before.blend);
        device->set_render_state(RenderState::CullMode, before.cull);
        device->clear_records();
        o.Render2D();
        ASSERT_EQ(device->draws().size(), 1u);
        const DrawRecord& d = device->draws()[0];
        EXPECT_EQ(state(d, RenderState::AlphaTestEnable), 0u);
        EXPECT_EQ(state(d, RenderState::AlphaBlendEnable), 0u);
        EXPECT_EQ(state(d, RenderState::CullMode), cull_mode::kNone);
        EXPECT_EQ(device->render_state(RenderState::AlphaTestEnable), 1u);
        EXPECT_EQ(device->render_state(RenderState::AlphaBlendEnable), 1u);
        EXPECT_EQ(device->render_state(RenderState::CullMode), cull_mode::kCounterClockwise);
    }
    // An empty list touches nothing.
    Manazer_Objektov_2D o(*device, *textures);
    o.Pridaj_plochu2D(0, 0, 8, 8, true, image("b.bmp", 0xFF), "b");
    // After Reset_2D the list is empty: Render2D draws nothing and leaves the render states as
    // they were set.
    o.Reset_2D();
    device->set_render_state(RenderState::AlphaTestEnable, 0);
    device->set_render_state(RenderState::CullMode, cull_mode::kClockwise);
    device->clear_records();
    o.Render2D();
    EXPECT_TRUE(device->draws().empty());
    EXPECT_EQ(device->render_state(RenderState::AlphaTestEnable), 0u);
    EXPECT_EQ(device->render_state(RenderState::CullMode), cull_mode::kClockwise);
}

TEST_F(Overlay2D, VisibleShowsTheFirstMatchAndHiddenOnesAreNotDrawn)
{
    Manazer_Objektov_2D o(*device, *textures);
    const std::string red = image("red.bmp", 0xFF0000), blue = image("blue.bmp", 0x0000FF);
    // Both hidden overlays share the name "zmena". Visible shows only the first match, so the red
    // one at x 0 appears and the blue one at x 20 stays hidden; an unknown name changes nothing.
    o.Pridaj_plochu2D(0, 0, 10, 10, false, red, "zmena");
    o.Pridaj_plochu2D(20, 0, 10, 10, false, blue, "zmena");
    o.Pridaj_plochu2D(40, 0, 10, 10, true, red, "");
    // The same image path yields the same texture id.
    EXPECT_EQ(o.overlays()[0].texture_id, o.overlays()[2].texture_id) << "one image, one texture";
    o.Render2D();
    ASSERT_EQ(device->draws().size(), 1u);
    EXPECT_EQ(device->draws()[0].vertex<ScreenVertex>(0).x, 40.0f);

    o.Visible("zmena", true);
    o.Visible("nothing", true);
    device->clear_records();
    o.Render2D();
    ASSERT_EQ(device->draws().size(), 2u);
    EXPECT_EQ(device->draws()[0].vertex<ScreenVertex>(0).x, 0.0f);
    EXPECT_EQ(device->draws()[1].vertex<ScreenVertex>(0).x, 40.0f);

    // A missing image shows the fallback.
    o.Reset_2D();
    // A missing image falls back to the fallback texture, which samples as grey 0x808080 here.
    o.Pridaj_plochu2D(0, 0, 10, 10, true, (folder / "gone.bmp").string(), "");
    device->clear_records();
    o.Render2D();
    ASSERT_EQ(device->draws().size(), 1u);
    EXPECT_EQ(device->draws()[0].state.textures[0]->pixel(0, 0) & 0xFFFFFF, 0x808080u);

    // With the fallback gone too there is nothing to show: no white sheet, and
    // not the texture bound before.
    fs::remove(folder / "nic.bmp");
    // Neither the image nor the fallback exists for this manager, so the full-window overlay is
    // not drawn. Only the 8 x 8 red one is, and its corner vertex 3 sits at x 8.
    Manazer_Textur bare(*device, folder / "empty");
    Manazer_Objektov_2D without(*device, bare);
    without.Pridaj_plochu2D(0, 0, 640, 480, true, (folder / "gone.bmp").string(), "");
    without.Pridaj_plochu2D(0, 0, 8, 8, true, red, "");
    device->clear_records();
    without.Render2D();
    ASSERT_EQ(device->draws().size(), 1u);
    EXPECT_EQ(device->draws()[0].vertex<ScreenVertex>(3).x, 8.0f);
}

} // namespace
