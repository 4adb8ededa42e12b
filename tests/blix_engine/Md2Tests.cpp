// MD2_Load: the prefix look-ahead, the clamps, the clock-driven blend through
// the collision library, the axes, lighting normals and refused files.
#include "EngineFixture.h"

#include "MD2_Load.h"

#include <cmath>

using namespace blix;
using namespace engine_tests;

namespace {

// An MD2 file of one triangle over three vertices with the given frame names.
// Frame f's first vertex is (10 + f, 20, 30) with scale (1, 2, 3).
std::vector<std::uint8_t> md2_file(const std::vector<std::string>& names, std::int32_t version = 8)
{
    std::int32_t h[17] = {};
    std::memcpy(&h[0], "IDP2", 4);
    h[1] = version;
    h[2] = 64;
    h[3] = 32;
    h[4] = 40 + 3 * 4;
    h[5] = 0;
    h[6] = 3;
    h[7] = 3;
    h[8] = 1;
    h[10] = std::int32_t(names.size());
    h[11] = 68;
    h[12] = 68;
    h[13] = h[12] + 3 * 4;
    h[14] = h[13] + 12;
    h[15] = h[14] + h[10] * h[4];
    h[16] = h[15];
    std::vector<std::uint8_t> out(std::size_t(h[16]), 0);
    std::memcpy(out.data(), h, 68);
    auto put16 = [&](std::size_t at, std::uint16_t v) { out[at] = std::uint8_t(v); out[at + 1] = std::uint8_t(v >> 8); };
    const std::uint16_t st[6] = {0, 0, 64, 0, 0, 32};
    for (int i = 0; i < 6; ++i)
        put16(std::size_t(h[12]) + 2 * std::size_t(i), st[i]);
    const std::uint16_t tri[6] = {0, 1, 2, 0, 1, 2};
    for (int i = 0; i < 6; ++i)
        put16(std::size_t(h[13]) + 2 * std::size_t(i), tri[i]);
    for (std::size_t f = 0; f < names.size(); ++f) {
        const std::size_t at = std::size_t(h[14]) + f * std::size_t(h[4]);
        const float scale[3] = {1, 2, 3}, move[3] = {0, 0, 0};
        std::memcpy(&out[at], scale, 12);
        std::memcpy(&out[at + 12], move, 12);
        std::memcpy(&out[at + 24], names[f].data(), std::min<std::size_t>(names[f].size(), 16));
        const std::uint8_t v[12] = {std::uint8_t(10 + f), 20, 30, 0, 0, 0, 0, 0, 0, 10, 0, 0};
        std::memcpy(&out[at + 40], v, 12);
    }
    return out;
}

class Md2 : public Engine {
protected:
    std::int64_t ticks = 5000000;  // the counter, 10000 per second; far from its origin

