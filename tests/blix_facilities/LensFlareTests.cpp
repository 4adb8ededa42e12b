// The lens flare on the headless device: the quads, colours and closeness for
// a source at the screen centre and in a corner, the mirror line, the state it
// leaves, and a source it must not draw.
#include "EngineFixture.h"

#include "Inicializacia.h"
#include "LensFlare.h"
#include "view_frustum.h"

using namespace blix;
using namespace engine_tests;

namespace {

class Flare : public Engine {
protected:
    void SetUp() override
    {
        Engine::SetUp();
        for (const char* name : {"len01.dds", "len02.dds", "len03.dds", "len04.dds", "source.dds"})
            write_bytes(folder / name, bmp(4, 4, 0xFFFFFF));  // the reader goes by content
        // Identity view and projection: world (x, y) in -1..1 maps straight
        // onto the 640 x 480 viewport, so exact screen points are easy to ask for.
        Projection_Matrix = View_Matrix = matrix_identity();
        flare = std::make_unique<LensFlare>(*device, *textures, texture_folder());
        flare->seed(11);
        flare->Vytvor_Lens({0, 0, 0.5f}, 0);
        device->clear_records();
    }
    std::unique_ptr<LensFlare> flare;
};

std::uint32_t alpha(std::uint32_t argb) { return argb >> 24; }

TEST_F(Flare, SetUpRollsNineElementsAlongTheLine)
{
    EXPECT_FLOAT_EQ(flare->source_position().z, 0.5f);
    const auto& lens = flare->lens_texture_ids();
    for (int i = 0; i < LensFlare::kElements; ++i) {
        const LensFlare::Element& e = flare->elements()[std::size_t(i)];
        EXPECT_GE(e.size, 120.0f);
        EXPECT_LT(e.size, 180.0f);
        EXPECT_FLOAT_EQ(e.t, 1.2f / 9.0f * float(i + 1));
        EXPECT_FLOAT_EQ(e.fourth, 20.0f);
        for (float c : {e.red, e.green, e.blue}) {
            EXPECT_GE(c, 0.0f);
            EXPECT_LT(c, 1.0f);
        }
        EXPECT_EQ(e.texture_id, lens[std::size_t(i % 4)]);
    }
    // Five distinct pictures, none of them the fallback.
    const float nic = textures->Nacitaj_texturu(texture_folder() + "nic.bmp", "");
    for (float id : {lens[0], lens[1], lens[2], lens[3], flare->source_texture_id()})
        EXPECT_NE(id, nic);
    EXPECT_NE(flare->elements()[0].size, flare->elements()[1].size);
}

TEST_F(Flare, AtTheCentreEverythingIsFullAndOnTheSource)
{
    Second_World = Build_World_Matrix(3, 4, 5, 0, 0, 0, 2);
    device->set_texture(0, device->create_texture(1, 1, nullptr));
    device->set_render_state(RenderState::SrcBlend, blend::kSrcAlpha);
    device->set_render_state(RenderState::DestBlend, blend::kInvSrcAlpha);
    device->set_render_state(RenderState::AlphaBlendEnable, 0);
    flare->render(true);

    EXPECT_FLOAT_EQ(flare->closeness(), 1.0f);
    EXPECT_FLOAT_EQ(flare->screen_position().x, 320.0f);
    EXPECT_FLOAT_EQ(flare->screen_position().y, 240.0f);
    EXPECT_EQ(flare->glare_quad()[0].diffuse, 0xF2FFFFFFu);  // 242.25 -> 242
    for (const auto& e : flare->elements()) {
        EXPECT_EQ(alpha(e.vertices[0].diffuse), 191u);  // 191.25 -> 191
        EXPECT_EQ(e.vertices[0].diffuse & 0xFFFFFF, Color_ARGB(0, e.red * 255, e.green * 255, e.blue * 255));
        EXPECT_FLOAT_EQ(e.vertices[3].x - e.vertices[0].x, 2 * e.size);
        EXPECT_FLOAT_EQ(e.vertices[3].y - e.vertices[0].y, 1.5f * e.size);
        EXPECT_FLOAT_EQ((e.vertices[0].x + e.vertices[3].x) / 2, 320.0f);
        EXPECT_FLOAT_EQ((e.vertices[0].y + e.vertices[3].y) / 2, 240.0f);
    }
    const auto& s = flare->source_quad();
    EXPECT_EQ(s[0].diffuse, 0xFF0FFFFFu);
    EXPECT_EQ(s[1].diffuse, 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(s[0].x, 280.0f);
    EXPECT_FLOAT_EQ(s[3].y, 280.0f);
    EXPECT_FLOAT_EQ(s[0].z, 0.5f);

    // Source, nine elements, glare: eleven strips; the glare untextured, over
    // the whole screen.
    const auto& draws = device->draws();
    ASSERT_EQ(draws.size(), 11u);
    for (const auto& d : draws) {
        EXPECT_EQ(d.type, PrimitiveType::TriangleStrip);
        EXPECT_EQ(d.format, kScreenVertexFormat);
    }
    EXPECT_EQ(draws[0].vertex<ScreenVertex>(0).diffuse, 0xFF0FFFFFu);
    EXPECT_FALSE(draws.back().state.textures[0]);
    EXPECT_TRUE(draws[1].state.textures[0]);
    EXPECT_FLOAT_EQ(draws.back().vertex<ScreenVertex>(3).x, 640.0f);
    EXPECT_FLOAT_EQ(draws.back().vertex<ScreenVertex>(3).y, 480.0f);

    // Sprite and elements add their light; the glare blends as the device did.
    for (std::size_t i = 0; i < 10; ++i)
        EXPECT_EQ(draws[i].state.render[std::size_t(RenderState::DestBlend)], blend::kOne) << i;
    EXPECT_EQ(draws.back().state.render[std::size_t(RenderState::DestBlend)], blend::kInvSrcAlpha);
    EXPECT_EQ(device->render_state(RenderState::SrcBlend), blend::kSrcAlpha);
    EXPECT_EQ(device->render_state(RenderState::DestBlend), blend::kInvSrcAlpha);
    EXPECT_EQ(device->render_state(RenderState::AlphaBlendEnable), 0u);

    EXPECT_FALSE(device->texture(0));
    EXPECT_TRUE(matrix_is_identity(Second_World));
    EXPECT_TRUE(matrix_is_identity(device->transform(TransformKind::World)));
}

TEST_F(Flare, InTheCornerItFadesToNothingAndTheElementsRunThroughTheMirrorPoint)
{
    flare->Vytvor_Lens({-1, 1, 0.5f}, 0);  // the top left corner, (0, 0)
    flare->render(true);
    EXPECT_FLOAT_EQ(flare->closeness(), 0.0f);
    EXPECT_EQ(alpha(flare->glare_quad()[0].diffuse), 0u);
    for (const auto& e : flare->elements()) {
        EXPECT_EQ(alpha(e.vertices[0].diffuse), 0u);
        EXPECT_FLOAT_EQ(e.vertices[0].x, e.vertices[3].x);
        EXPECT_FLOAT_EQ(e.vertices[0].y, e.vertices[3].y);
    }

    // Halfway out: element centres lie on the line from the source through the
    // centre; t = 1 would be the mirror point, element 8 (t = 1.2) lies past it.
    flare->Vytvor_Lens({-0.5f, 0.5f, 0.5f}, 0);  // (160, 120); mirror point (480, 360)
    flare->render(true);
    EXPECT_GT(flare->closeness(), 0.4f);
    const auto& last = flare->elements()[8].vertices;
    EXPECT_NEAR((last[0].x + last[3].x) / 2, 160 + 320 * 1.2f, 1e-3);
    EXPECT_NEAR((last[0].y + last[3].y) / 2, 120 + 240 * 1.2f, 1e-3);
    const auto& first = flare->elements()[0].vertices;
    EXPECT_NEAR((first[0].x + first[3].x) / 2, 160 + 320 * 1.2f / 9, 1e-3);
}

TEST_F(Flare, ASourceOutOfViewDrawsNothingAndTouchesNothing)
{
    Set_Projection(1.0f, 1000.0f);
    View_Matrix = matrix_identity();
    const Matrix moved = Build_World_Matrix(3, 4, 5, 0, 0, 0, 2);
    struct Case {
        const char* what;
        Vector3 source;
    };
    for (const Case& c : {Case{"behind the camera", {0, 0, -10}}, Case{"left of the view", {-50, 0, 10}},
                          Case{"beyond the far plane", {0, 0, 5000}}}) {
        Second_World = moved;
        device->set_transform(TransformKind::World, moved);
        auto bound = device->create_texture(1, 1, nullptr);
        device->set_texture(0, bound);
        flare->Vytvor_Lens(c.source, 0);
        device->clear_records();
        flare->render(true);
        EXPECT_TRUE(device->draws().empty()) << c.what;
        EXPECT_EQ(device->texture(0), bound) << c.what;
        EXPECT_EQ(Second_World, moved) << c.what;
        EXPECT_EQ(device->transform(TransformKind::World), moved) << c.what;
    }
    // In front of the camera it is drawn.
    flare->Vytvor_Lens({0, 0, 10}, 0);
    flare->render(true);
    EXPECT_EQ(device->draws().size(), 11u);
}

} // namespace
