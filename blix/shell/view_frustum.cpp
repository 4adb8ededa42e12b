/*
 * Builds heading vectors and world matrices, and tells whether points and boxes fall inside the
 * current viewport by projecting them to window coordinates. Point_Visibility projects through
 * Projection_Matrix, View_Matrix and either Identity_World or Second_World, then returns one
 * border code. Corners_Visibility folds eight such codes into 1, 2 or 0, and Box_Visible feeds it
 * the eight corners of an axis-aligned box. Identity_World is the value Reset_World sets to
 * identity and hands to the device.
 */
#include "view_frustum.h"

#include "Globals.h"

namespace blix {

Vector3 Make_Vector(float x, float y, float z) { return {x, y, z}; }

Vector3 Point_Ahead(const Vector3& position, float yaw, float pitch, float distance)
{
    // Degrees become radians and roll is 0; the forward vector (0, 0, distance) is turned by the
    // heading, then added to position.
    const Quaternion q = quaternion_rotation_yaw_pitch_roll(yaw * kDegreesToRadians, pitch * kDegreesToRadians, 0.0f);
    return position + vec3_transform_normal({0, 0, distance}, matrix_rotation_quaternion(q));
}

Matrix Build_World_Matrix(float x, float y, float z, float angle_x, float angle_y, float angle_z, float scale)
{
    Matrix r = matrix_identity();
    // Each turn is multiplied on the left, so r ends as Rz·Rx·Ry, which turns a row vector about z
    // first; skipping a zero angle gives the same product as multiplying by identity.
    if (angle_y != 0.0f)
        r = matrix_rotation_y(angle_y) * r;
    if (angle_x != 0.0f)
        r = matrix_rotation_x(angle_x) * r;
    if (angle_z != 0.0f)
        r = matrix_rotation_z(angle_z) * r;
    // The scale is uniform, so its place relative to the turns does not change the result; the
    // move comes last, so it is not scaled.
    return r * matrix_scaling(scale, scale, scale) * matrix_translation(x, y, z);
}

void Reset_World()
{
    Identity_World = matrix_identity();
    if (The_Device)
        The_Device->set_transform(TransformKind::World, Identity_World);
}

int Point_Visibility(const Vector3& point, bool identity_world)
{
    // Without a device, the whole screen with depth 0..1 stands in for the viewport.
    const Viewport vp = The_Device ? The_Device->viewport()
                                   : Viewport{0, 0, static_cast<std::uint32_t>(Screen_Width),
                                              static_cast<std::uint32_t>(Screen_Height), 0.0f, 1.0f};
    const Vector3 s = vec3_project(point, vp, Projection_Matrix, View_Matrix, identity_world ? Identity_World : Second_World);
    // The borders are tested in this order and the first one crossed wins, so a point both left of
    // and above the view reports kLeftOfView.
    if (s.x < static_cast<float>(vp.x))
        return kLeftOfView;
    if (s.x > static_cast<float>(vp.width))
        return kRightOfView;
    if (s.y < static_cast<float>(vp.y))
        return kAboveView;
    if (s.y > static_cast<float>(vp.height))
        return kBelowView;
    if (s.z > vp.max_z)
        return kBeyondFar;
    if (s.z < vp.min_z)
        return kBelowView;
    return kVisible;
}

int Corners_Visibility(const std::array<Vector3, 8>& corners, bool identity_world)
{
    // Every corner is compared with corner 0. Four corners left and four above give 0, because the
    // box may still cross the view; all eight left give 2.
    std::array<int, 8> codes{};
    bool all_visible = true, any_visible = false, all_same = true;
    for (std::size_t i = 0; i < 8; ++i) {
        codes[i] = Point_Visibility(corners[i], identity_world);
        all_visible = all_visible && codes[i] == kVisible;
        any_visible = any_visible || codes[i] == kVisible;
        all_same = all_same && codes[i] == codes[0];
    }
    if (all_visible)
        return 1;
    if (any_visible)
        return 0;
    return all_same ? 2 : 0;
}

bool Vertex_Visible(const Vector3& point, bool identity_world) { return Point_Visibility(point, identity_world) == kVisible; }

bool Box_Visible(const Vector3& low, const Vector3& high)
{
    const std::array<Vector3, 8> corners{Vector3{low.x, low.y, low.z},  Vector3{high.x, low.y, low.z},
                                         Vector3{low.x, high.y, low.z}, Vector3{high.x, high.y, low.z},
                                         Vector3{low.x, low.y, high.z}, Vector3{high.x, low.y, high.z},
                                         Vector3{low.x, high.y, high.z}, Vector3{high.x, high.y, high.z}};
    // Only code 2, all corners beyond one border, counts as hidden. The corners are taken as world
    // coordinates through the identity world.
    const int code = Corners_Visibility(corners, true);
    return code == 0 || code == 1;
}

} // namespace blix
