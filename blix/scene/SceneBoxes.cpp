/*
 * Turns the scene's instances into axis-aligned boxes, each the model box scaled and moved, and
 * stores them as per-axis float arrays in blocks, so one query cube can be tested against a whole
 * block at once. Scena_3D calls stale with its version, calls rebuild when the cache is stale,
 * then calls first_hit. stale also notices a changed model box by comparing the copies cached in
 * models_ bit for bit. Lanes for skipped instances and lanes past the end hold NaN, which fails
 * every ordered comparison and so never hits. first_hit returns the lowest index whose box
 * strictly overlaps the cube.
 */
#include "SceneBoxes.h"

#include "Manazer_Objektov_3D.h"
#include "Scena_3D.h"

#include <cstring>
#include <limits>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define BLIX_SCENE_X86 1
#endif

namespace blix {

namespace {

// The match is bitwise, so a NaN bound equals itself and cannot keep the cache stale forever,
// while 0 and -0 count as different.
bool same_bits(const Vector3& a, const Vector3& b) { return std::memcmp(&a, &b, sizeof(Vector3)) == 0; }

// The six bounds an instance box must pass: low < lo, high > hi on each axis.
struct Probe {
    // lo_x holds the cube's upper x face and hi_x its lower one. A box passes an axis when its low
    // side is below the cube's top and its high side is above the cube's bottom.
    float lo_x, hi_x, lo_y, hi_y, lo_z, hi_z;
};

} // namespace

bool SceneBoxes::stale(std::size_t version) const
{
    if (!built_ || version != version_)
        return true;
    for (const ModelBox& m : models_)
        if (!same_bits(m.library->Zisti_BBoxMin(m.model_id), m.min) ||
            !same_bits(m.library->Zisti_BBoxMax(m.model_id), m.max))
            return true;
    return false;
}

void SceneBoxes::rebuild(const std::vector<Scene_Instance>& objects, std::size_t version)
{
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    // The block count rounds up: with kLanes 8, 9 instances need 2 blocks.
    blocks_.assign((objects.size() + kLanes - 1) / kLanes, Block{});
    for (Block& b : blocks_)
        for (int lane = 0; lane < kLanes; ++lane)
            b.low_x[lane] = b.high_x[lane] = b.low_y[lane] = b.high_y[lane] = b.low_z[lane] = b.high_z[lane] = nan;
    models_.clear();
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const Scene_Instance& o = objects[i];
        // These are the same rules the box query promises: render flag exactly kTrue, the instance
        // exists and it has a library.
        if (o.render_flag != kTrue || o.exists == 0 || !o.library)
            continue;
        const ModelBox* box = nullptr;
        // The cache is keyed by library and by the bit pattern of model_id. box is used only
        // within this iteration, before a later push_back can move models_.
        for (const ModelBox& m : models_)
            if (m.library == o.library && std::memcmp(&m.model_id, &o.model_id, sizeof(float)) == 0)
                box = &m;
        if (!box) {
            models_.push_back({o.library, o.model_id, o.library->Zisti_BBoxMin(o.model_id),
                               o.library->Zisti_BBoxMax(o.model_id)});
            box = &models_.back();
        }
        const float s = o.scale;
        // Each bound rounded to a float, as the query compares them.
        const float low_x = box->min.x * s + o.position.x, high_x = box->max.x * s + o.position.x;
        const float low_y = box->min.y * s + o.position.y, high_y = box->max.y * s + o.position.y;
        const float low_z = box->min.z * s + o.position.z, high_z = box->max.z * s + o.position.z;
        // Instance i goes to block i / kLanes, lane i % kLanes, so a hit's block and lane give
        // back i.
        Block& b = blocks_[i / kLanes];
        const std::size_t lane = i % kLanes;
        b.low_x[lane] = low_x;
        b.high_x[lane] = high_x;
        b.low_y[lane] = low_y;
        b.high_y[lane] = high_y;
        b.low_z[lane] = low_z;
        b.high_z[lane] = high_z;
    }
    version_ = version;
    built_ = true;
}

namespace {

#if !BLIX_SCENE_X86
template <typename Block>
long scan_plain(const Probe& q, const std::vector<Block>& blocks, int lanes)
{
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        const Block& k = blocks[b];
        for (int lane = 0; lane < lanes; ++lane)
            if (k.low_x[lane] < q.lo_x && k.high_x[lane] > q.hi_x && k.low_y[lane] < q.lo_y &&
                k.high_y[lane] > q.hi_y && k.low_z[lane] < q.lo_z && k.high_z[lane] > q.hi_z)
                return long(b) * lanes + lane;
    }
    return -1;
}
#endif

