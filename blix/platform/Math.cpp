/*
 * Implements the engine's vector, matrix, quaternion, plane, ray and colour maths as free
 * functions over plain float aggregates. Points are row vectors multiplied on the left, so in any
 * product A * B the transform A acts first, and projection and unprojection chain world * view *
 * projection in that order. Inversion and the determinant share one cofactor routine, and
 * projection and unprojection both go through vec3_transform_coord's divide by w. Several
 * degenerate inputs get a fixed answer instead of a division by zero: zero-length vectors, zero w,
 * zero viewport sizes and singular matrices.
 */
#include "Math.h"

#include <algorithm>
#include <cmath>

namespace blix {

Vector3 operator+(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vector3 operator-(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vector3 operator*(const Vector3& v, float s) { return {v.x * s, v.y * s, v.z * s}; }
// Exact float comparison with no tolerance; a NaN component makes the vectors unequal, even to
// themselves.
bool operator==(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

float vec3_dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Vector3 vec3_cross(const Vector3& a, const Vector3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float vec3_length(const Vector3& v) { return std::sqrt(vec3_dot(v, v)); }

Vector3 vec3_normalize(const Vector3& v)
{
    const float length = vec3_length(v);
    // Returning zero avoids the 1/0 that would fill the result with infinities or NaN.
    if (length == 0.0f)
        return {0, 0, 0};
    return v * (1.0f / length);
}

// t is not clamped, so values outside 0..1 extrapolate; a = (0,0,0), b = (2,0,0), t = 0.25 gives
// (0.5,0,0).
Vector3 vec3_lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }

Vector4 vec3_transform(const Vector3& v, const Matrix& m)
{
    // Row vector (x, y, z, 1) times m: column c of m gives component c, and row 3 is added once,
    // which is how translation enters. With matrix_translation(5,0,0), (1,2,3) becomes (6,2,3,1).
    return {v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0] + m.m[3][0],
            v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1] + m.m[3][1],
            v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2] + m.m[3][2],
            v.x * m.m[0][3] + v.y * m.m[1][3] + v.z * m.m[2][3] + m.m[3][3]};
}

Vector3 vec3_transform_coord(const Vector3& v, const Matrix& m)
{
    const Vector4 r = vec3_transform(v, m);
    // A w of zero gives the zero vector instead of infinities, so a point on the camera plane
    // collapses to the origin.
    const float inv = r.w != 0.0f ? 1.0f / r.w : 0.0f;
    return {r.x * inv, r.y * inv, r.z * inv};
}

Vector3 vec3_transform_normal(const Vector3& v, const Matrix& m)
{
    // Row 3 and column 3 are ignored, so translation never moves a direction and no divide
    // happens; the upper 3x3 is used exactly as given.
    return {v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0], v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1],
            v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2]};
}

Vector3 vec3_project(const Vector3& v, const Viewport& vp, const Matrix& projection, const Matrix& view,
                     const Matrix& world)
{
    // Clip x and y run -1..1 and are mapped to pixels with y flipped, since pixel rows grow
    // downwards: with vp.x = 0 and width 640, c.x = 0 lands at 320, and c.y = 1 lands on row vp.y.
    const Vector3 c = vec3_transform_coord(v, world * view * projection);
    return {static_cast<float>(vp.x) + (1.0f + c.x) * static_cast<float>(vp.width) * 0.5f,
            static_cast<float>(vp.y) + (1.0f - c.y) * static_cast<float>(vp.height) * 0.5f,
            vp.min_z + c.z * (vp.max_z - vp.min_z)};
}

Vector3 vec3_unproject(const Vector3& v, const Viewport& vp, const Matrix& projection, const Matrix& view,
                       const Matrix& world)
{
    Matrix inverse;
    // The result of matrix_inverse is not checked; on a singular matrix `inverse` is the identity,
    // so the normalised coordinates come back unchanged.
    matrix_inverse(world * view * projection, inverse);
    const float depth_range = vp.max_z - vp.min_z;
    // The exact inverse of the mapping in vec3_project, with zero width, height or depth range
    // giving 0 instead of a division by zero; x = 320 in a 640-wide viewport at x = 0 gives 0.
    const Vector3 c{vp.width ? (v.x - static_cast<float>(vp.x)) * 2.0f / static_cast<float>(vp.width) - 1.0f : 0.0f,
                    vp.height ? 1.0f - (v.y - static_cast<float>(vp.y)) * 2.0f / static_cast<float>(vp.height) : 0.0f,
                    depth_range != 0.0f ? (v.z - vp.min_z) / depth_range : 0.0f};
    return vec3_transform_coord(c, inverse);
}

