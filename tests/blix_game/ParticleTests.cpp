// explozia: the fixed pool, the particles' rise, fade and restart, and what
// each live emitter draws.
#include "GameFixture.h"

using namespace blix;
using namespace game_tests;

namespace {

class Particles : public Game {
protected:
    void SetUp() override
    {
        Game::SetUp();
        Textures().Nacitaj_texturu(Media_Paths.Maps + "blix\xC4\x8C.bmp", "hrac1");
        Textures().Nacitaj_texturu(Media_Paths.Maps + "blixM.bmp", "hrac2");
        pool = std::make_unique<explozia>(Textures(), [this] {
            const float r = script[next % script.size()];
            ++next;
            return r;
        });
    }
    std::vector<float> script{0.5f};
    std::size_t next = 0;
    std::unique_ptr<explozia> pool;
};

TEST_F(Particles, AFullPoolIgnoresFurtherBlastsUntilEmittersExpire)
{
    for (int i = 0; i < explozia::kEmitters; ++i)
        pool->Pridaj_zdroj(float(i % 2), {float(i), 0, 0}, 100);
    EXPECT_EQ(pool->active_count(), 200);
    pool->Pridaj_zdroj(0, {-1, 0, -1}, 100);
    for (const explozia::Emitter& e : pool->emitters())
        EXPECT_NE(e.position.x, -1);
    // Age passes the lifetime after 101 frames of factor 1; the next update frees them.
    for (int i = 0; i < 102; ++i)
        pool->UpdateParticle();
    EXPECT_EQ(pool->active_count(), 0);
    pool->Pridaj_zdroj(1, {-1, 0, -1}, 100);
    EXPECT_EQ(pool->emitters()[0].position.x, -1) << "the first free emitter is taken";
    EXPECT_EQ(pool->emitters()[0].texture_id, Textures().Hladaj_texturu("hrac2"));
}

TEST_F(Particles, ParticlesRiseFadeAndRestartBelowTheirStart)
{
    // Upward speed (r * 10 - 1) / 10: r = 0.5 rises 0.4 a frame, r = 0 falls 0.1.
    script = {0.5f, 0.5f, 0.5f, 0.5f, 0.0f, 0.5f};
    pool->Pridaj_zdroj(0, {2, 0, 3}, 100);
    const explozia::Emitter& e = pool->emitters()[0];
    EXPECT_EQ(e.texture_id, Textures().Hladaj_texturu("hrac1"));
    pool->UpdateParticle();
    const ParticleVertex& rising = e.particles[0];
    EXPECT_FLOAT_EQ(rising.y, -1.6f);
    EXPECT_FLOAT_EQ(rising.x, 0);
    // (y + 2) / 5 = 0.08 of the way from opaque orange to transparent white.
    EXPECT_EQ(rising.diffuse, 0xEBFF5B14u);
    EXPECT_FLOAT_EQ(e.particles[1].y, -2) << "fell below its start and restarted";
    for (int i = 0; i < 30; ++i)
        pool->UpdateParticle();
    // Past y = 3 the fade overshoots: the alpha would be negative, it reads transparent.
    EXPECT_GT(rising.y, 3);
    EXPECT_EQ(rising.diffuse, 0x00FFFFFFu);
    EXPECT_EQ(Color_Byte(-0.6f), 0u);
    EXPECT_EQ(Color_Byte(1.42f), 255u);
}

TEST_F(Particles, EachLiveEmitterIsOneDrawOfTenPointSpritesWithItsPlayersTexture)
{
    pool->Pridaj_zdroj(0, {1, 0, 2}, 100);
    pool->Pridaj_zdroj(1, {-3, 0, 4}, 100);
    pool->Pridaj_zdroj(7, {5, 0, 5}, 100);  // no such player: keeps the emitter's previous texture
    device->clear_records();
    pool->UpdateParticle();
    ASSERT_EQ(device->draws().size(), 3u);
    const DrawRecord& second = device->draws()[1];
    EXPECT_EQ(second.type, PrimitiveType::PointList);
    EXPECT_EQ(second.primitive_count, 10u);
    EXPECT_EQ(second.format, kParticleVertexFormat);
    EXPECT_EQ(second.stride, 24u);
    EXPECT_EQ(second.state.world.m[3][0], -3);
    EXPECT_EQ(second.state.world.m[3][2], 4);
    EXPECT_EQ(second.state.render[std::size_t(RenderState::PointSpriteEnable)], 1u);
    const auto texture_of = [&](float id) {
        Textures().Nastav_texturu(id);
        return device->texture(0);
    };
    EXPECT_EQ(device->draws()[0].state.textures[0], texture_of(Textures().Hladaj_texturu("hrac1")));
    EXPECT_EQ(second.state.textures[0], texture_of(Textures().Hladaj_texturu("hrac2")));
}

} // namespace
