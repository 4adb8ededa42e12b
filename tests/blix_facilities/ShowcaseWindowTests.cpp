// blix_showcase in a real window under the X server, one test per scene, the
// window read back from the server: the walker stands at the floor's height,
// the flare brightens the view as the sun nears the middle, a clicked tile
// gets a blue path that is walked, and the inventory column takes and drops
// a crate.
#include "FlareScene.h"
#include "HexScene.h"
#include "Image.h"
#include "InventoryScene.h"
#include "QuarvikForTests.h"
#include "Scena_3D.h"
#include "SdlWindow.h"
#include "Showcase.h"
#include "SlopeScene.h"

#include <gtest/gtest.h>
#include "WindowPixels.h"  // after gtest

#include <cmath>
#include <cstdlib>

namespace blix {
namespace {

using Shot = testsupport::WindowShot;

int red(std::uint32_t p) { return int(p >> 16 & 0xFF); }
int green(std::uint32_t p) { return int(p >> 8 & 0xFF); }
int blue(std::uint32_t p) { return int(p & 0xFF); }

class ShowcaseWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no display";
        std::string error;
        ASSERT_NO_FATAL_FAILURE(testsupport::bind_quarvik(BLIX_QUARVIK_LIBRARY));
        window = create_sdl_window(error);
        ASSERT_TRUE(window) << error;
        ASSERT_TRUE(showcase.start(*window, BLIX_PROGRAM_FOLDER)) << showcase.error();
    }
    void TearDown() override
    {
        showcase.finish();
        window.reset();
    }
    // A few passes, then the window as the server shows it.
    Shot shot(int passes = 3)
    {
        for (int i = 0; i < passes; ++i)
            showcase.pass();
        Shot s = testsupport::window_shot();
        EXPECT_EQ(s.width, 640);
        EXPECT_EQ(s.height, 480);
        return s;
    }
    static Vector3 on_screen(const Vector3& p)
    {
        return vec3_project(p, device().viewport(), Projection_Matrix, View_Matrix, matrix_identity());
    }

    std::unique_ptr<Window> window;
    Showcase showcase;
};

TEST_F(ShowcaseWindow, TheWalkerStandsOnTheSlopesAtTheDetectionPlanesHeight)
{
    showcase.select(1);
    SlopeScene& slopes = showcase.slope();
    slopes.hold_at(kPi);  // on a hill top, about 1 above y = 0
    ASSERT_TRUE(slopes.over_floor());
    const Vector3 feet = slopes.walker();
    ASSERT_GT(feet.y, 0.8f);
    EXPECT_TRUE(slopes.plane().Over_Bod_v_Det_rov(feet));

    slopes.set_character_shown(false);
    const Shot bare = shot();
    slopes.set_character_shown(true);
    const Shot with = shot();
    ASSERT_EQ(bare.pixels.size(), with.pixels.size());
    // Where the two pictures differ is the walker: its middle sits where the
    // floor height puts it, well above where it would stand at y = 0.
    double sx = 0, sy = 0, n = 0;
    for (int y = 60; y < 450; ++y)  // below the help text, above the key line
        for (int x = 0; x < 640; ++x) {
            const std::uint32_t a = bare.at(x, y), b = with.at(x, y);
            if (std::abs(red(a) - red(b)) + std::abs(green(a) - green(b)) + std::abs(blue(a) - blue(b)) > 40) {
                sx += x;
                sy += y;
                ++n;
            }
        }
    ASSERT_GT(n, 40) << "the walker is not to be seen";
    const Vector3 middle = on_screen({feet.x, feet.y + 0.475f, feet.z});
    const Vector3 grounded = on_screen({feet.x, 0.475f, feet.z});
    ASSERT_GT(std::hypot(middle.x - grounded.x, middle.y - grounded.y), 25.0);
    EXPECT_NEAR(sx / n, middle.x, 12);
    EXPECT_NEAR(sy / n, middle.y, 12);
}

TEST_F(ShowcaseWindow, TheFlareBrightensTheViewAsTheSunNearsTheMiddle)
{
    showcase.select(2);
    FlareScene& sun = showcase.flare();
    auto brightness = [&](float offset) {
        sun.hold_at(offset);
        const Shot s = shot();
        double sum = 0;
        for (std::uint32_t p : s.pixels)
            sum += red(p) + green(p) + blue(p);
        return sum / double(s.pixels.size()) / 3;
    };
    const double gone = brightness(3.0f);  // far outside the view: no flare at all
    const double aside = brightness(0.6f);
    const double middle = brightness(0.0f);
    EXPECT_NEAR(sun.flare().closeness(), 1.0f, 0.02f);
    EXPECT_GT(aside, gone + 5) << gone << " " << aside;
    EXPECT_GT(middle, aside + 40) << aside << " " << middle;
    EXPECT_GT(middle, 200);  // the glare all but whitens the view
}

