// The box database. Boxes are kept in blocks of eight, one lane per box, so a
// detection tests a whole block with each comparison; the lowest hit lane of
// the first block with a hit is the first-added box hit. Most boxes are far
// from the point in x, so a block is first tested in x alone. Unused lanes
// hold NaN, which fails every comparison.
#include "Geometry.h"
#include "Log.h"

#include <limits>
#include <memory>
#include <new>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
// QUARVIK_X86 builds the SSE and AVX searches; on other targets only the plain lane loop is built.
#define QUARVIK_X86 1
#endif

namespace {

// Lanes per block: the AVX search compares all eight at once, the SSE search compares them in two
// halves of four.
constexpr int kLanes = 8;

// The aligned loads in both vector searches need this 32-byte alignment. Each array is eight
// floats, or 32 bytes, so every array in a block starts aligned too.
struct alignas(32) BoxBlock {
    float low_x[kLanes], high_x[kLanes], low_y[kLanes], high_y[kLanes], low_z[kLanes], high_z[kLanes];
};

// count is the number of boxes added, and capacity is the number of boxes the blocks were
// allocated for, which may be fewer than the block count times eight. floor_height and top_height
// hold the result of the last detection, for MinY and MaxY.
struct BoxDatabase {
    std::unique_ptr<BoxBlock[]> blocks;
    int count = 0;
    int capacity = 0;
    float floor_height = 0.0f;
    float top_height = 0.0f;
};

// A single process-wide store, shared by the SET, ADD and detection exports.
BoxDatabase boxes;

// The six bounds a box must pass: low.x < lo_x, high.x > hi_x, and so on.
struct Probe {
    float lo_x, hi_x, lo_y, hi_y, lo_z, hi_z;
};

Probe probe_for(const QuarvikVector& p, float r) { return {p.x + r, p.x - r, p.y + r, p.y - r, p.z + r, p.z - r}; }

#if !QUARVIK_X86
// Lanes are scanned in the order they were added, so the first box returned is the first one
// added. NaN lanes fail every comparison.
int first_hit_plain(const Probe& q, int block_count)
{
    for (int b = 0; b < block_count; ++b) {
        const BoxBlock& k = boxes.blocks[b];
        for (int lane = 0; lane < kLanes; ++lane)
            if (q.lo_x > k.low_x[lane] && q.hi_x < k.high_x[lane] && q.lo_y > k.low_y[lane] &&
                q.hi_y < k.high_y[lane] && q.lo_z > k.low_z[lane] && q.hi_z < k.high_z[lane])
                return b * kLanes + lane;
    }
    return -1;
}
#endif

#if QUARVIK_X86
// The target attribute lets this be built without AVX enabled for the whole file. It is called
// only after the run-time CPU check.
__attribute__((target("avx"))) int first_hit_avx(const Probe& q, int block_count)
{
    const __m256 lo_x = _mm256_set1_ps(q.lo_x), hi_x = _mm256_set1_ps(q.hi_x);
    const __m256 lo_y = _mm256_set1_ps(q.lo_y), hi_y = _mm256_set1_ps(q.hi_y);
    const __m256 lo_z = _mm256_set1_ps(q.lo_z), hi_z = _mm256_set1_ps(q.hi_z);
    for (int b = 0; b < block_count; ++b) {
        const BoxBlock& k = boxes.blocks[b];
        __m256 hit = _mm256_and_ps(_mm256_cmp_ps(lo_x, _mm256_load_ps(k.low_x), _CMP_GT_OQ),
                                   _mm256_cmp_ps(hi_x, _mm256_load_ps(k.high_x), _CMP_LT_OQ));
        // testz is true when no lane passed in x, which skips the four y and z loads for that
        // block.
        if (_mm256_testz_ps(hit, hit))
            continue;
        hit = _mm256_and_ps(hit, _mm256_cmp_ps(lo_y, _mm256_load_ps(k.low_y), _CMP_GT_OQ));
        hit = _mm256_and_ps(hit, _mm256_cmp_ps(hi_y, _mm256_load_ps(k.high_y), _CMP_LT_OQ));
        hit = _mm256_and_ps(hit, _mm256_cmp_ps(lo_z, _mm256_load_ps(k.low_z), _CMP_GT_OQ));
        hit = _mm256_and_ps(hit, _mm256_cmp_ps(hi_z, _mm256_load_ps(k.high_z), _CMP_LT_OQ));
        // movemask sets one bit per passing lane, and ctz picks the lowest. For example, mask
        // 0b00100100 gives lane 2, so the box index is b*8+2.
        if (const int mask = _mm256_movemask_ps(hit))
            return b * kLanes + __builtin_ctz(static_cast<unsigned>(mask));
    }
    return -1;
}

// Half 0 is tested before half 4, so the order in which boxes were added still decides which one
// is returned.
int first_hit_sse(const Probe& q, int block_count)
{
    const __m128 lo_x = _mm_set1_ps(q.lo_x), hi_x = _mm_set1_ps(q.hi_x);
    const __m128 lo_y = _mm_set1_ps(q.lo_y), hi_y = _mm_set1_ps(q.hi_y);
    const __m128 lo_z = _mm_set1_ps(q.lo_z), hi_z = _mm_set1_ps(q.hi_z);
    for (int b = 0; b < block_count; ++b) {
        const BoxBlock& k = boxes.blocks[b];
        for (int half = 0; half < kLanes; half += 4) {
            __m128 hit = _mm_and_ps(_mm_cmpgt_ps(lo_x, _mm_load_ps(k.low_x + half)),
                                    _mm_cmplt_ps(hi_x, _mm_load_ps(k.high_x + half)));
            if (!_mm_movemask_ps(hit))
                continue;
            hit = _mm_and_ps(hit, _mm_cmpgt_ps(lo_y, _mm_load_ps(k.low_y + half)));
            hit = _mm_and_ps(hit, _mm_cmplt_ps(hi_y, _mm_load_ps(k.high_y + half)));
            hit = _mm_and_ps(hit, _mm_cmpgt_ps(lo_z, _mm_load_ps(k.low_z + half)));
            hit = _mm_and_ps(hit, _mm_cmplt_ps(hi_z, _mm_load_ps(k.high_z + half)));
            if (const int mask = _mm_movemask_ps(hit))
                return b * kLanes + half + __builtin_ctz(static_cast<unsigned>(mask));
        }
    }
    return -1;
}
#endif

// Index of the first-added box hit, or -1.
int first_hit(const QuarvikVector& p, float r)
{
    const Probe q = probe_for(p, r);
    // Rounds up to whole blocks. For example, 9 boxes give 2 blocks.
    const int block_count = (boxes.count + kLanes - 1) / kLanes;
#if QUARVIK_X86
    // Evaluated once, on the first call.
    static const bool has_avx = __builtin_cpu_supports("avx");
    return has_avx ? first_hit_avx(q, block_count) : first_hit_sse(q, block_count);
#else
    return first_hit_plain(q, block_count);
#endif
}

} // namespace