    std::unique_ptr<MD2_Load> load(const std::vector<std::string>& names)
    {
        auto m = std::make_unique<MD2_Load>(*device, *textures);
        m->set_clock({[this] { return ticks; }, [] { return std::int64_t(10000); }});
        write_bytes(folder / "m.md2", md2_file(names));
        EXPECT_TRUE(m->LoadMD2((folder / "m.md2").string())) << m->last_error();
        return m;
    }
    // One automatic step: a full keyframe of time passes, then the next render steps.
    void step(MD2_Load& m)
    {
        ticks += 1000;
        m.render(nullptr, nullptr, 0, 0, 0, 0, 0, false);
    }
    static std::vector<std::string> numbered(const std::string& base, int from, int to)
    {
        std::vector<std::string> out;
        for (int i = from; i <= to; ++i)
            out.push_back(base + std::to_string(i));
        return out;
    }
};

TEST_F(Md2, LoadsTheFramesIntoTheGameAxes)
{
    auto m = load({"stand1", "stand2", "stand3", "stand4", "stand5"});
    EXPECT_TRUE(m->Loaded);
    EXPECT_EQ(m->Citaj_NumFrames(), 4);
    EXPECT_EQ(m->Citaj_NumTriangles(), 1);
    EXPECT_EQ(m->Citaj_FrameIDFrom(), 0);
    EXPECT_EQ(m->Citaj_FrameIDTo(), 1);
    EXPECT_EQ(m->Citaj_FrameIDTo2(), 2);
    EXPECT_EQ(m->Citaj_FrameIDTo3(), 3);
    EXPECT_EQ(m->Citaj_GetFrameName(2), "stand3");
    EXPECT_EQ(m->Citaj_GetFrameScaling(0), (Vector3{1, 3, 2}));
    const MeshVertex v = m->keyframe(0)[0];
    EXPECT_EQ((Vector3{v.x, v.y, v.z}), (Vector3{10, 90, 40}));
    EXPECT_EQ(v.v, 0.0f);
    EXPECT_EQ(m->keyframe(0)[1].u, 1.0f);
    // Lit: every corner has a unit normal.
    for (const MeshVertex& c : m->keyframe(0))
        EXPECT_NEAR(std::sqrt(c.nx * c.nx + c.ny * c.ny + c.nz * c.nz), 1.0f, 1e-5);
}

TEST_F(Md2, RefusesFilesThatAreNotVersionEightModels)
{
    auto bad_id = md2_file({"a"});
    bad_id[3] = '3';
    const std::vector<std::pair<const char*, std::vector<std::uint8_t>>> cases = {
        {"identifier", bad_id}, {"version 7", md2_file({"a"}, 7)}, {"cut short", std::vector<std::uint8_t>(40, 0)}};
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        MD2_Load m(*device, *textures);
        write_bytes(folder / "bad.md2", bytes);
        EXPECT_FALSE(m.LoadMD2((folder / "bad.md2").string()));
        EXPECT_FALSE(m.Loaded);
        EXPECT_FALSE(m.last_error().empty());
        EXPECT_FALSE(m.render(nullptr, nullptr, 0, 0, 0, 0, 0, false));
    }
}

TEST_F(Md2, TheLookAheadWalksTheFramesOfThePrefix)
{
    std::vector<std::string> names = numbered("stand", 1, 5);
    const auto run = numbered("run", 1, 6);
    names.insert(names.end(), run.begin(), run.end());
    struct Case {
        const char* prefix;
        std::vector<std::int32_t> from;  // FrameIDFrom after each step
        std::int32_t to3_after;          // FrameIDTo3 after the steps
    };
    const std::vector<Case> cases = {
        // The three queued stand frames play first, then only run frames, wrapping run6 -> run1.
        {"run", {1, 2, 3, 5, 6, 7, 8, 9, 10, 5, 6}, 9},
        // Every frame in order, wrapping after the last.
        {"", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 1, 2}, 5},
        // A prefix no frame has: the search ends after one cycle and the queue drains onto frame 3.
        {"walk", {1, 2, 3, 3, 3}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefix);
        auto m = load(names);
        m->FramePrefix = c.prefix;
        m->render(nullptr, nullptr, 0, 0, 0, 0, 0, false);  // the first step sees the clock's origin
        ASSERT_EQ(m->Citaj_AnimationStatus(), 1.0f);
        std::vector<std::int32_t> seen;
        for (std::size_t i = 0; i < c.from.size(); ++i) {
            step(*m);
            seen.push_back(m->Citaj_FrameIDFrom());
        }
        EXPECT_EQ(seen, c.from);
        EXPECT_EQ(m->Citaj_FrameIDTo3(), c.to3_after);
        EXPECT_EQ(m->Current_Frame_Name(), names[std::size_t(seen.back())]);
    }
}

