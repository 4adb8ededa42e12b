// Texture images: DDS decoded here (uncompressed and DXT1/3/5), BMP and JPEG
// through stb_image, and bad headers or short pixel data refused.
#include <gtest/gtest.h>

#include <stb_image_write.h>

#include <cstring>

#include "Image.h"

using namespace blix::assets;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Stores v little-endian in the four bytes starting at `at`; they must already exist, since
// operator[] does not grow the vector.
void put32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
}

// Builds a bare 128-byte DDS header: the magic, header size 124 at 4, height at 12 before width at
// 16, pixel-format size 32 at 76, then flags, the optional four-character code, bit count and the
// r, g, b, a masks. Callers append the pixel data right after it.
Bytes dds_header(std::uint32_t w, std::uint32_t h, std::uint32_t pf_flags, const char* fourcc, std::uint32_t bits,
                 std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
    Bytes d(128, 0);
    std::memcpy(d.data(), "DDS ", 4);
    put32(d, 4, 124);
    put32(d, 12, h);
    put32(d, 16, w);
    put32(d, 76, 32);
    put32(d, 80, pf_flags);
    if (fourcc) std::memcpy(&d[84], fourcc, 4);
    put32(d, 88, bits);
    put32(d, 92, r);
    put32(d, 96, g);
    put32(d, 100, b);
    put32(d, 104, a);
    return d;
}

// A colour block whose endpoints are pure red (c0) and pure blue (c1); texel 0
// takes c0, texel 1 c1, texel 2 the first in-between entry, texel 3 the last entry.
void colour_block(Bytes& d, std::uint16_t c0, std::uint16_t c1) {
    // Endpoints are little-endian 16-bit 5:6:5 colours: 0xF800 sets every red bit, 0x001F every
    // blue bit.
    d.push_back(std::uint8_t(c0)); d.push_back(std::uint8_t(c0 >> 8));
    d.push_back(std::uint8_t(c1)); d.push_back(std::uint8_t(c1 >> 8));
    // Two index bits per texel, texel 0 lowest: 0xE4 gives indices 0, 1, 2, 3 across the first
    // row. The three zero bytes after it put texels 4 to 15 on index 0, c0.
    const std::uint32_t bits = 0u | (1u << 2) | (2u << 4) | (3u << 6);
    for (int i = 0; i < 4; ++i) d.push_back(std::uint8_t(bits >> (8 * i)));
}

// Returns the RGBA bytes of texel (x, y) in rows of width texels; for example, (2, 0) in a 4-wide
// image starts at byte 8.
const std::uint8_t* px(const RgbaImage& img, int x, int y) { return &img.pixels[std::size_t((y * img.width + x) * 4)]; }

// Sink for stb_image_write's *_to_func writers: each chunk is appended to the Bytes that context
// points at.
void append_to(void* context, void* data, int size) {
    auto* out = static_cast<Bytes*>(context);
    auto* p = static_cast<std::uint8_t*>(data);
    out->insert(out->end(), p, p + size);
}

} // namespace

