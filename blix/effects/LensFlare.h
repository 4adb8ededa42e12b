// LensFlare: the flare of a bright point in the world (a sun). After the 3D
// scene it draws, as pre-transformed screen rectangles, a sprite on the source,
// nine coloured elements strung along the line from the source through the
// screen centre, and a white glare over the whole screen that grows as the
// source nears the centre. Nothing is drawn, and no device state touched,
// while the source is outside the view or behind the camera.
//
// The sprite and the elements are added to the picture (source alpha, one);
// the glare blends with the device's own blending (the game's default: source
// alpha over inverse source alpha), which render leaves as it found it.
#pragma once

#include "Device.h"
#include "TextureManager.h"

#include <array>
#include <cstdint>
#include <random>
#include <string>

namespace blix {

class LensFlare {
public:
    static constexpr int kElements = 9;

    struct Element {
        float size = 0;     // pixels, 120..180
        float t = 0;        // position along the line from the source (0) through the mirror point (1)
        float red = 0, green = 0, blue = 0;  // 0..1
        float fourth = 0;   // 20, kept with the colour, not drawn
        std::array<ScreenVertex, 4> vertices{};  // triangle strip
        float texture_id = 0;
    };

    // Textures are looked for in `texture_folder` (ending in '/'). The random
    // generator starts from the time of day.
    LensFlare(Device& device, Manazer_Textur& textures, std::string texture_folder);

    // Places the source at `udaj_pozicia`, loads the textures and rolls the
    // nine elements' sizes and colours. `styl` is accepted and not used.
    void Vytvor_Lens(const Vector3& udaj_pozicia, std::int32_t styl);
    // Draws the flare when the source is visible: `Reset_mat_world` chooses the
    // identity world (true) or the shell's second world matrix (false) for the
    // visibility test. Afterwards stage 0 has no texture and the second world
    // matrix and the device's world transform are the identity.
    void render(bool Reset_mat_world);

    // Makes the element rolls repeatable (tests).
    void seed(std::uint32_t value) { random_.seed(value); }

    const Vector3& source_position() const { return source_; }
    float source_texture_id() const { return source_texture_; }
    const std::array<float, 4>& lens_texture_ids() const { return lens_textures_; }
    const std::array<Element, kElements>& elements() const { return elements_; }
    const std::array<ScreenVertex, 4>& glare_quad() const { return glare_; }
    const std::array<ScreenVertex, 4>& source_quad() const { return source_quad_; }
    const Vector3& screen_position() const { return screen_; }
    // Closeness of the latest draw: 1 with the source at the screen centre, 0 in a corner.
    float closeness() const { return closeness_; }

private:
    float roll();
    void build_quads(const Viewport& viewport);

    Device& device_;
    Manazer_Textur& textures_;
    std::string folder_;
    std::mt19937 random_;
    Vector3 source_{};
    float source_texture_ = 0;
    std::array<float, 4> lens_textures_{};
    std::array<Element, kElements> elements_{};
    std::array<ScreenVertex, 4> glare_{};
    std::array<ScreenVertex, 4> source_quad_{};
    Vector3 screen_{};
    float closeness_ = 0;
};

// 0xAARRGGBB from four 0..255 components, each rounded to nearest (ties to
// even) and kept to 0..255.
std::uint32_t Color_ARGB(float alpha, float red, float green, float blue);

} // namespace blix