// Drops all earlier boxes. Allocation rounds up to whole blocks: a capacity of 10 gets 2 blocks
// (16 lanes), but capacity stays 10. If allocation fails, capacity becomes 0 and every ADD is
// refused. The result is 1 in every case.
extern "C" QuarvikTruth DatabazaBBoxuSET(const float* capacity)
{
    int wanted = quarvik::capacity_from_float(*capacity);
    boxes.blocks.reset();
    boxes.count = 0;
    if (wanted > 0) {
        const std::size_t block_count = (static_cast<std::size_t>(wanted) + kLanes - 1) / kLanes;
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
    // This also covers capacity 0, where blocks is null.
    if (boxes.count >= boxes.capacity) {
        quarvik::log_line("!!! Pozor , bol prekroceny zasobnik BBoxov !!!");
        return 0;
    }
    BoxBlock& k = boxes.blocks[boxes.count / kLanes];
    const int lane = boxes.count % kLanes;
    // new BoxBlock[] leaves the floats indeterminate, so the first box of a block fills all eight
    // lanes with NaN. The unused lanes then fail every comparison.
    if (lane == 0) {
        constexpr float nan = std::numeric_limits<float>::quiet_NaN();
        for (int i = 0; i < kLanes; ++i)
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
    // A miss resets both heights to 0. A hit stores the heights of that box, each raised by 0.001.
    const int hit = first_hit(*point, *radius);
    if (hit < 0) {
        boxes.floor_height = 0.0f;
        boxes.top_height = 0.0f;
        return 0;
    }
    const BoxBlock& k = boxes.blocks[hit / kLanes];
    boxes.floor_height = k.low_y[hit % kLanes] + 0.001f;
    boxes.top_height = k.high_y[hit % kLanes] + 0.001f;
    return 1;
}

// Both return the last detection's heights, which are 0 before any detection.
extern "C" float DatabazaBBoxuMinY(void) { return boxes.floor_height; }
extern "C" float DatabazaBBoxuMaxY(void) { return boxes.top_height; }