TEST(DdsReader, DecodesDxtBlocks) {
    const std::uint16_t red = 0xF800, blue = 0x001F;
    {
        SCOPED_TRACE("DXT1, four-colour block");
        Bytes d = dds_header(4, 4, 0x4, "DXT1", 0, 0, 0, 0, 0);
        colour_block(d, red, blue);
        auto img = read_dds(d, "t.dds");
        ASSERT_TRUE(img) << img.error();
        // Four-colour mode applies because c0 (0xF800) is greater than c1 (0x001F) as 16-bit
        // numbers. Entry 2 is (2*c0 + c1)/3, so its red is 2*255/3 = 170, and all entries are
        // opaque.
        EXPECT_EQ(px(img.value(), 0, 0)[0], 255);
        EXPECT_EQ(px(img.value(), 1, 0)[2], 255);
        EXPECT_EQ(px(img.value(), 2, 0)[0], 170);  // two thirds red
        EXPECT_EQ(px(img.value(), 3, 0)[3], 255);
    }
    {
        SCOPED_TRACE("DXT1, three colours and transparent black (c0 <= c1)");
        Bytes d = dds_header(4, 4, 0x4, "DXT1", 0, 0, 0, 0, 0);
        colour_block(d, blue, red);
        auto img = read_dds(d, "t.dds");
        ASSERT_TRUE(img) << img.error();
        // With blue as c0 and red as c1, c0 <= c1 holds. Entry 2 is then the midpoint, red 255/2 =
        // 127, and entry 3 is transparent black.
        EXPECT_EQ(px(img.value(), 2, 0)[0], 127);
        EXPECT_EQ(px(img.value(), 3, 0)[3], 0);
    }
    {
        SCOPED_TRACE("DXT3, explicit alpha");
        Bytes d = dds_header(4, 4, 0x4, "DXT3", 0, 0, 0, 0, 0);
        for (int i = 0; i < 8; ++i) d.push_back(i == 0 ? 0xF3 : 0x00);  // texel 0 alpha 3, texel 1 alpha 15
        colour_block(d, red, blue);
        auto img = read_dds(d, "t.dds");
        ASSERT_TRUE(img) << img.error();
        // The 4-bit alphas are scaled to 0 to 255 by multiplying by 17: 3 becomes 51, 15 becomes
        // 255, and texel 2's zero nibble becomes 0.
        EXPECT_EQ(px(img.value(), 0, 0)[3], 51);
        EXPECT_EQ(px(img.value(), 1, 0)[3], 255);
        EXPECT_EQ(px(img.value(), 2, 0)[3], 0);
    }
    {
        SCOPED_TRACE("DXT5, interpolated alpha, and a size that is not a multiple of 4");
        // A 5x3 image needs ceil(5/4) = 2 blocks across and one down. Each 16-byte block is two
        // alpha endpoints, 48 bits of 3-bit alpha indices, then an 8-byte colour block.
        Bytes d = dds_header(5, 3, 0x4, "DXT5", 0, 0, 0, 0, 0);
        for (int blk = 0; blk < 2; ++blk) {
            d.push_back(200);
            d.push_back(100);
            const std::uint64_t bits = 0 | (1ull << 3) | (2ull << 6);  // a0, a1, (6*a0 + a1)/7
            for (int i = 0; i < 6; ++i) d.push_back(std::uint8_t(bits >> (8 * i)));
            colour_block(d, red, blue);
        }
        auto img = read_dds(d, "t.dds");
        ASSERT_TRUE(img) << img.error();
        // The image keeps its own 5x3 size, not the 8x4 that the blocks cover.
        EXPECT_EQ(img->width, 5);
        EXPECT_EQ(px(img.value(), 0, 0)[3], 200);
        EXPECT_EQ(px(img.value(), 1, 0)[3], 100);
        // Because a0 > a1, the eight-value alpha table applies; (6*200 + 100)/7 = 185.7, which is
        // expected as 185.
        EXPECT_EQ(px(img.value(), 2, 0)[3], 185);
        EXPECT_EQ(px(img.value(), 4, 0)[0], 255);  // first texel of the second block
    }
}

TEST(DdsReader, DecodesUncompressedMasks) {
    // Flags 0x41 mark RGB data with an alpha mask. The word 0x80112233 splits by the masks into
    // alpha 0x80 and red, green, blue 0x11, 0x22, 0x33, and the output is in RGBA order.
    Bytes argb = dds_header(2, 1, 0x41, nullptr, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000);
    for (std::uint32_t v : {0x80112233u, 0xFF445566u}) {
        argb.resize(argb.size() + 4);
        put32(argb, argb.size() - 4, v);
    }
    auto img = read_dds(argb, "t.dds");
    ASSERT_TRUE(img) << img.error();
    EXPECT_EQ(std::vector<std::uint8_t>(img->pixels.begin(), img->pixels.begin() + 4), (std::vector<std::uint8_t>{0x11, 0x22, 0x33, 0x80}));
    // Bytes E0 07 read little-endian as 0x07E0, exactly the green mask, so green is 255. With no
    // alpha mask, alpha comes out as 255.
    Bytes rgb565 = dds_header(1, 1, 0x40, nullptr, 16, 0xF800, 0x07E0, 0x001F, 0);
    rgb565.push_back(0xE0);
    rgb565.push_back(0x07);  // pure green
    auto g = read_dds(rgb565, "t.dds");
    ASSERT_TRUE(g) << g.error();
    EXPECT_EQ(g->pixels, (std::vector<std::uint8_t>{0, 255, 0, 255}));
}

