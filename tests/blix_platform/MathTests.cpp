// The maths follow the engine's conventions: row vectors, left-handed, y up.
#include "Math.h"

#include <gtest/gtest.h>

#include <cmath>

namespace blix {
namespace {

// Default tolerance for the float comparisons below, loose enough to absorb rounding from the
// trigonometry.
constexpr float kEps = 1e-4f;

void expect_near(const Vector3& a, const Vector3& b, float eps = kEps)
{
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Compares all sixteen entries and names the row and column of any mismatch.
void expect_near(const Matrix& a, const Matrix& b, float eps = kEps)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(a.m[r][c], b.m[r][c], eps) << "row " << r << " column " << c;
}

// Each case sends one point through one matrix; with y up and left-handed axes, a positive yaw
// turns +z towards +x.
TEST(Math, RotationsTurnTheAxesTheLeftHandedWay)
{
    const float quarter = kPi / 2;
    struct Case {
        const char* what;
        Matrix m;
        Vector3 in, out;
    } cases[] = {
        {"yaw +90 turns +z to +x", matrix_rotation_y(quarter), {0, 0, 1}, {1, 0, 0}},
        {"pitch +90 turns +z to -y", matrix_rotation_x(quarter), {0, 0, 1}, {0, -1, 0}},
        {"roll +90 turns +x to +y", matrix_rotation_z(quarter), {1, 0, 0}, {0, 1, 0}},
        {"translation moves points", matrix_translation(1, 2, 3), {1, 1, 1}, {2, 3, 4}},
        {"scaling scales", matrix_scaling(2, 3, 4), {1, 1, 1}, {2, 3, 4}},
        {"axis rotation about y matches rotation_y", matrix_rotation_axis({0, 2, 0}, quarter), {0, 0, 1}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // For the translation case, (1, 1, 1) moved by (1, 2, 3) gives (2, 3, 4).
        expect_near(vec3_transform_coord(c.in, c.m), c.out);
    }
    // Products apply left to right: first the rotation, then the move.
    expect_near(vec3_transform_coord({0, 0, 1}, matrix_rotation_y(quarter) * matrix_translation(5, 0, 0)), {6, 0, 0});
}

TEST(Math, QuaternionsAgreeWithMatrices)
{
    const float yaw = 0.7f, pitch = -0.4f, roll = 1.1f;
    const Quaternion q = quaternion_rotation_yaw_pitch_roll(yaw, pitch, roll);
    expect_near(matrix_rotation_quaternion(q), matrix_rotation_yaw_pitch_roll(yaw, pitch, roll));
    const Quaternion back = quaternion_rotation_matrix(matrix_rotation_quaternion(q));
    // q and -q describe the same rotation, so the round trip may come back negated; multiplying by
    // the sign of back.w * q.w lines both up before comparing.
    const float sign = back.w * q.w < 0 ? -1.0f : 1.0f;
    EXPECT_NEAR(back.x * sign, q.x, kEps);
    EXPECT_NEAR(back.y * sign, q.y, kEps);
    EXPECT_NEAR(back.z * sign, q.z, kEps);
    EXPECT_NEAR(back.w * sign, q.w, kEps);
    // a then b, like the matrix product.
    const Quaternion a = quaternion_rotation_axis({0, 1, 0}, 0.3f), b = quaternion_rotation_axis({1, 0, 0}, 0.5f);
    // The quaternion product a then b must match the matrix product in the same order.
    expect_near(matrix_rotation_quaternion(quaternion_multiply(a, b)),
                matrix_rotation_quaternion(a) * matrix_rotation_quaternion(b));
    // Halfway from no rotation to 1 radian about y must be 0.5 radian about y.
    const Quaternion half = quaternion_slerp(quaternion_identity(), quaternion_rotation_axis({0, 1, 0}, 1.0f), 0.5f);
    expect_near(matrix_rotation_quaternion(half), matrix_rotation_y(0.5f));
}

TEST(Math, InverseUndoesAndSingularMatricesAreRefused)
{
    // A rotation, a uniform scale of 2 and a move combine into a matrix whose determinant is 8, so
    // it has an inverse.
    const Matrix m = matrix_rotation_yaw_pitch_roll(0.3f, 0.2f, 0.1f) * matrix_scaling(2, 2, 2) * matrix_translation(1, -2, 3);
    Matrix inverse;
    ASSERT_TRUE(matrix_inverse(m, inverse));
    expect_near(m * inverse, matrix_identity());
    Matrix flat;
    // Scaling y by 0 makes the determinant 0; the test expects the call to fail and to leave the
    // output as identity.
    EXPECT_FALSE(matrix_inverse(matrix_scaling(1, 0, 1), flat));
    EXPECT_TRUE(matrix_is_identity(flat));
    // A pure scaling's determinant is the product of its factors: 2 * 3 * 4 = 24.
    EXPECT_NEAR(matrix_determinant(matrix_scaling(2, 3, 4)), 24.0f, kEps);
}

TEST(Math, PerspectiveProjectsIntoTheViewportAndUnprojectGoesBack)
{
    const Viewport vp{0, 0, 640, 480, 0.0f, 1.0f};
    // kPi / 3.6 is a 50 degree field of view, with the window's 4:3 aspect and depth from 0.1 to
    // 100.
    const Matrix projection = matrix_perspective_fov_lh(kPi / 3.6f, 640.0f / 480.0f, 0.1f, 100.0f);
    const Matrix view = matrix_look_at_lh({0, 16, 0}, {0, 0, 0}, {0, 0, 1});
    const Matrix world = matrix_identity();
    // Straight below the camera: the centre of the screen.
    const Vector3 centre = vec3_project({0, 0, 0}, vp, projection, view, world);
    // The origin lies on the view axis, so it lands at half of 640 by 480.
    EXPECT_NEAR(centre.x, 320.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 240.0f, 1e-3f);
    EXPECT_GT(centre.z, 0.0f);
    EXPECT_LT(centre.z, 1.0f);
    // Looking down with +z up the screen, +x goes right.
    EXPECT_GT(vec3_project({1, 0, 0}, vp, projection, view, world).x, 320.0f);
    // The test expects screen y to grow downward, so +z, which is up the screen, gives y below
    // 240.
    EXPECT_LT(vec3_project({0, 0, 1}, vp, projection, view, world).y, 240.0f);
    // Points on the near and far planes land on depth 0 and 1.
    EXPECT_NEAR(vec3_project({0, 16 - 0.1f, 0}, vp, projection, view, world).z, 0.0f, 1e-3f);
    EXPECT_NEAR(vec3_project({0, 16 - 100.0f, 0}, vp, projection, view, world).z, 1.0f, 1e-3f);
    const Vector3 point{3, 1, -2};
    const Vector3 screen = vec3_project(point, vp, projection, view, world);
    // The round trip passes through the 0 to 1 depth range, so the comparison allows 1e-2.
    expect_near(vec3_unproject(screen, vp, projection, view, world), point, 1e-2f);
}

TEST(Math, PlanesAndRays)
{
    // All three points have y = 2, so the plane is y = 2 and any point with y = 2 gives 0.
    const Plane ground = plane_from_points({0, 2, 0}, {0, 2, 1}, {1, 2, 0});
    EXPECT_NEAR(plane_dot_coord(ground, {5, 2, 5}), 0.0f, kEps);
    Vector3 hit;
    ASSERT_TRUE(plane_intersect_line(ground, {3, 10, 4}, {3, -10, 4}, hit));
    expect_near(hit, {3, 2, 4});
    EXPECT_FALSE(plane_intersect_line(ground, {0, 5, 0}, {1, 5, 0}, hit)) << "parallel line";

    float distance = 0, u = 0, v = 0;
    // Going down from height 5, the ray meets the triangle at (0.25, 0, 0.25) after a distance of
    // 5; that point is v0 + 0.25 (v1 - v0) + 0.25 (v2 - v0).
    ASSERT_TRUE(ray_intersects_triangle({0.25f, 5, 0.25f}, {0, -1, 0}, {0, 0, 0}, {1, 0, 0}, {0, 0, 1}, distance, u, v));
    EXPECT_NEAR(distance, 5.0f, kEps);
    EXPECT_NEAR(u, 0.25f, kEps);
    EXPECT_NEAR(v, 0.25f, kEps);
    // Here u + v would be 4, so the point is outside the triangle.
    EXPECT_FALSE(ray_intersects_triangle({2, 5, 2}, {0, -1, 0}, {0, 0, 0}, {1, 0, 0}, {0, 0, 1}, distance, u, v));
    EXPECT_FALSE(ray_intersects_triangle({0.2f, 5, 0.2f}, {0, 1, 0}, {0, 0, 0}, {1, 0, 0}, {0, 0, 1}, distance, u, v))
        << "behind the ray";
}

TEST(Math, ColoursPackAndBlend)
{
    EXPECT_EQ(color_to_argb({1, 0.3f, 0, 1}), 0xFFFF4C00u);
    // 2 clamps to 0xFF, -1 to 0, and 0.5 * 255 = 127.5 rounds to 0x80.
    EXPECT_EQ(color_to_argb({2, -1, 0.5f, 0}), 0x00FF0080u) << "clamped, rounded";
    const ColorValue c = color_from_argb(0x80FF0000u);
    EXPECT_NEAR(c.r, 1.0f, kEps);
    EXPECT_NEAR(c.a, 128.0f / 255.0f, kEps);
    // Not clamped: factors outside 0..1 extrapolate.
    const ColorValue beyond = color_lerp({1, 0.3f, 0, 1}, {1, 1, 1, 0}, 1.5f);
    // g = 0.3 + 1.5 * (1 - 0.3) = 1.35, and a = 1 + 1.5 * (0 - 1) = -0.5.
    EXPECT_NEAR(beyond.g, 1.35f, kEps);
    EXPECT_NEAR(beyond.a, -0.5f, kEps);
    // 140 is 0x8C in each colour channel, with alpha 0 on top.
    EXPECT_EQ(make_argb(0, 140, 140, 140), 0x008C8C8Cu);
}

} // namespace
} // namespace blix
