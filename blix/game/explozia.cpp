/*
 * Runs a fixed pool of particle fountains, one per blast. Pridaj_zdroj claims the first inactive
 * Emitter and seeds its ten particles through Reset_Particle, which draws each velocity from the
 * injected random source. UpdateParticle is meant to be called once per pass: it ages each
 * emitter, moves and recolours its particles, adds a small downward pull and then calls
 * Render_Particles to draw the live emitters. Color_Byte packs each particle's interpolated colour
 * into its vertex.
 */
#include "explozia.h"

#include <cmath>

#include "Globals.h"
#include "Inicializacia.h"

namespace blix {

std::uint32_t Color_Byte(float component)
{
    // Example: 0.5 gives 127.5, which rounds to 128 (the even neighbour). 1.2 gives 306, which is
    // held at 255.
    const float scaled = std::nearbyint(component * 255.0f);
    // Written as !(scaled > 0) so that NaN and negative values both give 0.
    if (!(scaled > 0.0f))
        return 0;
    return scaled >= 255.0f ? 255u : static_cast<std::uint32_t>(scaled);
}

explozia::explozia(Manazer_Textur& textures, std::function<float()> random)
    : textures_(textures), random_(std::move(random))
{
}

int explozia::active_count() const
{
    int n = 0;
    // A bool adds as 0 or 1.
    for (const Emitter& e : emitters_)
        n += e.active;
    return n;
}

void explozia::Pridaj_zdroj(float hrac, const Vector3& l_p, float zivotnost)
{
    // Searches from index 0, so the lowest free slot is reused first. The loop ends without effect
    // when all 200 slots are active.
    for (int i = 0; i < kEmitters; ++i) {
        Emitter& e = emitters_[static_cast<std::size_t>(i)];
        if (e.active)
            continue;
        e.owner = hrac;
        if (hrac == 0.0f)
            e.texture_id = textures_.Hladaj_texturu("hrac1");
        else if (hrac == 1.0f)
            e.texture_id = textures_.Hladaj_texturu("hrac2");
        e.active = true;
        e.age = 0;
        e.lifetime = zivotnost;
        e.position = l_p;
        for (int j = 0; j < kParticles; ++j)
            Reset_Particle(i, j);
        return;
    }
}

void explozia::Reset_Particle(int emitter, int particle)
{
    if (emitter < 0 || emitter >= kEmitters || particle < 0 || particle >= kParticles)
        return;
    Emitter& e = emitters_[static_cast<std::size_t>(emitter)];
    ParticleVertex& v = e.particles[static_cast<std::size_t>(particle)];
    v.x = 0;
    // Every particle restarts at y = -2, the point where the colour ramp in UpdateParticle gives t
    // = 0.
    v.y = -2;
    v.z = 0;
    const float r1 = random_(), r2 = random_(), r3 = random_();
    // x and z speeds fall in [-0.0125, 0.0125), a slight spread. The y speed falls in [-0.1, 0.9),
    // so a draw below 0.1 starts the particle falling, and it resets on the next update.
    e.velocities[static_cast<std::size_t>(particle)] = {(r1 * 10 - 5) / 400, (r2 * 10 - 1) / 10, (r3 * 10 - 5) / 400};
    e.start_color = {1, 0.3f, 0, 1};
    e.end_color = {1, 1, 1, 0};
}

void explozia::UpdateParticle()
{
    for (int i = 0; i < kEmitters; ++i) {
        Emitter& e = emitters_[static_cast<std::size_t>(i)];
        // The age check runs before the active flag is tested, so an emitter goes inactive on the
        // first update after its age passes its lifetime.
        if (e.age > e.lifetime)
            e.active = false;
        else
            e.age += Frame_Factor;
        if (!e.active)
            continue;
        for (int j = 0; j < kParticles; ++j) {
            ParticleVertex& v = e.particles[static_cast<std::size_t>(j)];
            const Vector3& speed = e.velocities[static_cast<std::size_t>(j)];
            v.x += speed.x;
            v.y += speed.y;
            v.z += speed.z;
            // Colour progress follows height: t is 0 at y = -2 and 1 at y = 3. For example, at y =
            // 0.5, t = 0.5, which gives r 1, g 0.65, b 0.5, a 0.5. Above y = 3, alpha turns
            // negative, and Color_Byte turns that into 0.
            const float t = (v.y + 2) / 5;
            ColorValue& c = e.current_color;
            c.r = e.start_color.r + (e.end_color.r - e.start_color.r) * t;
            c.g = e.start_color.g + (e.end_color.g - e.start_color.g) * t;
            c.b = e.start_color.b + (e.end_color.b - e.start_color.b) * t;
            c.a = e.start_color.a + (e.end_color.a - e.start_color.a) * t;
            // Packed as ARGB, one byte per component from the highest byte down.
            v.diffuse = Color_Byte(c.a) << 24 | Color_Byte(c.r) << 16 | Color_Byte(c.g) << 8 | Color_Byte(c.b);
            // A particle that has fallen below its start point is re-seeded in place, so each
            // fountain keeps running until its emitter expires.
            if (v.y < -2)
                Reset_Particle(i, j);
        }
    }
    // A faint gravity on every particle, live or not.
    for (Emitter& e : emitters_)
        for (Vector3& speed : e.velocities)
            speed.y -= 0.01f / 2000;
    Render_Particles();
}

void explozia::Render_Particles()
{
    if (!The_Device)
        return;
    Device& d = *The_Device;
    // The vertex format is set once for all draws. The texture and world transform change for each
    // emitter.
    d.set_vertex_format(kParticleVertexFormat);
    for (const Emitter& e : emitters_) {
        if (!e.active)
            continue;
        textures_.Nastav_texturu(e.texture_id);
        Set_World_Transform(e.position, 0, 0, 0, 1);
        // Draws all ten particles as points straight from the emitter's array, with a stride of
        // one ParticleVertex.
        d.draw_primitive_up(PrimitiveType::PointList, kParticles, e.particles.data(), sizeof(ParticleVertex));
    }
}

} // namespace blix