TEST(DdsReader, RefusesBadHeadersAndShortData) {
    struct Case { const char* what; Bytes file; const char* message; };
    Bytes dxt1 = dds_header(8, 8, 0x4, "DXT1", 0, 0, 0, 0, 0);
    Bytes short_dxt = dxt1;
    // An 8x8 DXT1 image needs 2x2 blocks of 8 bytes, 32 bytes in all; only 24 follow the header.
    short_dxt.resize(128 + 3 * 8);
    Bytes huge = dds_header(100000, 4, 0x4, "DXT1", 0, 0, 0, 0, 0);
    Bytes zero = dds_header(0, 4, 0x4, "DXT1", 0, 0, 0, 0, 0);
    // ATI2 gets 16 bytes of data, enough for one 4x4 block of that size, so the unsupported code
    // is what is left to refuse.
    Bytes other = dds_header(4, 4, 0x4, "ATI2", 0, 0, 0, 0, 0);
    other.resize(other.size() + 16);
    Bytes bits = dds_header(4, 4, 0x40, nullptr, 12, 1, 2, 4, 0);
    // A 4x4 image at 32 bits needs 64 bytes of pixels; only 60 follow the header.
    Bytes short_rgb = dds_header(4, 4, 0x40, nullptr, 32, 0xFF, 0xFF00, 0xFF0000, 0);
    short_rgb.resize(128 + 60);
    Bytes cut(dxt1.begin(), dxt1.begin() + 100);
    const Case cases[] = {
        {"short DXT data", short_dxt, "pixel data"},
        {"too wide", huge, "out of range"},
        {"zero height", zero, "out of range"},
        {"other compression", other, "DXT1, DXT3 or DXT5"},
        {"odd bit count", bits, "12 bits"},
        {"short RGB data", short_rgb, "pixel data"},
        {"cut header", cut, "128-byte header"},
    };
    // Every refusal must start with the label and ": " and contain the case's phrase.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto img = read_dds(c.file, "bad.dds");
        ASSERT_FALSE(img);
        EXPECT_EQ(img.error().rfind("bad.dds: ", 0), 0u) << img.error();
        EXPECT_NE(img.error().find(c.message), std::string::npos) << img.error();
    }
}

TEST(ImageReader, ReadsBmpAndJpegByContentAndRefusesOthers) {
    // A 2x2 image: red, green / blue, white.
    const std::uint8_t rgb[12] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    Bytes bmp, jpg;
    // stb writes three channels. The reader returns RGBA with alpha 255 added, and the first row
    // reads red, then green.
    ASSERT_TRUE(stbi_write_bmp_to_func(append_to, &bmp, 2, 2, 3, rgb));
    ASSERT_TRUE(stbi_write_jpg_to_func(append_to, &jpg, 2, 2, 3, rgb, 100));
    auto b = read_image(bmp, "a.bmp");
    ASSERT_TRUE(b) << b.error();
    EXPECT_EQ(b->width, 2);
    EXPECT_EQ(std::vector<std::uint8_t>(b->pixels.begin(), b->pixels.begin() + 8), (std::vector<std::uint8_t>{255, 0, 0, 255, 0, 255, 0, 255}));
    auto j = read_image(jpg, "a.jpg");
    ASSERT_TRUE(j) << j.error();
    EXPECT_EQ(j->height, 2);
    // JPEG at quality 100 is still lossy, so only bounds are checked.
    EXPECT_GT(j->pixels[0], 200);  // lossy, but still red
    EXPECT_LT(j->pixels[2], 60);

    EXPECT_STREQ(b->format, "BMP");
    EXPECT_STREQ(j->format, "JPEG");
}