bool operator==(const Matrix& a, const Matrix& b)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (a.m[r][c] != b.m[r][c])
                return false;
    return true;
}

Matrix matrix_multiply(const Matrix& a, const Matrix& b)
{
    Matrix out;
    // Each entry is row r of a dotted with column c of b, so with row vectors v * (a * b) applies
    // a first, then b.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out.m[r][c] = a.m[r][0] * b.m[0][c] + a.m[r][1] * b.m[1][c] + a.m[r][2] * b.m[2][c] + a.m[r][3] * b.m[3][c];
    return out;
}

Matrix operator*(const Matrix& a, const Matrix& b) { return matrix_multiply(a, b); }

Matrix matrix_identity()
{
    // Matrix zero-initialises its entries, so only the diagonal needs setting.
    Matrix m;
    m.m[0][0] = m.m[1][1] = m.m[2][2] = m.m[3][3] = 1.0f;
    return m;
}

// Exact equality: a product that should be the identity but carries rounding error reports false.
bool matrix_is_identity(const Matrix& m) { return m == matrix_identity(); }

Matrix matrix_transpose(const Matrix& m)
{
    Matrix out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out.m[r][c] = m.m[c][r];
    return out;
}

namespace {

// Cofactor expansion over a flat copy; used by both the determinant and the inverse.
void cofactors(const Matrix& m, float inv[16], float& det)
{
    // Reads the 4x4 array as 16 contiguous floats, element (r, c) at r * 4 + c.
    const float* a = &m.m[0][0];
    // inv receives the adjugate (the transposed cofactor matrix) in the same row-major layout, so
    // dividing every entry by det yields the inverse directly.
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Laplace expansion along row 0, reusing the cofactors of row 0 that sit in column 0 of the
    // adjugate (inv[0], inv[4], inv[8], inv[12]).
    det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
}

} // namespace

float matrix_determinant(const Matrix& m)
{
    float inv[16];
    float det;
    cofactors(m, inv, det);
    return det;
}

bool matrix_inverse(const Matrix& m, Matrix& out)
{
    float inv[16];
    float det;
    cofactors(m, inv, det);
    // Only an exactly zero determinant counts as singular, so a nearly singular matrix is still
    // inverted and may give very large entries; a non-finite determinant from overflow or NaN
    // input is rejected as well.
    if (det == 0.0f || !std::isfinite(det)) {
        out = matrix_identity();
        return false;
    }
    const float scale = 1.0f / det;
    for (int i = 0; i < 16; ++i)
        (&out.m[0][0])[i] = inv[i] * scale;
    return true;
}

Matrix matrix_translation(float x, float y, float z)
{
    Matrix m = matrix_identity();
    // Row 3 holds the translation because points are row vectors with w = 1.
    m.m[3][0] = x;
    m.m[3][1] = y;
    m.m[3][2] = z;
    return m;
}

Matrix matrix_scaling(float x, float y, float z)
{
    // Built from the zero matrix, so a zero scale factor gives a singular matrix that
    // matrix_inverse rejects.
    Matrix m;
    m.m[0][0] = x;
    m.m[1][1] = y;
    m.m[2][2] = z;
    m.m[3][3] = 1.0f;
    return m;
}

Matrix matrix_rotation_x(float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    Matrix m = matrix_identity();
    m.m[1][1] = c;
    // With row vectors, (0,1,0) maps to (0, c, s): a quarter turn sends the y axis to +z.
    m.m[1][2] = s;
    m.m[2][1] = -s;
    m.m[2][2] = c;
    return m;
}

Matrix matrix_rotation_y(float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    Matrix m = matrix_identity();
    m.m[0][0] = c;
    // (1,0,0) maps to (c, 0, -s): a quarter turn sends the x axis to -z.
    m.m[0][2] = -s;
    m.m[2][0] = s;
    m.m[2][2] = c;
    return m;
}

Matrix matrix_rotation_z(float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    Matrix m = matrix_identity();
    m.m[0][0] = c;
    // (1,0,0) maps to (c, s, 0): a quarter turn sends the x axis to +y.
    m.m[0][1] = s;
    m.m[1][0] = -s;
    m.m[1][1] = c;
    return m;
}

Matrix matrix_rotation_axis(const Vector3& axis, float angle)
{
    // The axis is normalised inside quaternion_rotation_axis; a zero axis yields a quaternion with
    // no vector part, which turns into the identity here.
    return matrix_rotation_quaternion(quaternion_rotation_axis(axis, angle));
}

