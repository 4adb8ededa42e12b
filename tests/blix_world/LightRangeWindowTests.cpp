// The players' lights in a real window (run under Xvfb): a point light of
// range 5 with almost no attenuation lights the floor inside its range and
// leaves it dark outside, as the pixels the X server shows tell; a light file
// with NaN colours leaves the floor lit.
#include "Globals.h"
#include "LightFile.h"
#include "LightSet.h"
#include "SafeFile.h"

#include <cmath>
#include <filesystem>

#include <unistd.h>

#include <gtest/gtest.h>

#include "SharedWindowTest.h"
#include "WindowPixels.h"

using namespace blix;

namespace {

class LightRange : public testsupport::SharedWindowTest<LightRange> {
public:
    static constexpr const char* kCaption = "light range";

protected:
    void set_up_in_window() override
    {
        The_Device = window().create_device({});
        ASSERT_TRUE(The_Device);
        Device& d = *The_Device;
        d.set_render_state(RenderState::Ambient, 0);
        d.set_render_state(RenderState::CullMode, cull_mode::kNone);
        d.set_transform(TransformKind::Projection, matrix_perspective_fov_lh(kPi / 3.6f, 640.0f / 480.0f, 0.1f, 100));
        d.set_transform(TransformKind::View, matrix_look_at_lh({0, 15, 0}, {0, 0, 0}, {0, 0, 1}));
        Clear_Lights();
    }
    void TearDown() override
    {
        Clear_Lights();
        The_Device.reset();
    }