// Only BMP, JPEG and DDS are read, and only when their pixel data is all there
// and their size fits the device.
TEST(ImageReader, RefusesOtherFormatsShortDataAndOversizedPictures) {
    // The i*7 ramp gives the bytes varying values instead of one flat colour.
    std::vector<std::uint8_t> rgb(64 * 64 * 3, 0x80);
    for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = std::uint8_t(i * 7);
    Bytes bmp, jpg, tga, hdr, wide;
    ASSERT_TRUE(stbi_write_bmp_to_func(append_to, &bmp, 64, 64, 3, rgb.data()));
    ASSERT_TRUE(stbi_write_jpg_to_func(append_to, &jpg, 64, 64, 3, rgb.data(), 90));
    ASSERT_TRUE(stbi_write_tga_to_func(append_to, &tga, 64, 64, 3, rgb.data()));
    const std::vector<float> light(64 * 64 * 3, 0.5f);
    ASSERT_TRUE(stbi_write_hdr_to_func(append_to, &hdr, 64, 64, 3, light.data()));
    // A 9000x1 BMP, which the reader must refuse as out of range.
    const std::vector<std::uint8_t> row(9000 * 3, 0x40);
    ASSERT_TRUE(stbi_write_bmp_to_func(append_to, &wide, 9000, 1, 3, row.data()));
    ASSERT_TRUE(read_image(bmp, "whole.bmp"));
    ASSERT_TRUE(read_image(jpg, "whole.jpg"));

    // The frame header's height and width, patched to claim a picture the coded data cannot hold.
    Bytes big_jpg = jpg;
    // Finds the SOF0 marker FF C0. Its segment holds the length at +2, precision at +4, height at
    // +5..+6 and width at +7..+8, big-endian; 0x1F40 is 8000.
    for (std::size_t i = 2; i + 8 < big_jpg.size(); ++i) {
        if (big_jpg[i] == 0xff && big_jpg[i + 1] == 0xc0) {
            big_jpg[i + 5] = 0x1f;
            big_jpg[i + 6] = 0x40;
            big_jpg[i + 7] = 0x1f;
            big_jpg[i + 8] = 0x40;
            break;
        }
    }
    // A scan naming Huffman tables, and a frame naming a quantization table,
    // that the file never defines.
    const auto patched_after = [&](std::uint8_t marker, std::size_t offset, std::uint8_t value) {
        Bytes b = jpg;
        // Patches the first marker found after SOI at the given offset; a marker that is never
        // found leaves the copy unchanged.
        for (std::size_t i = 2; i + offset < b.size(); ++i) {
            if (b[i] == 0xff && b[i + 1] == marker) {
                b[i + offset] = value;
                break;
            }
        }
        return b;
    };
    // In the SOS segment, +4 is the component count, +5 the first component id and +6 its table
    // byte: DC table in the high nibble, AC in the low.
    const Bytes undefined_huffman = patched_after(0xda, 6, 0x23);  // first component: DC 2, AC 3
    // In SOF0, +9 is the component count; the first component's id, sampling and quantization
    // table follow at +10, +11 and +12.
    const Bytes undefined_quant = patched_after(0xc0, 12, 3);      // first component: table 3
    const auto text = [](const std::string& s) { return Bytes(s.begin(), s.end()); };
    // Keeps at most n bytes, so n past the end gives the whole file.
    const auto first = [](const Bytes& b, std::size_t n) { return Bytes(b.begin(), b.begin() + std::ptrdiff_t(std::min(n, b.size()))); };
    struct Case { const char* what; Bytes file; const char* reason; };
    // 54 bytes is a 14-byte file header plus a 40-byte info header. One 64-pixel row is 192 bytes,
    // with no padding since 192 is a multiple of 4. Dropping a JPEG's last two bytes removes its
    // FF D9 end marker.
    const Case cases[] = {
        {"BMP headers only", first(bmp, 54), "pixel data"},
        {"BMP cut to 500 bytes", first(bmp, 500), "pixel data: 64x64 pixels need"},
        {"BMP one row short", first(bmp, bmp.size() - 192), "pixel data"},
        {"BMP cut inside its headers", first(bmp, 20), "header"},
        {"BMP wider than the device holds", wide, "out of range"},
        {"JPEG cut in half", first(jpg, jpg.size() / 2), "ends before the image does"},
        {"JPEG without its end marker", first(jpg, jpg.size() - 2), "ends before the image does"},
        {"JPEG claiming 8000x8000", big_jpg, "cannot hold the 8000x8000 image"},
        {"JPEG scan with undefined Huffman tables", undefined_huffman, "Huffman table DC 2, which the file does not define"},
        {"JPEG frame with an undefined quantization table", undefined_quant, "quantization table 3, which the file does not define"},
        {"TGA", tga, "not a BMP, JPEG or DDS image"},
        {"Radiance HDR", hdr, "not a BMP, JPEG or DDS image"},
        {"PPM header claiming 16384x16384", text("P6\n16384 16384\n255\n"), "not a BMP, JPEG or DDS image"},
        {"PSD header", text(std::string("8BPS\0\1", 6) + std::string(20, '\0')), "not a BMP, JPEG or DDS image"},
        {"GIF cut short", text("GIF89a\x40\0\x40\0"), "not a BMP, JPEG or DDS image"},
        {"plain text", text("just some text"), "not a BMP, JPEG or DDS image"},
    };
    // Every refusal must start with the label and ": " and contain the case's reason.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto img = read_image(c.file, "bad.img");
        ASSERT_FALSE(img);
        EXPECT_EQ(img.error().rfind("bad.img: ", 0), 0u) << img.error();
        EXPECT_NE(img.error().find(c.reason), std::string::npos) << img.error();
    }
    // The caller's limit counts, for every format.
    EXPECT_FALSE(read_image(bmp, "small.bmp", 32));
    EXPECT_FALSE(read_image(jpg, "small.jpg", 32));
}
