// Scene 2: a sun with its lens flare swings across the sky over arena 1; the
// flare and the glare grow as it nears the middle of the view.
#pragma once

#include "LensFlare.h"
#include "ShowcaseScene.h"
#include "ShowcaseWorld.h"

#include <memory>

namespace blix {

class FlareScene : public ShowcaseScene {
public:
    explicit FlareScene(ShowcaseWorld& world);
    std::string title() const override { return "2  Lens flare: the sun over arena 1"; }
    std::vector<std::string> help() const override;
    void enter() override;
    void frame() override;
    void draw_after_3d() override;
    std::string status() const override;

    // --- for tests ---
    // Stops the sun at `offset` (-1 .. 1 of its swing; 0 is the middle of the view).
    void hold_at(float offset);
    LensFlare& flare() { return *flare_; }

private:
    void place(float offset);

    ShowcaseWorld& world_;
    std::unique_ptr<LensFlare> flare_;
    float phase_ = 0;
    bool moving_ = true;
    Vector3 sun_{};
};

} // namespace blix
