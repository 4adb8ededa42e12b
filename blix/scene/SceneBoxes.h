// The box query's working copy of a scene: each instance's box (model box
// scaled and moved, no rotation) in blocks of eight lanes, so one comparison
// tests eight instances. Instances that can never be reported (render flag
// not exactly true, or deleted) and unused lanes hold NaN, which fails every
// comparison, so the lowest hit lane of the first block with a hit is the
// lowest qualifying index.
#pragma once

#include "Math.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace blix {

struct Scene_Instance;
class Manazer_Objektov_3D;

class SceneBoxes {
public:
    // True when the copy no longer matches `objects` at `version`: the scene
    // changed, or a model box it used changed in its library.
    bool stale(std::size_t version) const;
    void rebuild(const std::vector<Scene_Instance>& objects, std::size_t version);
    // Index of the lowest instance whose box overlaps the cube, or -1.
    long first_hit(const Vector3& p, float half_edge) const;

private:
    static constexpr int kLanes = 8;
    struct alignas(32) Block {
        float low_x[kLanes], high_x[kLanes], low_y[kLanes], high_y[kLanes], low_z[kLanes], high_z[kLanes];
    };
    struct ModelBox {
        const Manazer_Objektov_3D* library;
        float model_id;
        Vector3 min, max;
    };

    std::vector<Block> blocks_;
    std::vector<ModelBox> models_;
    std::size_t version_ = 0;
    bool built_ = false;
};

} // namespace blix