TEST_F(ShowcaseWindow, AClickedTileGetsABluePathThatIsWalked)
{
    showcase.select(3);
    HexScene& scene = showcase.hex_field();
    hex& field = scene.field();
    const auto start = field.current_cell();
    ASSERT_EQ(start, (std::array<float, 2>{5, 10}));
    // Two cells straight up the screen (90 degrees), four rows on.
    float target = -1;
    for (std::size_t i = 0; i < field.tiles().size(); ++i)
        if (field.tiles()[i] == std::array<float, 2>{5, 14})
            target = float(i);
    ASSERT_GE(target, 0);
    const Shot before = shot(1);
    const Vector3 at = scene.tile_on_screen(target);
    showcase.click(at.x, at.y);
    const Shot after = shot(2);
    EXPECT_FLOAT_EQ(field.first_last(), 2.0f);
    auto blue_pixels = [](const Shot& s) {
        int n = 0;
        for (std::uint32_t p : s.pixels)
            n += blue(p) > 100 && red(p) < 40 && green(p) < 40;
        return n;
    };
    EXPECT_EQ(blue_pixels(before), 0);
    EXPECT_GT(blue_pixels(after), 40);

    for (int i = 0; i < 400 && field.Mozem_ist() != kFalse; ++i)
        showcase.pass();
    EXPECT_EQ(field.Mozem_ist(), kFalse);
    EXPECT_EQ(field.current_cell(), (std::array<float, 2>{5, 14}));
}

TEST_F(ShowcaseWindow, TheInventoryColumnTakesAndDropsACrate)
{
    showcase.select(4);
    InventoryScene& scene = showcase.inventory();
    auto frame = assets::load_image(std::string(BLIX_PROGRAM_FOLDER) + "media/Maps/ram.dds");
    auto icon = assets::load_image(std::string(BLIX_PROGRAM_FOLDER) + "media/Maps/inventar/zvitoklogo.bmp");
    ASSERT_TRUE(frame) << frame.error();
    ASSERT_TRUE(icon) << icon.error();
    ASSERT_EQ(frame->width, 32);
    // How much of the box (left, top, size) shows the picture, pixel for pixel.
    auto matches = [](const Shot& s, const assets::RgbaImage& picture, int left, int top, int size) {
        int same = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const int px = x * picture.width / size, py = y * picture.height / size;
                const std::uint8_t* t = &picture.pixels[(std::size_t(py) * std::size_t(picture.width) + std::size_t(px)) * 4];
                const std::uint32_t p = s.at(left + x, top + y);
                same += std::abs(red(p) - t[0]) < 24 && std::abs(green(p) - t[1]) < 24 && std::abs(blue(p) - t[2]) < 24;
            }
        return double(same) / (size * size);
    };

    const Shot empty = shot();
    for (int i = 1; i <= 11; ++i)
        EXPECT_GT(matches(empty, frame.value(), 590, 34 * i, 32), 0.9) << "frame " << i;

    // A click on crate 0 takes it into slot 1; its icon shows there.
    Scena_3D& crates = Main_Scene();
    const float count = crates.Pocet_objektov();
    ASSERT_GT(count, 0);
    const Vector3 crate = on_screen({crates.Info_Pozicia_X(0), 0.9f, crates.Info_Pozicia_Z(0)});
    showcase.click(crate.x, crate.y);
    const Shot taken = shot();
    EXPECT_EQ(crates.objects()[0].exists, kFalse);
    EXPECT_EQ(scene.bag().info_meno(1).substr(0, 7), "Krabica");
    // The icon's 32 x 32 picture is drawn at 28 x 28: its colours blend, so
    // compare the average colour; the frame's picture no longer shows there.
    std::array<double, 3> shown{}, painted{};
    for (int y = 0; y < 28; ++y)
        for (int x = 0; x < 28; ++x) {
            const std::uint32_t p = taken.at(592 + x, 36 + y);
            shown[0] += red(p) / 784.0;
            shown[1] += green(p) / 784.0;
            shown[2] += blue(p) / 784.0;
        }
    for (std::size_t i = 0; i < icon->pixels.size(); i += 4)
        for (std::size_t c = 0; c < 3; ++c)
            painted[c] += icon->pixels[i + c] / double(icon->pixels.size() / 4);
    for (std::size_t c = 0; c < 3; ++c)
        EXPECT_NEAR(shown[c], painted[c], 12) << c;
    EXPECT_LT(matches(taken, frame.value(), 590, 34, 32), 0.5);
    EXPECT_GT(matches(taken, frame.value(), 590, 68, 32), 0.9);

    // A click on the slot drops it at the walker's feet.
    scene.player() = {2, 0, -3};
    showcase.click(606, 50);
    const Shot dropped = shot();
    ASSERT_FLOAT_EQ(crates.Pocet_objektov(), count + 1);
    EXPECT_FLOAT_EQ(crates.Info_Pozicia_X(count), 2.0f);
    EXPECT_FLOAT_EQ(crates.Info_Pozicia_Y(count), 1.0f);
    EXPECT_FLOAT_EQ(crates.Info_Pozicia_Z(count), -3.0f);
    EXPECT_EQ(scene.bag().info_meno(1), "None");
    EXPECT_GT(matches(dropped, frame.value(), 590, 34, 32), 0.9);
}

} // namespace
} // namespace blix