Matrix matrix_rotation_quaternion(const Quaternion& q)
{
    // q is not normalised here: a unit quaternion gives a pure rotation, and any other length also
    // scales and skews. (0,0,0,1) gives the identity.
    Matrix m = matrix_identity();
    m.m[0][0] = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
    m.m[0][1] = 2.0f * (q.x * q.y + q.z * q.w);
    m.m[0][2] = 2.0f * (q.x * q.z - q.y * q.w);
    m.m[1][0] = 2.0f * (q.x * q.y - q.z * q.w);
    m.m[1][1] = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    m.m[1][2] = 2.0f * (q.y * q.z + q.x * q.w);
    m.m[2][0] = 2.0f * (q.x * q.z + q.y * q.w);
    m.m[2][1] = 2.0f * (q.y * q.z - q.x * q.w);
    m.m[2][2] = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
    return m;
}

Matrix matrix_rotation_yaw_pitch_roll(float yaw, float pitch, float roll)
{
    // The leftmost factor acts first on a row vector, so roll is applied before pitch and yaw.
    return matrix_rotation_z(roll) * matrix_rotation_x(pitch) * matrix_rotation_y(yaw);
}

Matrix matrix_affine_transformation(float scale, const Vector3& centre, const Quaternion& rotation,
                                    const Vector3& translation)
{
    // Reading left to right, a point is scaled, moved so the centre sits at the origin, rotated,
    // moved back and then translated; the centre therefore lies in already scaled coordinates.
    return matrix_scaling(scale, scale, scale) * matrix_translation(-centre.x, -centre.y, -centre.z) *
           matrix_rotation_quaternion(rotation) * matrix_translation(centre.x, centre.y, centre.z) *
           matrix_translation(translation.x, translation.y, translation.z);
}

Matrix matrix_perspective_fov_lh(float fov_y, float aspect, float near_z, float far_z)
{
    // fov_y = pi/2 gives y_scale = 1, and with aspect 4/3 the x scale is 0.75.
    const float y_scale = 1.0f / std::tan(fov_y * 0.5f);
    Matrix m;
    m.m[0][0] = y_scale / aspect;
    m.m[1][1] = y_scale;
    // Together with m[2][3] = 1, which copies view z into w, depth after the divide is far*(z -
    // near)/((far - near)*z): 0 at near_z and 1 at far_z. It needs far_z != near_z.
    m.m[2][2] = far_z / (far_z - near_z);
    m.m[2][3] = 1.0f;
    m.m[3][2] = -near_z * far_z / (far_z - near_z);
    return m;
}

Matrix matrix_look_at_lh(const Vector3& eye, const Vector3& at, const Vector3& up)
{
    // z points from eye to target; an `up` parallel to that direction gives a zero cross product,
    // which vec3_normalize keeps at zero, leaving a degenerate matrix.
    const Vector3 z = vec3_normalize(at - eye);
    const Vector3 x = vec3_normalize(vec3_cross(up, z));
    // Already unit length, since z and x are perpendicular unit vectors.
    const Vector3 y = vec3_cross(z, x);
    Matrix m = matrix_identity();
    // The camera axes go into the columns, so v * m yields the point's coordinates along x, y and
    // z.
    m.m[0][0] = x.x; m.m[0][1] = y.x; m.m[0][2] = z.x;
    m.m[1][0] = x.y; m.m[1][1] = y.y; m.m[1][2] = z.y;
    m.m[2][0] = x.z; m.m[2][1] = y.z; m.m[2][2] = z.z;
    // Row 3 subtracts the eye's projection onto each axis, so the eye itself maps to the origin.
    m.m[3][0] = -vec3_dot(x, eye);
    m.m[3][1] = -vec3_dot(y, eye);
    m.m[3][2] = -vec3_dot(z, eye);
    return m;
}

Matrix matrix_ortho_off_center_lh(float l, float r, float b, float t, float zn, float zf)
{
    Matrix m = matrix_identity();
    // x = l maps to -1 and x = r to +1, y = b to -1 and y = t to +1, z = zn to 0 and z = zf to 1;
    // with l = 0 and r = 640, x = 320 maps to 0. Equal bounds divide by zero.
    m.m[0][0] = 2.0f / (r - l);
    m.m[1][1] = 2.0f / (t - b);
    m.m[2][2] = 1.0f / (zf - zn);
    m.m[3][0] = (l + r) / (l - r);
    m.m[3][1] = (t + b) / (b - t);
    m.m[3][2] = zn / (zn - zf);
    return m;
}

