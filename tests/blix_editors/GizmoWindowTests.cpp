// The light gizmos as the player sees them: drawn by the OpenGL device in a
// real window and read back from the X server.
#include "Globals.h"
#include "Inicializacia.h"
#include "SdlWindow.h"
#include "editor_SVETLO.h"

#include <gtest/gtest.h>
#include "WindowPixels.h" // after gtest

#include <cstdlib>

namespace {

TEST(GizmoWindow, LivingGizmosAreDrawnAndTheSelectedOneHasItsAxes)
{
    // The test needs a running X display. Without DISPLAY it is skipped instead of failing.
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no display";
    using namespace blix;
    std::string error;
    std::unique_ptr<blix::Window> window = create_sdl_window(error);
    ASSERT_TRUE(window) << error;
    window->show(640, 480);
    // The device is kept in the global The_Device, which the test resets before closing the
    // window.
    The_Device = window->create_device(DeviceSettings{});
    ASSERT_TRUE(The_Device);
    Device& d = *The_Device;
    // The camera looks from z = -10 at the origin, with a far plane of 100, so the sun at y =
    // 100000 lies far outside the view.
    Set_Projection(0.1f, 100.0f);
    d.set_transform(TransformKind::View, matrix_look_at_lh({0, 0, -10}, {0, 0, 0}, {0, 1, 0}));
    // A grey ambient level and a white material make lit gizmo pixels differ from the dark blue
    // clear colour.
    d.set_render_state(RenderState::Ambient, 0xFF808080u);
    Material white;
    white.diffuse = white.ambient = {1, 1, 1, 1};
    d.set_material(white);

    editor_SVETLO gizmos;
    gizmos.pridaj_svetlo(0, {0, 100000, 0});
    gizmos.pridaj_svetlo(1, {0, 0, 0});
    gizmos.pridaj_svetlo(2, {-3, 0, 0});
    gizmos.pridaj_svetlo(3, {0, 3, 0});
    // Light 3 at (0, 3, 0) is killed, so its spot must keep the background colour. Light 1 at the
    // origin is the selected one and carries the axes.
    gizmos.Resetuj_oznacene_Svelo(3);
    Selected_Light = 1;
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    for (int frame = 0; frame < 3; ++frame) {
        // The clear colour is 0xFF000040. Its alpha byte is dropped in the read-back value
        // 0x000040 used at the comparisons below.
        d.clear(clear_flags::kTarget | clear_flags::kZBuffer, 0xFF000040u, 1.0f, 0);
        d.begin_scene();
        gizmos.RenderE();
        d.end_scene();
        d.present();
    }
    pixels = testsupport::window_pixels(width, height);
    // at() projects a world point through the device's viewport, projection and view with an
    // identity world matrix, rounds it to a pixel and reads that pixel. pixels.at throws if the
    // point falls outside the buffer.
    const auto at = [&](const Vector3& world) {
        const Vector3 p = vec3_project(world, d.viewport(), d.transform(TransformKind::Projection),
                                       d.transform(TransformKind::View), matrix_identity());
        return pixels.at(std::size_t(std::lround(p.y)) * std::size_t(width) + std::size_t(std::lround(p.x)));
    };
    ASSERT_EQ(pixels.size(), std::size_t(width) * std::size_t(height));
    const std::uint32_t background = 0x000040u;
    EXPECT_NE(at({0, 0, 0}), background);
    EXPECT_NE(at({-3, 0, 0}), background);
    EXPECT_EQ(at({0, 3, 0}), background) << "a deleted light's gizmo is not drawn";
    // No light exists at (3, 0, 0). This checks that the background really reads as 0x000040.
    EXPECT_EQ(at({3, 0, 0}), background);
    // The selected gizmo's red x axis, past the sphere's edge.
    const std::uint32_t axis = at({1.5f, 0, 0});
    // The read-back pixel is 0x00RRGGBB. Bits 16 to 23 must show strong red and the low byte must
    // show little blue, which marks the x axis.
    EXPECT_GT((axis >> 16) & 0xFF, 0x40u);
    EXPECT_LT(axis & 0xFF, 0x20u);
    // The axes point only in the positive direction. Light 2's sphere at x = -3 does not reach x =
    // -1.5.
    EXPECT_EQ(at({-1.5f, 0, 0}), background);

    // Selected_Light and The_Device are program-wide, so they are restored to keep later tests
    // from seeing this test's state.
    Selected_Light = -1;
    The_Device.reset();
    window->close();
}

} // namespace
