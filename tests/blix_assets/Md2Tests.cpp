// MD2 models built here byte by byte: a good one reads and expands into the
// game's axes; every header field, offset and index that does not fit is refused.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "Md2File.h"

using namespace blix::assets;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Two frames, three vertices, one triangle, two texture pairs, one skin.
struct Md2Builder {
    // The 17 ints of the 68-byte MD2 header in file order. build() copies them byte for byte, so a
    // case can spoil any one field and leave the body alone.
    std::int32_t f[17] = {};
    Bytes body;
    Md2Builder() {
        std::memcpy(&f[0], "IDP2", 4);
        f[1] = 8;               // version
        f[2] = 64; f[3] = 32;   // skin size
        // Each frame holds 12 bytes of scale, 12 of translation and a 16-byte name, then 4 bytes
        // per vertex. Three vertices give 52.
        f[4] = 40 + 3 * 4;      // frame size
        // Counts in MD2 header order: 1 skin, 3 vertices, 2 texture pairs, 1 triangle, 0 GL
        // commands, 2 frames.
        f[5] = 1; f[6] = 3; f[7] = 2; f[8] = 1; f[9] = 0; f[10] = 2;
        // Skins begin right after the header. One 64-byte skin name puts texture pairs at 132, two
        // 4-byte pairs put the triangle at 140, one 12-byte triangle puts frames at 152, and two
        // 52-byte frames end at 256.
        f[11] = 68;             // skins
        f[12] = 68 + 64;        // st
        f[13] = f[12] + 2 * 4;  // triangles
        f[14] = f[13] + 12;     // frames
        // There are no GL commands, so their offset and the end offset are both 256.
        f[15] = f[14] + 2 * f[4];
        f[16] = f[15];
    }
    Bytes build() const {
        // The body is always written at the fixed offsets below, whatever the header now says. The
        // length follows f[16] (at least 68), so a case that raises the end offset gets a longer
        // zero-filled file.
        Bytes out(std::size_t(f[16] > 68 ? f[16] : 68), 0);
        std::memcpy(out.data(), f, 68);
        auto put16 = [&](std::size_t at, std::uint16_t v) { out[at] = std::uint8_t(v); out[at + 1] = std::uint8_t(v >> 8); };
        auto putf = [&](std::size_t at, float v) { std::memcpy(&out[at], &v, 4); };
        std::memcpy(&out[68], "models/skin.pcx", 15);
        // Texture pairs are stored in skin pixels and divided by the skin size: 32/64 and 16/32
        // read back as 0.5, 0.5.
        put16(132, 32); put16(134, 16);  // st 0 = (0.5, 0.5)
        put16(136, 64); put16(138, 0);   // st 1 = (1, 0)
        // Vertex indices 0, 1, 2, then texture pair indices 0, 1, 1, so corners 1 and 2 share pair
        // 1.
        const std::uint16_t tri[6] = {0, 1, 2, 0, 1, 1};
        for (int i = 0; i < 6; ++i) put16(140 + 2 * std::size_t(i), tri[i]);
        for (int fr = 0; fr < 2; ++fr) {
            // Frame fr starts at 152 + fr * 52: 152 and 204.
            std::size_t at = 152 + std::size_t(fr) * 52;
            // The translation's z is the frame number, so frame 1 sits one unit higher than frame
            // 0.
            const float scale[3] = {1, 2, 3}, move[3] = {0, 0, float(fr)};
            for (int k = 0; k < 3; ++k) { putf(at + 4 * std::size_t(k), scale[k]); putf(at + 12 + 4 * std::size_t(k), move[k]); }
            std::memcpy(&out[at + 24], fr == 0 ? "stand1" : "stand2", 6);
            // Each vertex is x, y, z, normal index: (10,20,30,5), (0,0,0,0), (255,255,255,200).
            const std::uint8_t verts[12] = {10, 20, 30, 5, 0, 0, 0, 0, 255, 255, 255, 200};
            std::memcpy(&out[at + 40], verts, 12);
        }
        return out;
    }
};

} // namespace

