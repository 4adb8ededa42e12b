// Scene 1: the character walks a loop over a floor of slopes; its height is
// asked of the detection plane built from the floor mesh at every step.
#pragma once

#include "Detekcna_rovina.h"
#include "ShowcaseScene.h"
#include "ShowcaseWorld.h"

namespace blix {

class SlopeScene : public ShowcaseScene {
public:
    explicit SlopeScene(ShowcaseWorld& world);
    std::string title() const override { return "1  Detection plane: a walk over slopes"; }
    std::vector<std::string> help() const override;
    void enter() override;
    void frame() override;
    std::string status() const override;

    // --- for tests ---
    // Puts the walker at `angle` (radians) of its loop and stops it there.
    void hold_at(float angle);
    void set_character_shown(bool shown) { character_shown_ = shown; }
    const Vector3& walker() const { return walker_; }
    bool over_floor() const { return over_floor_; }
    Detekcna_rovina& plane() { return plane_; }

private:
    void place(float angle);

    ShowcaseWorld& world_;
    std::unique_ptr<FileX_Load> slopes_;
    Detekcna_rovina plane_;
    bool plane_built_ = false;
    float angle_ = 0;
    bool moving_ = true;
    bool character_shown_ = true;
    Vector3 walker_{};
    float heading_ = 0;
    bool over_floor_ = false;
};

} // namespace blix
