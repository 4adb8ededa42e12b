// Manazer_Objektov_2D: textured screen rectangles drawn over the 3D scene
// (loading picture, front-end screens, head-up icons, inventory slots), in
// insertion order. Coordinates are back-buffer pixels, origin top left.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "Device.h"
#include "TextureManager.h"

namespace blix {

class Manazer_Objektov_2D {
public:
    struct Overlay {
        std::string id;
        std::array<ScreenVertex, 4> vertices{};  // triangle strip
        bool show = false;
        float texture_id = 0;
    };

    Manazer_Objektov_2D(Device& device, Manazer_Textur& textures);

    // Adds a rectangle at (x, y) of size Dlzka x vyska showing `TextureFile`
    // (its full path also names the texture, so overlays of one image share it).
    void Pridaj_plochu2D(float x, float y, float Dlzka, float vyska, bool show, const std::string& TextureFile,
                         const std::string& id);
    // Draws the shown rectangles, unlit and without blending, alpha test or
    // culling; afterwards alpha test and blending are on and culling is
    // counter-clockwise. With no rectangles nothing is touched.
    void Render2D();
    // Shows or hides the first rectangle with this id; no match does nothing.
    void Visible(const std::string& id, bool show);
    void Reset_2D();

    float count() const { return float(overlays_.size()); }
    const std::vector<Overlay>& overlays() const { return overlays_; }

private:
    Device& device_;
    Manazer_Textur& textures_;
    std::vector<Overlay> overlays_;
};

} // namespace blix