TEST(Md2Reader, ReadsAndExpandsIntoTheGameAxes) {
    auto m = read_md2(Md2Builder().build(), "bomber.md2");
    ASSERT_TRUE(m) << m.error();
    EXPECT_EQ(m->frames.size(), 2u);
    EXPECT_EQ(m->frames[1].name, "stand2");
    EXPECT_EQ(m->skins, std::vector<std::string>{"models/skin.pcx"});
    ASSERT_EQ(m->triangles.size(), 1u);
    std::vector<Vertex274> out;
    const std::array<float, 3> normals[2] = {{0, 1, 0}, {1, 0, 0}};
    expand_md2_frame(m.value(), 0, normals, out);
    ASSERT_EQ(out.size(), 3u);
    // File vertex (10, 20, 30), scale (1, 2, 3): x stays, the file's z goes up.
    EXPECT_EQ(out[0].x, 10.0f);
    // The file's z becomes y: 30 * 3 + 0 = 90.
    EXPECT_EQ(out[0].y, 90.0f);
    // The file's y becomes z: 20 * 2 = 40.
    EXPECT_EQ(out[0].z, 40.0f);
    EXPECT_EQ(out[0].u, 0.5f);
    EXPECT_EQ(out[0].v, 0.5f);
    // Corner 1 uses pair 1: 64/64 = 1.
    EXPECT_EQ(out[1].u, 1.0f);
    // Normal index 5 lies past this two-entry table and is clamped to its last entry.
    EXPECT_EQ(out[0].nx, 1.0f);
    // Vertex 1 has normal index 0. The table's (0, 1, 0) lands in ny as given, without the swap
    // applied to positions.
    EXPECT_EQ(out[1].ny, 1.0f);
    // With an empty normal table every normal comes out zero. Frame 1's translation of 1 gives 30
    // * 3 + 1 = 91.
    expand_md2_frame(m.value(), 1, {}, out);
    EXPECT_EQ(out[0].y, 91.0f);  // frame 1 moves up by its translation
    EXPECT_EQ(out[0].nx, 0.0f);
}

TEST(Md2Reader, RefusesWhatDoesNotFitTheFile) {
    struct Case { const char* what; std::function<void(Md2Builder&)> change; const char* message; };
    const Case cases[] = {
        {"identifier first char", [](Md2Builder& b) { reinterpret_cast<char*>(&b.f[0])[0] = 'J'; }, "IDP2"},
        {"identifier last char", [](Md2Builder& b) { reinterpret_cast<char*>(&b.f[0])[3] = '3'; }, "IDP2"},
        {"version 7", [](Md2Builder& b) { b.f[1] = 7; }, "version 7"},
        {"no frames", [](Md2Builder& b) { b.f[10] = 0; }, "frame count is 0"},
        {"no vertices", [](Md2Builder& b) { b.f[6] = 0; }, "vertex count is 0"},
        {"negative count", [](Md2Builder& b) { b.f[8] = -1; }, "negative"},
        {"zero skin width", [](Md2Builder& b) { b.f[2] = 0; }, "skin size"},
        {"frame size too small", [](Md2Builder& b) { b.f[4] = 40; }, "frame size"},
        {"frames past end", [](Md2Builder& b) { b.f[10] = 3; }, "frames"},
        {"triangles past end", [](Md2Builder& b) { b.f[13] = 0x7ffffff0; }, "triangles"},
        {"skins past end", [](Md2Builder& b) { b.f[5] = 100; }, "skins"},
        {"st past end", [](Md2Builder& b) { b.f[12] = b.f[16]; }, "texture coordinates"},
        {"vertex index", [](Md2Builder& b) { b.f[6] = 2; b.f[4] = 48; }, "vertex index 2"},
        {"st index", [](Md2Builder& b) { b.f[7] = 1; }, "texture coordinate index 1"},
        {"too large to expand", [](Md2Builder& b) {
             // 2048 frames of 2048 triangles fit in 130 KB but expand to 400 MB.
             b.f[8] = 2048; b.f[10] = 2048;
             // Only the first triangle and the first two frames carry data. The rest are zeros,
             // which are valid indices, so size alone must cause the refusal. Frames end at 140 +
             // 24576 + 106496 = 131212 bytes.
             b.f[14] = b.f[13] + 2048 * 12; b.f[16] = b.f[14] + 2048 * b.f[4];
         }, "too many to expand"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Md2Builder b;
        c.change(b);
        Bytes bytes = b.build();
        auto m = read_md2(bytes, "bad.md2");
        ASSERT_FALSE(m);
        // rfind from position 0 checks that the message starts with the file name.
        EXPECT_EQ(m.error().rfind("bad.md2: ", 0), 0u) << m.error();
        EXPECT_NE(m.error().find(c.message), std::string::npos) << m.error();
    }
    // Five bytes is shorter than the 68-byte header, even though the identifier and version are
    // right.
    auto tiny = read_md2(Bytes{'I', 'D', 'P', '2', 8}, "tiny.md2");
    ASSERT_FALSE(tiny);
    EXPECT_NE(tiny.error().find("header"), std::string::npos);
}
