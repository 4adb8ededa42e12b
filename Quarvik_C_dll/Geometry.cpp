#include "Geometry.h"

#include <cmath>
#include <cstring>

#if defined(__SSE__)
#include <xmmintrin.h>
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
    float c = dot(du, dv) / (length(du) * length(dv));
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
    const QuarvikVector e1 = sub(a, b);
    const QuarvikVector e2 = sub(c, b);
    QuarvikVector n{e2.y * e1.z - e2.z * e1.y, e2.z * e1.x - e2.x * e1.z, e2.x * e1.y - e2.y * e1.x};
    const float len = length(n);
    n = {n.x / len, n.y / len, n.z / len};
    const float d = -dot(n, a);
    const float sp = dot(n, p) + d;
    const float sq = dot(n, q) + d;
    if (!((sp < 0.0f && sq > 0.0f) || (sp > 0.0f && sq < 0.0f)))
        return false;
    const QuarvikVector dir = sub(q, p);
    const float t = (-d - dot(n, p)) / dot(n, dir);
    const QuarvikVector x{p.x + t * dir.x, p.y + t * dir.y, p.z + t * dir.z};
    const float sum = angle_at(x, a, b) + angle_at(x, b, c) + angle_at(x, c, a);
    return sum > 6.22f && sum < 6.35f;
}

int capacity_from_float(float capacity)
{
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
    const QuarvikVector c = *centre; // result may be the centre itself
    result->x = c.x + *radius * std::cos(*angle);
    result->y = c.y;
    result->z = c.z - *radius * std::sin(*angle);
}

extern "C" QuarvikTruth AnimateLinearDLL(float* result, const float* first, const float* second, const int* count,
                                         const float* factor, const void*, const void*)
{
    if (*count <= 0)
        return 1;
    const float t = *factor;
    const float s = 1.0f - t;
    const std::size_t n = static_cast<std::size_t>(*count) * 8;
    std::size_t i = 0;
#if defined(__SSE__)
    // Element by element, so result may be exactly first or second.
    const __m128 vs = _mm_set1_ps(s);
    const __m128 vt = _mm_set1_ps(t);
    for (; i + 8 <= n; i += 8) {
        const __m128 a0 = _mm_loadu_ps(first + i);
        const __m128 a1 = _mm_loadu_ps(first + i + 4);
        const __m128 b0 = _mm_loadu_ps(second + i);
        const __m128 b1 = _mm_loadu_ps(second + i + 4);
        _mm_storeu_ps(result + i, _mm_add_ps(_mm_mul_ps(vs, a0), _mm_mul_ps(vt, b0)));
        _mm_storeu_ps(result + i + 4, _mm_add_ps(_mm_mul_ps(vs, a1), _mm_mul_ps(vt, b1)));
    }
#endif
    for (; i < n; ++i)
        result[i] = s * first[i] + t * second[i];
    return 1;
}