// x, y, z form the vector part and w the scalar part, matching Quaternion's defaults.
Quaternion quaternion_identity() { return {0, 0, 0, 1}; }

Quaternion quaternion_rotation_axis(const Vector3& axis, float angle)
{
    // Half-angle form; a zero axis leaves (0, 0, 0, cos(angle/2)), which
    // matrix_rotation_quaternion treats as no rotation.
    const Vector3 n = vec3_normalize(axis);
    const float s = std::sin(angle * 0.5f);
    return {n.x * s, n.y * s, n.z * s, std::cos(angle * 0.5f)};
}

Quaternion quaternion_rotation_yaw_pitch_roll(float yaw, float pitch, float roll)
{
    // Each angle contributes its half-angle sine and cosine; all three angles zero give (0,0,0,1).
    const float sy = std::sin(yaw * 0.5f), cy = std::cos(yaw * 0.5f);
    const float sp = std::sin(pitch * 0.5f), cp = std::cos(pitch * 0.5f);
    const float sr = std::sin(roll * 0.5f), cr = std::cos(roll * 0.5f);
    return {cy * sp * cr + sy * cp * sr, sy * cp * cr - cy * sp * sr, cy * cp * sr - sy * sp * cr,
            cy * cp * cr + sy * sp * sr};
}

Quaternion quaternion_rotation_matrix(const Matrix& m)
{
    Quaternion q;
    // Reads only the upper 3x3 and does not remove scale. The branch whose square root is largest
    // keeps s well away from zero; in the trace branch s = 4w, so the identity gives trace 3, s =
    // 4 and (0,0,0,1).
    const float trace = m.m[0][0] + m.m[1][1] + m.m[2][2];
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        // Signs follow matrix_rotation_quaternion: m[0][1] - m[1][0] = 4zw there, and dividing by
        // s = 4w recovers z.
        q = {(m.m[1][2] - m.m[2][1]) / s, (m.m[2][0] - m.m[0][2]) / s, (m.m[0][1] - m.m[1][0]) / s, 0.25f * s};
    } else if (m.m[0][0] > m.m[1][1] && m.m[0][0] > m.m[2][2]) {
        const float s = std::sqrt(1.0f + m.m[0][0] - m.m[1][1] - m.m[2][2]) * 2.0f;
        q = {0.25f * s, (m.m[0][1] + m.m[1][0]) / s, (m.m[0][2] + m.m[2][0]) / s, (m.m[1][2] - m.m[2][1]) / s};
    } else if (m.m[1][1] > m.m[2][2]) {
        const float s = std::sqrt(1.0f + m.m[1][1] - m.m[0][0] - m.m[2][2]) * 2.0f;
        q = {(m.m[0][1] + m.m[1][0]) / s, 0.25f * s, (m.m[1][2] + m.m[2][1]) / s, (m.m[2][0] - m.m[0][2]) / s};
    } else {
        const float s = std::sqrt(1.0f + m.m[2][2] - m.m[0][0] - m.m[1][1]) * 2.0f;
        q = {(m.m[0][2] + m.m[2][0]) / s, (m.m[1][2] + m.m[2][1]) / s, 0.25f * s, (m.m[0][1] - m.m[1][0]) / s};
    }
    return q;
}

Quaternion quaternion_multiply(const Quaternion& a, const Quaternion& b)
{
    // Hamilton product b * a: rotating by a first, then by b.
    const Quaternion& p = b;
    const Quaternion& q = a;
    return {p.w * q.x + p.x * q.w + p.y * q.z - p.z * q.y, p.w * q.y - p.x * q.z + p.y * q.w + p.z * q.x,
            p.w * q.z + p.x * q.y - p.y * q.x + p.z * q.w, p.w * q.w - p.x * q.x - p.y * q.y - p.z * q.z};
}

Quaternion quaternion_normalize(const Quaternion& q)
{
    const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    // A zero quaternion stays zero instead of becoming NaN.
    if (length == 0.0f)
        return {0, 0, 0, 0};
    return {q.x / length, q.y / length, q.z / length, q.w / length};
}

