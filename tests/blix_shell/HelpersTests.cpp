// The geometry helpers, the camera and the key table.
#include "Globals.h"
#include "HeadlessDevice.h"
#include "Help.h"
#include "Inicializacia.h"
#include "KeyNames.h"
#include "view_frustum.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace blix {
namespace {

// Compares component by component with the same tolerance on each axis. The default of 1e-4
// absorbs the rounding of the sines and cosines in the turns.
void expect_near(const Vector3& a, const Vector3& b, float eps = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Tests install a HeadlessDevice and point The_Keyboard at a ScriptedKeyboard that lives on the
// test's stack. TearDown drops both, so no later test sees a device or a pointer to a keyboard
// that is gone.
class Helpers : public ::testing::Test {
protected:
    void SetUp() override { Set_Global_Defaults(); }
    void TearDown() override
    {
        The_Device.reset();
        The_Keyboard = nullptr;
    }
};

TEST_F(Helpers, WorldMatricesTurnAboutZThenXThenYThenScaleThenMove)
{
    const Matrix plain = Build_World_Matrix(1, 2, 3, 0, 0, 0, 1);
    EXPECT_TRUE(plain == matrix_translation(1, 2, 3));
    const float quarter = kPi / 2;
    const Matrix m = Build_World_Matrix(10, 0, 0, quarter, quarter, 0, 2);
    // +z about x gives -y, which a turn about y leaves alone; then doubled and moved.
    expect_near(vec3_transform_coord({0, 0, 1}, m), {10, -2, 0});
    // A quarter turn about z carries +x to +y, and the scale of 3 lengthens it to (0, 3, 0). The
    // origin is not moved by turning or scaling, so with no translation it stays at zero.
    expect_near(vec3_transform_coord({0, 0, 0}, Build_World_Matrix(0, 0, 0, 0, 0, quarter, 3)), {0, 0, 0});
    expect_near(vec3_transform_coord({1, 0, 0}, Build_World_Matrix(0, 0, 0, 0, 0, quarter, 3)), {0, 3, 0});

    The_Device = std::make_unique<HeadlessDevice>();
    // Unlike Build_World_Matrix, which takes radians, these angles are in degrees. A turn of 90 by
    // the second angle carries +z to +x, and moving by (1, 2, 3) gives (2, 2, 3); the result is
    // read back from the device's world transform.
    Set_World_Transform({1, 2, 3}, 0, 90, 0, 1);
    expect_near(vec3_transform_coord({0, 0, 1}, The_Device->transform(TransformKind::World)), {2, 2, 3});
}

// Angles are in degrees. Yaw 0 points along +z and yaw 90 along +x, while pitch 90 points straight
// down (-y). A distance of 0 returns the start point whatever the angles.
TEST_F(Helpers, PointAheadFollowsTheHeading)
{
    struct Case {
        float yaw, pitch, distance;
        Vector3 expected;
    } cases[] = {
        {0, 0, 2, {1, 1, 3}},   {90, 0, 2, {3, 1, 1}},  {180, 0, 2, {1, 1, -1}},
        {270, 0, 2, {-1, 1, 1}}, {123, 45, 0, {1, 1, 1}}, {0, 90, 2, {1, -1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "yaw " << c.yaw << " pitch " << c.pitch);
        expect_near(Point_Ahead({1, 1, 1}, c.yaw, c.pitch, c.distance), c.expected);
    }
}

TEST_F(Helpers, VisibilityCodesAtTheBordersOfTheView)
{
    // Identity view and projection: screen x = (1 + x) * 320, y = (1 - y) * 240, depth = z.
    The_Device = std::make_unique<HeadlessDevice>();
    struct Case {
        Vector3 p;
        int code;
    } cases[] = {
        {{0, 0, 0.5f}, kVisible},
        {{1, 0, 0.5f}, kVisible},                     // exactly on the right edge (x = Width)
        {{1 + 1.0f / 320, 0, 0.5f}, kRightOfView},    // one pixel beyond
        {{-1.01f, 0, 0.5f}, kLeftOfView},
        {{0, 1.01f, 0.5f}, kAboveView},
        {{0, -1.01f, 0.5f}, kBelowView},
        {{0, 0, 1.5f}, kBeyondFar},
        {{0, 0, -0.1f}, kBelowView},                  // in front of the near plane: same code as below
        {{-2, -2, 0.5f}, kLeftOfView},                // the first failing border wins
    };
    // Vertex_Visible must agree with Point_Visibility: true exactly when the code is kVisible.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.x << ", " << c.p.y << ", " << c.p.z);
        EXPECT_EQ(Point_Visibility(c.p, true), c.code);
        EXPECT_EQ(Vertex_Visible(c.p, true), c.code == kVisible);
    }

    // Corner order: x changes fastest, then y, then z, so indices 0 to 3 lie on the near face z0
    // and indices 4 to 7 on z1.
    const auto box = [](float x0, float y0, float z0, float x1, float y1, float z1) {
        return std::array<Vector3, 8>{Vector3{x0, y0, z0}, {x1, y0, z0}, {x0, y1, z0}, {x1, y1, z0},
                                      Vector3{x0, y0, z1}, {x1, y0, z1}, {x0, y1, z1}, {x1, y1, z1}};
    };
    // Corners_Visibility gives 1 when every corner is visible, 0 when the box is partly visible,
    // and 2 when all corners lie beyond the same border, as in the third case.
    EXPECT_EQ(Corners_Visibility(box(-0.5f, -0.5f, 0.2f, 0.5f, 0.5f, 0.8f), true), 1);
    EXPECT_EQ(Corners_Visibility(box(-0.5f, -0.5f, 0.2f, 1.5f, 0.5f, 0.8f), true), 0);
    EXPECT_EQ(Corners_Visibility(box(-3, -0.5f, 0.2f, -2, 0.5f, 0.8f), true), 2) << "all left";
    // Four corners left of the view, four below it: partly visible, not hidden.
    std::array<Vector3, 8> split{};
    for (int i = 0; i < 4; ++i) {
        split[static_cast<std::size_t>(i)] = {-2, 0, 0.5f};
        split[static_cast<std::size_t>(i + 4)] = {0, -2, 0.5f};
    }
    // Corners outside different borders do not prove that the box is hidden, so the result is 0.
    EXPECT_EQ(Corners_Visibility(split, true), 0);
    // Below the view and in front of the near plane share code 6: hidden.
    for (int i = 0; i < 4; ++i)
        split[static_cast<std::size_t>(i)] = {0, 0, -0.5f};
    EXPECT_EQ(Corners_Visibility(split, true), 2);
    EXPECT_TRUE(Box_Visible({-5, -5, 0.2f}, {5, 5, 0.8f})) << "a box spanning the view is never culled";
    // The box lies wholly right of the view (x from 2 to 3, past the edge at 1), so it is culled.
    EXPECT_FALSE(Box_Visible({2, -0.5f, 0.2f}, {3, 0.5f, 0.8f}));
}

// Update_Camera rounds the position to four decimals (1.234567 to 1.2346, -2.000049 to -2.0). The
// view matrix, however, is built from the position before rounding, as the check at 526 shows.
TEST_F(Helpers, CameraLocksTakeEffectFromTheNextCall)
{
    The_Device = std::make_unique<HeadlessDevice>();
    Camera_Position = {1.234567f, 16, -2.000049f};
    Camera_Pitch = 90;
    Update_Camera(kFalse, kFalse, kFalse);
    EXPECT_FLOAT_EQ(Camera_Position.x, 1.2346f);
    EXPECT_FLOAT_EQ(Camera_Position.z, -2.0f);
    // Looking straight down from 16: the origin is 16 ahead.
    expect_near(vec3_transform_coord({0, 0, 0}, View_Matrix), {-1.234567f, 2.000049f, 16}, 1e-3f);
    EXPECT_TRUE(The_Device->transform(TransformKind::View) == View_Matrix);

    Camera_Position = {0, 16, 0};
    Camera_Pitch = 0;
    Camera_Velocity = {1, 0, 0};
    Frame_Factor = 1;
    // The first flag locks x: the velocity moves x to 1 for this view (translation -1), and
    // afterwards x is put back to 0.
    Update_Camera(kTrue, kFalse, kFalse);
    EXPECT_EQ(Camera_Position.x, 0.0f) << "the locked coordinate is put back";
    EXPECT_NEAR(View_Matrix.m[3][0], -1.0f, 1e-5f) << "but this view used the moved position";
}

// Points on an edge or a corner count as inside. Same_Side tells whether two points lie on the
// same side of a line. Two equal points give an edge normal of zero rather than a division by a
// zero length.
TEST_F(Helpers, TrianglesSidesAndHeights)
{
    const Vector3 a{0, 0, 0}, b{2, 0, 0}, c{0, 0, 2};
    struct Case {
        Vector3 p;
        bool inside;
    } cases[] = {
        {{0.5f, 0, 0.5f}, true}, {{1, 0, 0}, true}, {{1, 0, 1}, true}, {{0, 0, 0}, true},
        {{1.5f, 0, 1.5f}, false}, {{-0.1f, 0, 1}, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.p.x << ", " << k.p.z);
        EXPECT_EQ(Point_In_Triangle(k.p, a, b, c), k.inside);
    }
    EXPECT_TRUE(Same_Side({0, 0, 1}, {0, 0, 5}, {-1, 0, 0}, {1, 0, 0}));
    EXPECT_FALSE(Same_Side({0, 0, 1}, {0, 0, -5}, {-1, 0, 0}, {1, 0, 0}));
    expect_near(Edge_Normal({0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}), {0, 0, 0});

    // A slope y = x over the triangle.
    float height = -1;
    // The plane through these corners is y = x, so at x = 0.5 the height is 0.5. The point's own y
    // (7) is ignored. A point outside the triangle yields false and sets the height to 0.
    EXPECT_TRUE(Triangle_Height({0.5f, 7, 0.25f}, {0, 0, 0}, {2, 2, 0}, {0, 0, 2}, height));
    EXPECT_FLOAT_EQ(height, 0.5f);
    EXPECT_FALSE(Triangle_Height({3, 0, 3}, {0, 0, 0}, {2, 2, 0}, {0, 0, 2}, height));
    EXPECT_EQ(height, 0.0f);
    EXPECT_FLOAT_EQ(Lerp(2, 4, 0.25f), 2.5f);
    // Lerp does not clamp t: a t of 1.5 lands past the end, at 5.
    EXPECT_FLOAT_EQ(Lerp(2, 4, 1.5f), 5.0f);
}

// Each expected text is what printf's %.7g gives, so at most seven significant digits, with
// exponent notation for very small or very large values.
TEST(NumberText, ShortestFormUpToSevenDigits)
{
    struct Case {
        float value;
        const char* text;
    } cases[] = {{0, "0"}, {10, "10"}, {-1.5f, "-1.5"}, {0.1f, "0.1"}, {1.0f / 3, "0.3333333"},
                 {123456.7f, "123456.7"}, {2.5e-5f, "2.5e-05"}, {16777216, "1.677722e+07"}};
    for (const Case& c : cases)
        EXPECT_EQ(Number_To_Text(c.value), c.text) << c.value;
}

TEST(NumberText, TheUsersDecimalMarkWhileTheProgramsLocaleStaysC)
{
    const std::string before = Decimal_Mark();
    Set_Decimal_Mark(",");
    EXPECT_EQ(Number_To_Text(-1.5f), "-1,5");
    EXPECT_EQ(Number_To_Text(2.5e-5f), "2,5e-05");
    EXPECT_EQ(Number_To_Text(10), "10");
    EXPECT_EQ(With_Decimal_Mark("1.0"), "1,0");
    Set_Decimal_Mark(before);

    // A Slovak numeric locale built into a temporary folder (none need be installed).
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("blix-locale-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string build = "localedef -i sk_SK -f UTF-8 '" + (folder / "sk_SK.UTF-8").string() + "' >/dev/null 2>&1";
    // A nonzero exit status still counts as built when the locale's LC_NUMERIC file was written.
    const bool built = std::system(build.c_str()) == 0 || std::filesystem::exists(folder / "sk_SK.UTF-8" / "LC_NUMERIC");
    struct Env {
        const char* name;
        std::string old;
        bool had;
    } env[] = {{"LOCPATH", "", false}, {"LC_ALL", "", false}, {"LC_NUMERIC", "", false}};
    for (Env& e : env)
        if (const char* v = std::getenv(e.name)) {
            e.old = v;
            e.had = true;
        }
    // LOCPATH makes the C library look for locales in the temporary folder. LC_ALL is unset
    // because it would override LC_NUMERIC.
    setenv("LOCPATH", folder.c_str(), 1);
    unsetenv("LC_ALL");
    setenv("LC_NUMERIC", "sk_SK.UTF-8", 1);
    const std::string slovak = User_Decimal_Mark();
    setenv("LC_NUMERIC", "C", 1);
    const std::string plain = User_Decimal_Mark();
    setenv("LC_NUMERIC", "xx_NOWHERE", 1);
    // A locale that cannot be found falls back to the point.
    const std::string unknown = User_Decimal_Mark();
    // Restored before any check, so a failing expectation cannot leave the changed locale
    // variables behind for other tests.
    for (const Env& e : env)
        e.had ? setenv(e.name, e.old.c_str(), 1) : unsetenv(e.name);
    std::filesystem::remove_all(folder);

    if (built) {
        EXPECT_EQ(slovak, ",");
    }
    EXPECT_EQ(plain, ".");
    EXPECT_EQ(unknown, ".");
    // User_Decimal_Mark only reads the user's mark; the numeric locale of the process stays "C",
    // so printf still writes a point.
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C") << "the program's own locale is left alone";
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", 1.5);
    EXPECT_STREQ(text, "1.5");
    if (!built)
        GTEST_SKIP() << "localedef could not build sk_SK";
}

// Exactly 144 of the 256 codes have names, all sharing one prefix. Codes outside 0 to 255 give an
// empty string. Some names carry trailing text, a trailing space included, and the test expects it
// kept as it stands.
TEST(KeyTable, NamesByScanCode)
{
    int named = 0;
    for (int i = 0; i < 256; ++i)
        if (std::strlen(Key_Name(i)) > 0) {
            ++named;
            EXPECT_EQ(std::strncmp(Key_Name(i), "Quarvik_", 8), 0) << i;
        }
    EXPECT_EQ(named, 144);
    struct Case {
        int code;
        const char* name;
    } cases[] = {
        {0x00, ""}, {0x54, ""}, {0xFF, ""}, {-1, ""}, {256, ""},
        {0x01, "Quarvik_ESCAPE"}, {0x02, "Quarvik_1"}, {0x0B, "Quarvik_0"}, {0x4F, "Quarvik_NUMPAD1"},
        {0xC8, "Quarvik_UP"}, {0x36, "Quarvik_RSHIFT"}, {0x39, "Quarvik_SPACE"}, {0xE3, "Quarvik_WAKE"},
        {0x56, "Quarvik_OEM_102 < > | on UK/Germany keyboards"},
        {0x64, "Quarvik_F13 on (NEC PC98) "},
        {0x90, "Quarvik_PREVTRACK on Previous Track (Quarvik_CIRCUMFLEX on Japanese keyboard) "},
        {0x97, "Quarvik_UNLABELED (J3100) "},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(Key_Name(c.code), c.name) << c.code;
}

// Key_Down matches only the exact full name: case counts, trailing spaces count, and an empty name
// never matches. A held code with no name matches nothing.
TEST_F(Helpers, KeyDownMatchesExactNamesOfHeldKeys)
{
    ScriptedKeyboard keys;
    The_Keyboard = &keys;
    EXPECT_FALSE(Key_Down("Quarvik_1")) << "nothing held";
    keys.press(0x02);
    keys.press(0x01);
    keys.press(0x54); // a code without a name
    keys.press(0x64);
    struct Case {
        const char* name;
        bool down;
    } cases[] = {
        {"Quarvik_1", true},          {"Quarvik_NUMPAD1", false},   {"Quarvik_ESCAPE", true},
        {"quarvik_escape", false},    {"", false},                  {"Quarvik_F13 on (NEC PC98) ", true},
        {"Quarvik_F13 on (NEC PC98)", false}, {"Nonsense", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Key_Down(c.name), c.down) << '"' << c.name << '"';
    keys.release(0x02);
    keys.press(0x4F);
    EXPECT_FALSE(Key_Down("Quarvik_1"));
    EXPECT_TRUE(Key_Down("Quarvik_NUMPAD1"));
    const std::uint64_t reads = keys.reads();
    Key_Down("Quarvik_UP");
    Key_Down("Quarvik_UP");
    EXPECT_EQ(keys.reads(), reads + 2) << "every call reads the keyboard afresh";
    keys.set_failing(true);
    EXPECT_FALSE(Key_Down("Quarvik_ESCAPE")) << "a keyboard that cannot be read has no key down";
}

// A key handed on by another window counts as down even when the keyboard cannot be read. It stays
// down until it is set false or Forget_Handed_On_Keys clears every such key.
TEST_F(Helpers, KeysHandedOnByOtherWindowsCountUntilLetGoOrForgotten)
{
    ScriptedKeyboard keys;
    The_Keyboard = &keys;
    Set_Handed_On_Key(0x01, true);
    EXPECT_TRUE(Key_Down("Quarvik_ESCAPE"));
    EXPECT_TRUE(Key_Code_Down(0x01));
    EXPECT_FALSE(Key_Down("Quarvik_1"));
    keys.set_failing(true);
    EXPECT_TRUE(Key_Down("Quarvik_ESCAPE")) << "held in the other window whatever the keyboard reads";
    keys.set_failing(false);
    Set_Handed_On_Key(0x01, false);
    EXPECT_FALSE(Key_Down("Quarvik_ESCAPE"));
    Set_Handed_On_Key(0x01, true);
    Forget_Handed_On_Keys();
    EXPECT_FALSE(Key_Code_Down(0x01));
}

} // namespace
} // namespace blix
