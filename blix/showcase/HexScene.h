// Scene 3: a hex field over arena 1. A click on a tile finds a path there
// (drawn in blue) and the character walks it.
//
// The field lies 1.9 above the floor: the probe cube of half size 1 around
// each cell centre would meet one of arena 1's pillars (0.8 high, 2 apart)
// from anywhere on the floor, so at floor level every cell would be blocked.
// At 1.9 only the outer walls (1.0 high) block the cells next to them.
#pragma once

#include "ShowcaseScene.h"
#include "ShowcaseWorld.h"
#include "hex.h"

#include <memory>

namespace blix {

class HexScene : public ShowcaseScene {
public:
    static constexpr float kFieldHeight = 1.9f;
    static constexpr float kRange = 14;

    explicit HexScene(ShowcaseWorld& world);
    std::string title() const override { return "3  Hex field: click a tile to walk there"; }
    std::vector<std::string> help() const override;
    void enter() override;
    void frame() override;
    void click(float x, float y) override;
    std::string status() const override;

    // --- for tests ---
    hex& field() { return *field_; }
    // The window pixel over the centre of tile `tile`.
    Vector3 tile_on_screen(float tile) const;
    const Vector3& walker() const { return walker_; }

private:
    ShowcaseWorld& world_;
    std::unique_ptr<hex> field_;
    std::string last_;
    Vector3 walker_{};    // drawn position, gliding towards the field's walker
    Vector3 target_{};
    float step_timer_ = 0;
};

} // namespace blix