TEST_F(Md2, FewerThanFourFramesClampTheLookAhead)
{
    for (const auto& names : {std::vector<std::string>{"a1"}, {"a1", "a2"}, {"a1", "a2", "a3"}}) {
        SCOPED_TRACE(names.size());
        auto m = load(names);
        const std::int32_t last = std::int32_t(names.size()) - 1;
        EXPECT_EQ(m->Citaj_FrameIDTo(), std::min(1, last));
        EXPECT_EQ(m->Citaj_FrameIDTo2(), std::min(2, last));
        EXPECT_EQ(m->Citaj_FrameIDTo3(), last);
        for (int i = 0; i < 8; ++i) {
            step(*m);
            EXPECT_LE(m->Citaj_FrameIDFrom(), last);
            EXPECT_LE(m->Citaj_FrameIDTo3(), last);
        }
        // Explicit ids beyond the model's frames are clamped too.
        m->render(nullptr, nullptr, 0.5f, 7, 8, 9, 10, false);
        EXPECT_EQ(m->Citaj_FrameIDFrom(), last);
    }
}

TEST_F(Md2, TheClockDrivesTheBlendThroughTheCollisionLibrary)
{
    auto m = load(numbered("f", 1, 8));
    m->render(nullptr, nullptr, 0, 0, 0, 0, 0, false);
    // Explicit control: the exact midpoint of frames 4 and 5 (no time passed).
    m->render(nullptr, nullptr, 0.5f, 4, 5, 6, 7, false);
    EXPECT_EQ(m->blended()[0].x, 14.5f);
    EXPECT_EQ(m->Citaj_FrameIDTo3(), 7);
    const DrawRecord& d = device->draws().back();
    EXPECT_EQ(d.format, kMeshVertexFormat);
    EXPECT_EQ(d.primitive_count, 1u);
    EXPECT_EQ(d.vertex<MeshVertex>(0).x, 14.5f) << "the blend is what the buffer draws";

    // 25 ms at speed 1000 is a quarter keyframe; 100 ms adds exactly 1 (capped at 1).
    m->render(nullptr, nullptr, 0.25f, 0, 1, 2, 3, false);
    ticks += 250;
    m->render(nullptr, nullptr, 0.25f, 0, 1, 2, 3, false);
    EXPECT_FLOAT_EQ(m->Citaj_AnimationStatus(), 0.5f);
    EXPECT_FLOAT_EQ(m->blended()[0].x, 10.5f);
    ticks += 1000;
    m->render(nullptr, nullptr, 0.0f, 0, 1, 2, 3, false);
    EXPECT_EQ(m->Citaj_AnimationStatus(), 1.0f);
    EXPECT_EQ(m->blended()[0].x, 11.0f);

    // The game's speed: one keyframe in 1/160 s.
    m->MD2AnimSpeed = 16000;
    m->render(nullptr, nullptr, 0.01f, 0, 1, 2, 3, false);
    ticks += 31;  // 3.1 ms is about half of 6.25 ms
    m->render(nullptr, nullptr, 0.01f, 0, 1, 2, 3, false);
    EXPECT_NEAR(m->Citaj_AnimationStatus(), 0.01f + 0.496f, 1e-4);
}

TEST_F(Md2, AnAttachedModelFollowsTheFramesAndTheTextureComesByName)
{
    write_bytes(folder / "hrac.bmp", bmp(2, 2, 0xFF0000));
    textures->Nacitaj_texturu((folder / "hrac.bmp").string(), "Hrac01");
    auto body = load(numbered("f", 1, 8));
    auto weapon = load(numbered("w", 1, 8));
    body->NastavMD2Texturu("Hrac01");
    EXPECT_EQ(body->Texture_ID(), textures->Hladaj_texturu("Hrac01"));
    device->clear_records();
    body->render(weapon.get(), nullptr, 0.5f, 4, 5, 6, 7, false);
    EXPECT_EQ(weapon->Citaj_FrameIDFrom(), 4);
    EXPECT_EQ(weapon->Citaj_FrameIDTo(), 5);
    ASSERT_EQ(device->draws().size(), 2u);
    EXPECT_EQ(device->draws()[1].state.textures[0]->pixel(0, 0) & 0xFFFFFF, 0xFF0000u);
    // A model that is not loaded is not drawn as an attachment.
    MD2_Load empty(*device, *textures);
    device->clear_records();
    body->render(&empty, nullptr, 0, 0, 0, 0, 0, true);
    EXPECT_EQ(device->draws().size(), 1u);
}

} // namespace
