/*
 * Float geometry behind several exports. A segment is tested against a triangle first by which
 * side of its plane each end lies on, then by the sum of the angles seen from the crossing point.
 * Rotation about Y places a point on a circle around a centre. Float records are blended linearly,
 * with an AVX path chosen once at run time. The SET calls use capacity_from_float to turn their
 * float capacity into an int.
 */
#include "Geometry.h"

#include <cmath>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace quarvik {
namespace {

QuarvikVector sub(const QuarvikVector& u, const QuarvikVector& v) { return {u.x - v.x, u.y - v.y, u.z - v.z}; }
float dot(const QuarvikVector& u, const QuarvikVector& v) { return u.x * v.x + u.y * v.y + u.z * v.z; }
float length(const QuarvikVector& u) { return std::sqrt(dot(u, u)); }

// Angle at x between u and v. The nudge keeps a cosine that rounding pushed
// past +-1 inside the domain of acos.
float angle_at(const QuarvikVector& x, const QuarvikVector& u, const QuarvikVector& v)
{
    const QuarvikVector du = sub(u, x);
    const QuarvikVector dv = sub(v, x);
    // If x lies on a vertex, one length is zero and c becomes NaN. NaN then propagates through the
    // angle sum, and the range test fails.
    float c = dot(du, dv) / (length(du) * length(dv));
    // This moves c toward zero by 1e-6 on either side, and leaves an exact 0 as it is. For
    // example, a rounded 1.0000001 becomes about 0.9999991, which is valid for acos.
    if (c < 0.0f)
        c += 0.000001f;
    if (c > 0.0f)
        c -= 0.000001f;
    return std::acos(c);
}

} // namespace

bool segment_crosses_triangle(const QuarvikVector& a, const QuarvikVector& b, const QuarvikVector& c,
                              const QuarvikVector& p, const QuarvikVector& q)
{
    // Both edges start from b. n is the cross product e2 × e1. A degenerate triangle gives len 0
    // and an all-NaN normal, so every later comparison is false.
    const QuarvikVector e1 = sub(a, b);
    const QuarvikVector e2 = sub(c, b);
    QuarvikVector n{e2.y * e1.z - e2.z * e1.y, e2.z * e1.x - e2.x * e1.z, e2.x * e1.y - e2.y * e1.x};
    const float len = length(n);
    n = {n.x / len, n.y / len, n.z / len};
    // d puts a on the plane, so sp and sq are the signed distances of the two ends from it.
    const float d = -dot(n, a);
    const float sp = dot(n, p) + d;
    const float sq = dot(n, q) + d;
    // An end lying exactly on the plane (distance 0) returns false.
    if (!((sp < 0.0f && sq > 0.0f) || (sp > 0.0f && sq < 0.0f)))
        return false;
    const QuarvikVector dir = sub(q, p);
    // With the ends on opposite sides, dot(n, dir) is nonzero and t falls between 0 and 1.
    const float t = (-d - dot(n, p)) / dot(n, dir);
    const QuarvikVector x{p.x + t * dir.x, p.y + t * dir.y, p.z + t * dir.z};
    const float sum = angle_at(x, a, b) + angle_at(x, b, c) + angle_at(x, c, a);
    // A point inside the triangle sees angles that sum to 2π, about 6.2832. A point outside sees a
    // smaller sum. The window allows for float error.
    return sum > 6.22f && sum < 6.35f;
}

int capacity_from_float(float capacity)
{
    // The negated test also rejects NaN. 2147483648.0f is exactly 2^31, and every float below it
    // fits an int. For example, 1500.7 becomes 1500 and -3.5 becomes -3, which callers treat as no
    // storage.
    if (!(capacity > -2147483648.0f && capacity < 2147483648.0f))
        return 0;
    return static_cast<int>(capacity);
}

} // namespace quarvik

extern "C" QuarvikTruth Kolizia(const QuarvikVector* a, const QuarvikVector* b, const QuarvikVector* c,
                                const QuarvikVector* start, const QuarvikVector* end)
{
    return quarvik::segment_crosses_triangle(*a, *b, *c, *start, *end) ? 1 : 0;
}

extern "C" void Rotacia_Okolo_Y(QuarvikVector* result, const QuarvikVector* centre, const float* radius,
                                const float* angle)
{
    // The centre is copied before any write, so that result may point at it.
    const QuarvikVector c = *centre; // result may be the centre itself
    result->x = c.x + *radius * std::cos(*angle);
    result->y = c.y;
    // Angle 0 gives +x and π/2 gives -z. For example, radius 2 and angle π/2 give about (c.x, c.y,
    // c.z - 2).
    result->z = c.z - *radius * std::sin(*angle);
}

namespace {

// Element by element, so result may be exactly first or second.
void blend_plain(float* result, const float* first, const float* second, std::size_t n, float t)
{
    const float s = 1.0f - t;
    for (std::size_t i = 0; i < n; ++i)
        result[i] = s * first[i] + t * second[i];
}

#if defined(__x86_64__) || defined(__i386__)
// Each step handles 16 floats, that is two records, with unaligned loads. All four loads happen
// before the two stores, so blending in place still works.
__attribute__((target("avx"))) void blend_avx(float* result, const float* first, const float* second,
                                              std::size_t n, float t)
{
    const __m256 vs = _mm256_set1_ps(1.0f - t);
    const __m256 vt = _mm256_set1_ps(t);
    std::size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m256 a0 = _mm256_loadu_ps(first + i);
        const __m256 a1 = _mm256_loadu_ps(first + i + 8);
        const __m256 b0 = _mm256_loadu_ps(second + i);
        const __m256 b1 = _mm256_loadu_ps(second + i + 8);
        _mm256_storeu_ps(result + i, _mm256_add_ps(_mm256_mul_ps(vs, a0), _mm256_mul_ps(vt, b0)));
        _mm256_storeu_ps(result + i + 8, _mm256_add_ps(_mm256_mul_ps(vs, a1), _mm256_mul_ps(vt, b1)));
    }
    // This handles the tail. For example, n = 24 takes one 16-float pass, and the last 8 go
    // through blend_plain.
    blend_plain(result + i, first + i, second + i, n - i, t);
}
#endif

} // namespace

extern "C" QuarvikTruth AnimateLinearDLL(float* result, const float* first, const float* second, const int* count,
                                         const float* factor, const void*, const void*)
{
    // A zero or negative count leaves result untouched and still returns 1.
    if (*count <= 0)
        return 1;
    // Each record is eight floats, so n is count × 8.
    const std::size_t n = static_cast<std::size_t>(*count) * 8;
#if defined(__x86_64__) || defined(__i386__)
    static const bool has_avx = __builtin_cpu_supports("avx");
    if (has_avx) {
        blend_avx(result, first, second, n, *factor);
        return 1;
    }
#endif
    blend_plain(result, first, second, n, *factor);
    return 1;
}
