// One scene of the showcase: made when first chosen, entered each time it is
// chosen again, stepped and drawn once per frame.
#pragma once

#include <string>
#include <vector>

namespace blix {

class ShowcaseScene {
public:
    virtual ~ShowcaseScene() = default;
    virtual std::string title() const = 0;
    // Lines of on-screen help under the title.
    virtual std::vector<std::string> help() const = 0;
    // Camera, lights and overlays for this scene (the overlay list is empty).
    virtual void enter() = 0;
    // Moves things on by Frame_Factor and draws the 3D part.
    virtual void frame() = 0;
    // Drawn after the 3D part and before the overlays.
    virtual void draw_after_3d() {}
    // A left click at window pixels (x, y).
    virtual void click(float /*x*/, float /*y*/) {}
    // A line of state shown under the help (heights, path, slots...).
    virtual std::string status() const { return {}; }
};

} // namespace blix
