// The box database. Boxes are kept in blocks of four, one lane per box, so a
// detection tests four boxes with each comparison; the lowest hit lane of the
// first block with a hit is the first-added box hit. Unused lanes hold NaN,
// which fails every comparison.
#include "Geometry.h"
#include "Log.h"

#include <limits>
#include <memory>
#include <new>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace {

struct alignas(16) BoxBlock {
    float low_x[4], high_x[4], low_y[4], high_y[4], low_z[4], high_z[4];
};

struct BoxDatabase {
    std::unique_ptr<BoxBlock[]> blocks;
    int count = 0;
    int capacity = 0;
    float floor_height = 0.0f;
    float top_height = 0.0f;
};

BoxDatabase boxes;

// Index of the first box hit, or -1.
int first_hit(const QuarvikVector& p, float r)
{
    const float lo_x = p.x + r, hi_x = p.x - r;
    const float lo_y = p.y + r, hi_y = p.y - r;
    const float lo_z = p.z + r, hi_z = p.z - r;
    const int block_count = (boxes.count + 3) / 4;
#if defined(__SSE__)
    const __m128 vlo_x = _mm_set1_ps(lo_x), vhi_x = _mm_set1_ps(hi_x);
    const __m128 vlo_y = _mm_set1_ps(lo_y), vhi_y = _mm_set1_ps(hi_y);
    const __m128 vlo_z = _mm_set1_ps(lo_z), vhi_z = _mm_set1_ps(hi_z);
    for (int b = 0; b < block_count; ++b) {
        const BoxBlock& k = boxes.blocks[b];
        __m128 hit = _mm_and_ps(_mm_cmpgt_ps(vlo_x, _mm_load_ps(k.low_x)), _mm_cmplt_ps(vhi_x, _mm_load_ps(k.high_x)));
        hit = _mm_and_ps(hit, _mm_cmpgt_ps(vlo_y, _mm_load_ps(k.low_y)));
        hit = _mm_and_ps(hit, _mm_cmplt_ps(vhi_y, _mm_load_ps(k.high_y)));
        hit = _mm_and_ps(hit, _mm_cmpgt_ps(vlo_z, _mm_load_ps(k.low_z)));
        hit = _mm_and_ps(hit, _mm_cmplt_ps(vhi_z, _mm_load_ps(k.high_z)));
        if (const int mask = _mm_movemask_ps(hit))
            return b * 4 + __builtin_ctz(static_cast<unsigned>(mask));
    }
#else
    for (int b = 0; b < block_count; ++b) {
        const BoxBlock& k = boxes.blocks[b];
        for (int lane = 0; lane < 4; ++lane)
            if (lo_x > k.low_x[lane] && hi_x < k.high_x[lane] && lo_y > k.low_y[lane] && hi_y < k.high_y[lane] &&
                lo_z > k.low_z[lane] && hi_z < k.high_z[lane])
                return b * 4 + lane;
    }
#endif
    return -1;
}

} // namespace

extern "C" QuarvikTruth DatabazaBBoxuSET(const float* capacity)
{
    int wanted = quarvik::capacity_from_float(*capacity);
    boxes.blocks.reset();
    boxes.count = 0;
    if (wanted > 0) {
        const std::size_t block_count = (static_cast<std::size_t>(wanted) + 3) / 4;
        boxes.blocks.reset(new (std::nothrow) BoxBlock[block_count]);
        if (!boxes.blocks)
            wanted = 0;
    }
    boxes.capacity = wanted;
    quarvik::log_line("Nastavujem databazu BBoxu ... ");
    quarvik::log_format("Vrchol zasobnika %i", wanted);
    return 1;
}

extern "C" QuarvikTruth DatabazaBBoxuADD(const QuarvikVector* low, const QuarvikVector* high)
{
    if (boxes.count >= boxes.capacity) {
        quarvik::log_line("!!! Pozor , bol prekroceny zasobnik BBoxov !!!");
        return 0;
    }
    BoxBlock& k = boxes.blocks[boxes.count / 4];
    const int lane = boxes.count % 4;
    if (lane == 0) {
        constexpr float nan = std::numeric_limits<float>::quiet_NaN();
        for (int i = 0; i < 4; ++i)
            k.low_x[i] = k.high_x[i] = k.low_y[i] = k.high_y[i] = k.low_z[i] = k.high_z[i] = nan;
    }
    k.low_x[lane] = low->x;
    k.low_y[lane] = low->y;
    k.low_z[lane] = low->z;
    k.high_x[lane] = high->x;
    k.high_y[lane] = high->y;
    k.high_z[lane] = high->z;
    ++boxes.count;
    return 1;
}

extern "C" QuarvikTruth DatabazaBBoxuDetekcia(const QuarvikVector* point, const float* radius)
{
    const int hit = first_hit(*point, *radius);
    if (hit < 0) {
        boxes.floor_height = 0.0f;
        boxes.top_height = 0.0f;
        return 0;
    }
    const BoxBlock& k = boxes.blocks[hit / 4];
    boxes.floor_height = k.low_y[hit % 4] + 0.001f;
    boxes.top_height = k.high_y[hit % 4] + 0.001f;
    return 1;
}

extern "C" float DatabazaBBoxuMinY(void) { return boxes.floor_height; }
extern "C" float DatabazaBBoxuMaxY(void) { return boxes.top_height; }