    // A white floor in the plane y = 0 from -12 to 12, in cells of 0.5 (the
    // device lights vertices, so the floor needs them close together).
    static void draw_floor(const Material* material = nullptr)
    {
        std::vector<MeshVertex> v;
        const float step = 0.5f;
        for (float x = -12; x < 12; x += step)
            for (float z = -12; z < 12; z += step) {
                const MeshVertex a{x, 0, z, 0, 1, 0, 0, 0}, b{x + step, 0, z, 0, 1, 0, 1, 0};
                const MeshVertex c{x + step, 0, z + step, 0, 1, 0, 1, 1}, e{x, 0, z + step, 0, 1, 0, 0, 1};
                v.insert(v.end(), {a, e, c, a, c, b});
            }
        Device& d = *The_Device;
        Material white;
        white.diffuse = white.ambient = {1, 1, 1, 1};
        d.set_material(material ? *material : white);
        d.set_vertex_format(kMeshVertexFormat);
        d.set_transform(TransformKind::World, matrix_identity());
        d.clear(clear_flags::kTarget | clear_flags::kZBuffer, 0xFF000000u, 1.0f, 0);
        d.begin_scene();
        ASSERT_TRUE(d.draw_primitive_up(PrimitiveType::TriangleList, std::uint32_t(v.size() / 3), v.data(),
                                        sizeof(MeshVertex)));
        d.end_scene();
        d.present();
    }
    // 0xRRGGBB shown at the floor point (x, 0, z).
    std::uint32_t floor_pixel(float x, float z)
    {
        int w = 0, h = 0;
        const std::vector<std::uint32_t> pixels = testsupport::window_pixels(w, h);
        const Device& d = *The_Device;
        const Vector3 p = vec3_project({x, 0, z}, d.viewport(), d.transform(TransformKind::Projection),
                                       d.transform(TransformKind::View), matrix_identity());
        const int px = int(p.x) * w / 640, py = int(p.y) * h / 480;
        EXPECT_TRUE(px >= 0 && px < w && py >= 0 && py < h) << x << ", " << z;
        return pixels.empty() ? 0xDEADBEEFu : pixels[std::size_t(py) * std::size_t(w) + std::size_t(px)];
    }
    static float player_light(const std::string& name, float range)
    {
        // As the level set-up makes the first player's light: red, almost no attenuation.
        std::string n = name;
        return Add_Light(n, 0, kTrue, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, range, 0, 0, 0.000005f,
                         0.00005f, 0.0005f, 0);
    }
};

TEST_F(LightRange, APointLightReachesNoFurtherThanItsRange)
{
    player_light("Postava(0)", 5);
    draw_floor();
    EXPECT_EQ(floor_pixel(2, 0), 0xFF0000u) << "inside the range: fully lit red";
    EXPECT_EQ(floor_pixel(0, -3), 0xFF0000u);
    EXPECT_EQ(floor_pixel(8, 0), 0x000000u) << "outside the range: dark";
    EXPECT_EQ(floor_pixel(-6, 6), 0x000000u);

    // The same light with a long range reaches that far: the range is what cut it.
    Clear_Lights();
    player_light("Postava(0)", 50);
    draw_floor();
    EXPECT_EQ(floor_pixel(8, 0), 0xFF0000u);
}

TEST_F(LightRange, InsideItsRangeAPointLightShadesAsUsual)
{
    // Grey light 4 units above the floor, constant attenuation 1: the floor
    // takes 0.5 x the cosine of the light's angle, plus the light's ambient.
    std::string n = "lampa";
    Add_Light(n, 0, kTrue, 1, 0, 4, 0, 0, 0, 0, 0.1f, 0.1f, 0.1f, 0.5f, 0.5f, 0.5f, 0, 0, 0, 20, 0, 0, 1, 0, 0, 0);
    draw_floor();
    const auto grey = [](std::uint32_t rgb) { return int(rgb & 0xFF); };
    EXPECT_NEAR(grey(floor_pixel(0, 0)), (0.5 * 1.0 + 0.1) * 255, 3) << "straight below";
    EXPECT_NEAR(grey(floor_pixel(3, 0)), (0.5 * 0.8 + 0.1) * 255, 3) << "3 units aside: cosine 0.8";
    EXPECT_NEAR(grey(floor_pixel(0, -3)), (0.5 * 0.8 + 0.1) * 255, 3);

    // Textures still modulate the lit colour: a texture of green and blue
    // texels tiled once per cell.
    const std::uint8_t texels[16] = {0, 255, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 255, 0, 255};
    The_Device->set_texture(0, The_Device->create_texture(2, 2, texels));
    draw_floor();
    const std::uint32_t below = floor_pixel(0.1f, 0.1f);
    EXPECT_EQ(below & 0xFF0000u, 0u);
    EXPECT_NEAR(int((below >> 8) & 0xFF) + int(below & 0xFF), 0.6 * 255, 6) << std::hex << below;
    The_Device->set_texture(0, nullptr);
}

TEST_F(LightRange, SpecularLightShowsOnlyWhileItIsSwitchedOn)
{
    // Grey light 4 units above the floor (ambient 0.1, diffuse 0.5, specular
    // 0.3) and a shiny white floor: straight below, the highlight adds 0.3.
    std::string n = "lampa";
    Add_Light(n, 0, kTrue, 1, 0, 4, 0, 0, 0, 0, 0.1f, 0.1f, 0.1f, 0.5f, 0.5f, 0.5f, 0.3f, 0.3f, 0.3f, 20, 0, 0, 1, 0, 0,
              0);
    Material shiny;
    shiny.diffuse = shiny.ambient = shiny.specular = {1, 1, 1, 1};
    shiny.power = 4;
    const auto grey = [](std::uint32_t rgb) { return int(rgb & 0xFF); };
    for (const bool on : {true, false}) {
        The_Device->set_render_state(RenderState::SpecularEnable, on ? 1 : 0);
        draw_floor(&shiny);
        EXPECT_NEAR(grey(floor_pixel(0, 0)), ((on ? 0.3 : 0.0) + 0.5 + 0.1) * 255, 3) << "specular " << on;
    }
    The_Device->set_render_state(RenderState::SpecularEnable, 0);
}

TEST_F(LightRange, ASpotLightIsCutByItsRangeAndItsCone)
{
    // A spot straight down from (0, 4, 0): phi 60 (the cone reaches about 2.3
    // units on the floor), range 20.
    std::string n = "spot";
    Add_Light(n, 0, kTrue, 2, 0, 4, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 20, 60, 30, 1, 0, 0, 1);
    draw_floor();
    EXPECT_EQ(floor_pixel(0, 0) & 0x00FF00u, 0x00FF00u) << "under the light, inside the inner cone";
    EXPECT_EQ(floor_pixel(5, 0), 0x000000u) << "outside the cone";
    // The sun alone lights everything, as before.
    Clear_Lights();
    n = "slnko";
    Add_Light(n, 0, kTrue, 3, 0, 0, 0, 0, -1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    draw_floor();
    EXPECT_EQ(floor_pixel(8, 0), 0x0000FFu);
    EXPECT_EQ(floor_pixel(0, 0), 0x0000FFu);
}

TEST_F(LightRange, ALightFileWithNaNColoursLeavesTheFloorLit)
{
    // The grey lamp of the test above, then a light with a NaN diffuse red and
    // one with a NaN ambient: either would darken every lit pixel.
    LightFileRecord lamp;
    lamp.name = "lampa";
    lamp.position = {0, 4, 0};
    for (int i = 0; i < 3; ++i) {
        lamp.ambient[i] = 0.1f;
        lamp.diffuse[i] = 0.5f;
    }
    lamp.range = 20;
    lamp.attenuation0 = 1;
    LightFileRecord nan_diffuse = lamp, nan_ambient = lamp;
    nan_diffuse.diffuse[0] = std::nanf("");
    nan_ambient.ambient[1] = std::nanf("");
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("light-range-" + std::to_string(getpid()) + ".light");
    ASSERT_TRUE(replace_file(file.string(), encode_light_file({lamp, nan_diffuse, nan_ambient})));
    const FileOutcome loaded = Load_Light_File(file.string(), file.filename().string());
    std::filesystem::remove(file);
    EXPECT_EQ(loaded.records, 1u);
    EXPECT_NE(loaded.message.find("2 of 3 records left out"), std::string::npos) << loaded.message;
    draw_floor();
    const std::uint32_t below = floor_pixel(0, 0);
    for (int shift : {16, 8, 0})
        EXPECT_NEAR(int(below >> shift & 0xFF), (0.5 + 0.1) * 255, 3) << std::hex << below;
}

} // namespace