Quaternion quaternion_slerp(const Quaternion& a, const Quaternion& b, float t)
{
    // The 4D dot product is the cosine of the angle between a and b; q and -q describe the same
    // rotation, so a negative value flips b to take the shorter arc.
    float cosine = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    float sign = 1.0f;
    if (cosine < 0.0f) {
        cosine = -cosine;
        sign = -1.0f;
    }
    float wa = 1.0f - t, wb = t;
    // Nearly parallel inputs use the linear weights, avoiding division by a sine near zero; the
    // result is not renormalised. At cosine 0 and t = 0.5 both weights are sin(pi/4), about 0.707.
    if (cosine < 0.9999f) {
        const float angle = std::acos(cosine);
        const float s = std::sin(angle);
        wa = std::sin((1.0f - t) * angle) / s;
        wb = std::sin(t * angle) / s;
    }
    wb *= sign;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

Plane plane_from_point_normal(const Vector3& point, const Vector3& normal)
{
    // d is chosen so that point satisfies a*x + b*y + c*z + d = 0; the normal is used as given,
    // not normalised.
    return {normal.x, normal.y, normal.z, -vec3_dot(point, normal)};
}

Plane plane_from_points(const Vector3& a, const Vector3& b, const Vector3& c)
{
    // The normal follows the winding a -> b -> c; collinear points give a zero normal and the
    // plane (0,0,0,0).
    return plane_from_point_normal(a, vec3_normalize(vec3_cross(b - a, c - a)));
}

// Signed distance from the plane when (a, b, c) is unit length; the sign tells which side v is on.
float plane_dot_coord(const Plane& p, const Vector3& v) { return p.a * v.x + p.b * v.y + p.c * v.z + p.d; }

bool plane_intersect_line(const Plane& p, const Vector3& start, const Vector3& end, Vector3& out)
{
    const Vector3 direction = end - start;
    const float denominator = p.a * direction.x + p.b * direction.y + p.c * direction.z;
    // Only an exactly zero denominator is rejected, which covers lines lying in the plane as well
    // as those parallel to it.
    if (denominator == 0.0f)
        return false;
    // t is 0 at start and 1 at end; plane y = 0 with start (0,2,0) and end (0,-2,0) gives
    // denominator -4, t = 0.5 and the origin.
    const float t = -plane_dot_coord(p, start) / denominator;
    out = start + direction * t;
    return true;
}

bool ray_intersects_triangle(const Vector3& origin, const Vector3& direction, const Vector3& v0, const Vector3& v1,
                             const Vector3& v2, float& distance, float& u, float& v)
{
    const Vector3 edge1 = v1 - v0;
    const Vector3 edge2 = v2 - v0;
    const Vector3 p = vec3_cross(direction, edge2);
    const float det = vec3_dot(edge1, p);
    // det is near zero when the ray runs parallel to the triangle's plane; its sign is never
    // checked, so hits from either face count.
    if (std::fabs(det) < 1e-12f)
        return false;
    const float inv = 1.0f / det;
    const Vector3 t = origin - v0;
    const float uu = vec3_dot(t, p) * inv;
    // Barycentric tests with inclusive bounds, so a ray through an edge or vertex still hits.
    if (uu < 0.0f || uu > 1.0f)
        return false;
    const Vector3 q = vec3_cross(t, edge1);
    const float vv = vec3_dot(direction, q) * inv;
    if (vv < 0.0f || uu + vv > 1.0f)
        return false;
    const float d = vec3_dot(edge2, q) * inv;
    // Hits behind the origin are rejected; d is measured in multiples of `direction`, not in world
    // units unless direction is unit length.
    if (d < 0.0f)
        return false;
    distance = d;
    u = uu;
    v = vv;
    return true;
}

ColorValue color_lerp(const ColorValue& a, const ColorValue& b, float t)
{
    // Not clamped: t outside 0..1, or inputs outside 0..1, can leave the 0..1 range.
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

namespace {
std::uint32_t channel(float v)
{
    // Clamped to 0..1 first, then rounded in the current rounding mode, which by default is to
    // nearest with ties to even: 0.5 * 255 = 127.5 becomes 128.
    return static_cast<std::uint32_t>(std::nearbyint(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
} // namespace

std::uint32_t color_to_argb(const ColorValue& c) { return make_argb(channel(c.a), channel(c.r), channel(c.g), channel(c.b)); }

ColorValue color_from_argb(std::uint32_t argb)
{
    // Each byte v becomes v / 255, which channel() rounds back to v, so bytes survive a round trip
    // through color_to_argb; 0x80 gives 128/255.
    return {static_cast<float>((argb >> 16) & 0xFF) / 255.0f, static_cast<float>((argb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(argb & 0xFF) / 255.0f, static_cast<float>(argb >> 24) / 255.0f};
}

} // namespace blix