#if BLIX_SCENE_X86
// Most instances lie away from the point in x, so a block is first tested in x alone.
template <typename Block>
__attribute__((target("avx"))) long scan_avx(const Probe& q, const std::vector<Block>& blocks)
{
    const __m256 lo_x = _mm256_set1_ps(q.lo_x), hi_x = _mm256_set1_ps(q.hi_x);
    const __m256 lo_y = _mm256_set1_ps(q.lo_y), hi_y = _mm256_set1_ps(q.hi_y);
    const __m256 lo_z = _mm256_set1_ps(q.lo_z), hi_z = _mm256_set1_ps(q.hi_z);
    const std::size_t n = blocks.size();
    for (std::size_t b = 0; b < n; ++b) {
        const Block& k = blocks[b];
        // _CMP_LT_OQ and _CMP_GT_OQ are ordered comparisons that are false for NaN, and the
        // aligned loads need each array on a 32-byte boundary.
        __m256 hit = _mm256_and_ps(_mm256_cmp_ps(_mm256_load_ps(k.low_x), lo_x, _CMP_LT_OQ),
                                   _mm256_cmp_ps(_mm256_load_ps(k.high_x), hi_x, _CMP_GT_OQ));
        // testz is true when no lane passes in x, so the other four comparisons are skipped.
        if (_mm256_testz_ps(hit, hit))
            continue;
        hit = _mm256_and_ps(hit, _mm256_cmp_ps(_mm256_load_ps(k.low_y), lo_y, _CMP_LT_OQ));
        hit = _mm256_and_ps(hit, _mm256_cmp_ps(_mm256_load_ps(k.high_y), hi_y, _CMP_GT_OQ));
        hit = _mm256_and_ps(hit, _mm256_cmp_ps(_mm256_load_ps(k.low_z), lo_z, _CMP_LT_OQ));
        hit = _mm256_and_ps(hit, _mm256_cmp_ps(_mm256_load_ps(k.high_z), hi_z, _CMP_GT_OQ));
        // ctz takes the lowest set lane, which keeps the lowest instance index within the block.
        if (const int mask = _mm256_movemask_ps(hit))
            return long(b) * 8 + __builtin_ctz(unsigned(mask));
    }
    return -1;
}

template <typename Block>
long scan_sse(const Probe& q, const std::vector<Block>& blocks)
{
    const __m128 lo_x = _mm_set1_ps(q.lo_x), hi_x = _mm_set1_ps(q.hi_x);
    const __m128 lo_y = _mm_set1_ps(q.lo_y), hi_y = _mm_set1_ps(q.hi_y);
    const __m128 lo_z = _mm_set1_ps(q.lo_z), hi_z = _mm_set1_ps(q.hi_z);
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        const Block& k = blocks[b];
        // Two 4-lane halves cover the 8 floats of each array; _mm_load_ps needs 16-byte alignment.
        for (int half = 0; half < 8; half += 4) {
            __m128 hit = _mm_and_ps(_mm_cmplt_ps(_mm_load_ps(k.low_x + half), lo_x),
                                    _mm_cmpgt_ps(_mm_load_ps(k.high_x + half), hi_x));
            if (!_mm_movemask_ps(hit))
                continue;
            hit = _mm_and_ps(hit, _mm_cmplt_ps(_mm_load_ps(k.low_y + half), lo_y));
            hit = _mm_and_ps(hit, _mm_cmpgt_ps(_mm_load_ps(k.high_y + half), hi_y));
            hit = _mm_and_ps(hit, _mm_cmplt_ps(_mm_load_ps(k.low_z + half), lo_z));
            hit = _mm_and_ps(hit, _mm_cmpgt_ps(_mm_load_ps(k.high_z + half), hi_z));
            if (const int mask = _mm_movemask_ps(hit))
                return long(b) * 8 + half + __builtin_ctz(unsigned(mask));
        }
    }
    return -1;
}
#endif

} // namespace

long SceneBoxes::first_hit(const Vector3& p, float half_edge) const
{
    // Each cube face rounded to a float.
    const Probe q{p.x + half_edge, p.x - half_edge, p.y + half_edge, p.y - half_edge, p.z + half_edge,
                  p.z - half_edge};
#if BLIX_SCENE_X86
    // CPU support is checked once per process, on the first query.
    static const bool has_avx = __builtin_cpu_supports("avx");
    return has_avx ? scan_avx(q, blocks_) : scan_sse(q, blocks_);
#else
    return scan_plain(q, blocks_, kLanes);
#endif
}

} // namespace blix
