// explozia: the fire of the blasts. A fixed pool of 200 emitters, each a small
// fountain of 10 point sprites that rise from below the blasted cell, fade from
// opaque orange to transparent white and restart when they fall below their
// start. The pool is made once and never grows: a blast allocates nothing, and
// a full pool ignores further blasts until emitters expire.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "Device.h"
#include "Math.h"
#include "TextureManager.h"

namespace blix {

class explozia {
public:
    static constexpr int kEmitters = 200;
    static constexpr int kParticles = 10;

    struct Emitter {
        float owner = 0;
        Vector3 position{};
        std::array<ParticleVertex, kParticles> particles{};  // drawn straight from here
        std::array<Vector3, kParticles> velocities{};
        ColorValue start_color{}, end_color{}, current_color{};
        float texture_id = 0;
        float age = 0;
        float lifetime = 0;
        bool active = false;
    };

    // Textures are looked up by name in `textures` and bound from it.
    // `random` draws uniform numbers in [0, 1); the game passes its own
    // generator, tests a scripted one.
    explozia(Manazer_Textur& textures, std::function<float()> random);

    // Takes the first free emitter for player `hrac` (0 draws with texture
    // "hrac1", 1 with "hrac2", any other value keeps the emitter's previous
    // texture) at `l_p`, living `zivotnost` time units. A full pool does nothing.
    void Pridaj_zdroj(float hrac, const Vector3& l_p, float zivotnost);
    // Advances every emitter by Frame_Factor (particles move one step per
    // call) and draws the live ones on the shell's device.
    void UpdateParticle();
    void Reset_Particle(int emitter, int particle);
    void Render_Particles();

    const std::array<Emitter, kEmitters>& emitters() const { return emitters_; }
    int active_count() const;

private:
    Manazer_Textur& textures_;
    std::function<float()> random_;
    std::array<Emitter, kEmitters> emitters_{};
};

// One colour component 0..1 as a byte of a packed colour: x 255, nearest
// (ties to even), held to 0..255 so a fading particle's negative alpha reads
// as transparent instead of spilling into the other components.
std::uint32_t Color_Byte(float component);

} // namespace blix
