// Vector, matrix, quaternion, plane and colour maths in the conventions the
// whole engine uses: y up, left-handed coordinates, row vectors (a point is
// multiplied on the left, v' = v * M), translation in the fourth row. Angles
// are radians unless a name says otherwise. All types are plain 32-bit float
// aggregates with no padding, so arrays of them can be handed to the collision
// library or copied into vertex buffers as they are.
#pragma once

#include <cstdint>

namespace blix {

struct Vector2 {
    float x = 0, y = 0;
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
};

struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
};

// m[row][column]; row 3 holds the translation.
struct Matrix {
    float m[4][4] = {};
};

struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
};

// Plane a*x + b*y + c*z + d = 0.
struct Plane {
    float a = 0, b = 0, c = 0, d = 0;
};

// Colour with components in 0..1 (not clamped by the maths below).
struct ColorValue {
    float r = 0, g = 0, b = 0, a = 0;
};

// The drawable area of the back buffer, in pixels, with the depth range.
struct Viewport {
    std::uint32_t x = 0, y = 0, width = 0, height = 0;
    float min_z = 0.0f, max_z = 1.0f;
};

constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kPi = 3.14159265358979f;

// --- vectors ---
Vector3 operator+(const Vector3& a, const Vector3& b);
Vector3 operator-(const Vector3& a, const Vector3& b);
Vector3 operator*(const Vector3& v, float s);
bool operator==(const Vector3& a, const Vector3& b);
float vec3_dot(const Vector3& a, const Vector3& b);
Vector3 vec3_cross(const Vector3& a, const Vector3& b);
float vec3_length(const Vector3& v);
// A zero vector stays zero.
Vector3 vec3_normalize(const Vector3& v);
Vector3 vec3_lerp(const Vector3& a, const Vector3& b, float t);
// Full transform with the divide by w (points).
Vector3 vec3_transform_coord(const Vector3& v, const Matrix& m);
// Rotation/scale part only (directions).
Vector3 vec3_transform_normal(const Vector3& v, const Matrix& m);
// Transform of (x, y, z, 1) without the divide.
Vector4 vec3_transform(const Vector3& v, const Matrix& m);
// Object space -> screen pixels; z is depth mapped into the viewport's range.
Vector3 vec3_project(const Vector3& v, const Viewport& viewport, const Matrix& projection, const Matrix& view,
                     const Matrix& world);
// Screen pixels and depth -> object space (the inverse of vec3_project).
Vector3 vec3_unproject(const Vector3& v, const Viewport& viewport, const Matrix& projection, const Matrix& view,
                       const Matrix& world);

// --- matrices ---
bool operator==(const Matrix& a, const Matrix& b);
Matrix operator*(const Matrix& a, const Matrix& b);
Matrix matrix_identity();
bool matrix_is_identity(const Matrix& m);
Matrix matrix_multiply(const Matrix& a, const Matrix& b);
Matrix matrix_transpose(const Matrix& m);
float matrix_determinant(const Matrix& m);
// Returns false (and the identity) when m cannot be inverted.
bool matrix_inverse(const Matrix& m, Matrix& out);
Matrix matrix_translation(float x, float y, float z);
Matrix matrix_scaling(float x, float y, float z);
Matrix matrix_rotation_x(float angle);
Matrix matrix_rotation_y(float angle);
Matrix matrix_rotation_z(float angle);
Matrix matrix_rotation_axis(const Vector3& axis, float angle);
Matrix matrix_rotation_quaternion(const Quaternion& q);
// Roll about z, then pitch about x, then yaw about y.
Matrix matrix_rotation_yaw_pitch_roll(float yaw, float pitch, float roll);
// scale * (rotation about centre) * translation.
Matrix matrix_affine_transformation(float scale, const Vector3& rotation_centre, const Quaternion& rotation,
                                    const Vector3& translation);
// Left-handed perspective; fov_y in radians, aspect = width / height.
Matrix matrix_perspective_fov_lh(float fov_y, float aspect, float near_z, float far_z);
Matrix matrix_look_at_lh(const Vector3& eye, const Vector3& at, const Vector3& up);
Matrix matrix_ortho_off_center_lh(float left, float right, float bottom, float top, float near_z, float far_z);

// --- quaternions ---
Quaternion quaternion_identity();
Quaternion quaternion_rotation_axis(const Vector3& axis, float angle);
Quaternion quaternion_rotation_yaw_pitch_roll(float yaw, float pitch, float roll);
Quaternion quaternion_rotation_matrix(const Matrix& m);
// a then b (as in the row-vector matrix product).
Quaternion quaternion_multiply(const Quaternion& a, const Quaternion& b);
Quaternion quaternion_normalize(const Quaternion& q);
Quaternion quaternion_slerp(const Quaternion& a, const Quaternion& b, float t);

// --- planes ---
Plane plane_from_points(const Vector3& a, const Vector3& b, const Vector3& c);
Plane plane_from_point_normal(const Vector3& point, const Vector3& normal);
float plane_dot_coord(const Plane& p, const Vector3& v);
// Where the segment from `start` to `end` meets the plane; false when the line
// is parallel to it. The point may lie outside the segment.
bool plane_intersect_line(const Plane& p, const Vector3& start, const Vector3& end, Vector3& out);

// --- rays ---
// Ray against triangle (v0, v1, v2), both faces. On a hit gives the distance
// along `direction` (in its units) and the barycentric u (towards v1) and v
// (towards v2).
bool ray_intersects_triangle(const Vector3& origin, const Vector3& direction, const Vector3& v0, const Vector3& v1,
                             const Vector3& v2, float& distance, float& u, float& v);

// --- colours ---
ColorValue color_lerp(const ColorValue& a, const ColorValue& b, float t);
// 0xAARRGGBB from 0..1 components, clamped and rounded to nearest.
std::uint32_t color_to_argb(const ColorValue& c);
ColorValue color_from_argb(std::uint32_t argb);
// 0xAARRGGBB from 0..255 components.
constexpr std::uint32_t make_argb(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b)
{
    return ((a & 0xFF) << 24) | ((r & 0xFF) << 16) | ((g & 0xFF) << 8) | (b & 0xFF);
}

} // namespace blix
