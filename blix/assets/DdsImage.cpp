/*
 * Decodes a DDS file into an 8-bit RGBA image. decode_dds reads the 128-byte header through a
 * ByteCursor, then takes one of two paths: it expands DXT1, DXT3 or DXT5 blocks (alpha half first,
 * then colour half), or it unpacks uncompressed pixels through their channel masks. Each path
 * checks that the file holds all the pixel data before it allocates, so the per-texel reads never
 * run past the end. read_dds is the entry point and hands decode_dds, with the label, to
 * without_abort.
 */
#include <algorithm>
#include <bit>

#include "ByteCursor.h"
#include "Image.h"

namespace blix::assets {
namespace {

// Pixel-format flag bits, tested against pf_flags below.
constexpr std::uint32_t kFlagAlphaPixels = 0x1;
constexpr std::uint32_t kFlagAlpha = 0x2;
constexpr std::uint32_t kFlagFourCC = 0x4;
constexpr std::uint32_t kFlagRgb = 0x40;
constexpr std::uint32_t kFlagLuminance = 0x20000;

// Packs four characters lowest byte first, so the result equals what ByteCursor::u32 returns for
// the same four bytes in the file.
constexpr std::uint32_t fourcc(char a, char b, char c, char d) {
    return std::uint32_t(std::uint8_t(a)) | (std::uint32_t(std::uint8_t(b)) << 8) |
           (std::uint32_t(std::uint8_t(c)) << 16) | (std::uint32_t(std::uint8_t(d)) << 24);
}

// Widens 5-6-5 colour to 8 bits per channel by repeating the top bits in the low ones: red 31
// gives 248 | 7 = 255, and red 16 gives 128 | 4 = 132.
void expand565(std::uint16_t c, std::uint8_t out[4]) {
    std::uint8_t r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
    out[0] = std::uint8_t((r << 3) | (r >> 2));
    out[1] = std::uint8_t((g << 2) | (g >> 4));
    out[2] = std::uint8_t((b << 3) | (b >> 2));
    out[3] = 255;
}

// Decodes the colour half of a block into 16 RGBA texels.
void colour_block(ByteCursor& cur, bool allow_transparent, std::uint8_t texels[16][4]) {
    // The colour half is eight bytes: two 5-6-5 endpoints, then 2-bit palette indices for the 16
    // texels.
    std::uint16_t c0 = cur.u16(), c1 = cur.u16();
    std::uint32_t bits = cur.u32();
    std::uint8_t palette[4][4];
    expand565(c0, palette[0]);
    expand565(c1, palette[1]);
    // The palette has four opaque colours unless transparency is allowed (DXT1) and c0 <= c1. In
    // that case entry 2 is the midpoint and entry 3 is transparent black. For endpoint channels
    // 255 and 0, the four-colour case gives 170 and 85.
    if (c0 > c1 || !allow_transparent) {
        for (int k = 0; k < 3; ++k) {
            palette[2][k] = std::uint8_t((2 * palette[0][k] + palette[1][k]) / 3);
            palette[3][k] = std::uint8_t((palette[0][k] + 2 * palette[1][k]) / 3);
        }
        palette[2][3] = palette[3][3] = 255;
    } else {
        for (int k = 0; k < 3; ++k) palette[2][k] = std::uint8_t((palette[0][k] + palette[1][k]) / 2);
        palette[2][3] = 255;
        palette[3][0] = palette[3][1] = palette[3][2] = palette[3][3] = 0;
    }
    for (int i = 0; i < 16; ++i) {
        // Texel i takes bits 2i and 2i+1, with texel 0 in the lowest bits, in row-major order
        // within the 4x4 block.
        const std::uint8_t* p = palette[(bits >> (2 * i)) & 3];
        for (int k = 0; k < 4; ++k) texels[i][k] = p[k];
    }
}

// Eight bytes of 4-bit alpha, texel 0 in the lowest nibble; multiplying by 17 maps 0..15 onto
// 0..255 exactly.
void alpha_explicit(ByteCursor& cur, std::uint8_t alpha[16]) {
    std::uint64_t bits = cur.u64();
    for (int i = 0; i < 16; ++i) {
        std::uint8_t a = (bits >> (4 * i)) & 15;
        alpha[i] = std::uint8_t(a * 17);
    }
}

void alpha_interpolated(ByteCursor& cur, std::uint8_t alpha[16]) {
    // Two alpha endpoints, followed by 48 bits of 3-bit indices assembled little-endian.
    std::uint8_t a0 = cur.u8(), a1 = cur.u8();
    std::uint64_t bits = 0;
    for (int i = 0; i < 6; ++i) bits |= std::uint64_t(cur.u8()) << (8 * i);
    std::uint8_t table[8] = {a0, a1};
    // When a0 > a1 the table holds eight values; for example a0 = 255 and a1 = 0 give table[2] = 6
    // * 255 / 7 = 218. Otherwise it holds six interpolated values plus a fixed 0 and 255.
    if (a0 > a1) {
        for (int i = 1; i < 7; ++i) table[i + 1] = std::uint8_t(((7 - i) * a0 + i * a1) / 7);
    } else {
        for (int i = 1; i < 5; ++i) table[i + 1] = std::uint8_t(((5 - i) * a0 + i * a1) / 5);
        table[6] = 0;
        table[7] = 255;
    }
    for (int i = 0; i < 16; ++i) alpha[i] = table[(bits >> (3 * i)) & 7];
}

// Scales a masked channel to 8 bits; a zero mask gives `missing`.
std::uint8_t channel(std::uint32_t pixel, std::uint32_t mask, std::uint8_t missing) {
    // The mask's lowest set bit gives the shift and its width gives the maximum, and the value is
    // rounded into 0..255. For example, mask 0xF800 gives shift 11 and max 31, so a value of 16
    // becomes (16 * 255 + 15) / 31 = 132.
    if (mask == 0) return missing;
    int shift = std::countr_zero(mask);
    std::uint32_t max = mask >> shift;
    std::uint32_t value = (pixel & mask) >> shift;
    return std::uint8_t((std::uint64_t(value) * 255 + max / 2) / max);
}

ReadResult<RgbaImage> decode_dds(std::span<const std::uint8_t> bytes, const std::string& label, std::uint32_t max_side) {
    using R = ReadResult<RgbaImage>;
    auto fail = [&](const std::string& what) { return R::fail(label + ": " + what); };
    ByteCursor cur(bytes);
    if (cur.u32() != fourcc('D', 'D', 'S', ' ')) return fail("header: not a DDS file");
    // Header fields are read without checks; a short file leaves zeros and the failed flag, which
    // is tested once after the seek.
    std::uint32_t header_size = cur.u32();
    cur.skip(4);  // flags
    std::uint32_t height = cur.u32();
    std::uint32_t width = cur.u32();
    // These 56 bytes bring the pixel-format size field to offset 76.
    cur.skip(4 * 2 + 4 + 44);  // pitch, depth, mip count, reserved
    std::uint32_t pf_size = cur.u32();
    std::uint32_t pf_flags = cur.u32();
    std::uint32_t pf_fourcc = cur.u32();
    std::uint32_t bit_count = cur.u32();
    std::uint32_t rmask = cur.u32(), gmask = cur.u32(), bmask = cur.u32(), amask = cur.u32();
    // Offset 128 is the 4-byte magic plus the 124-byte header; the remaining pixel-format and
    // capability fields are not used.
    cur.seek(128);
    if (cur.failed()) return fail("header: file shorter than the 128-byte header");
    if (header_size != 124 || pf_size != 32) return fail("header: size fields are not 124 and 32");
    if (width == 0 || height == 0 || width > max_side || height > max_side)
        return fail("header: size " + std::to_string(width) + "x" + std::to_string(height) + " out of range (largest side " +
                    std::to_string(max_side) + ")");

    // Pixels are allocated only once the file is known to hold all their data.
    RgbaImage img;
    img.width = int(width);
    img.height = int(height);
    img.format = "DDS";

    if (pf_flags & kFlagFourCC) {
        int kind = pf_fourcc == fourcc('D', 'X', 'T', '1') ? 1
                 : pf_fourcc == fourcc('D', 'X', 'T', '3') ? 3
                 : pf_fourcc == fourcc('D', 'X', 'T', '5') ? 5 : 0;
        if (kind == 0) return fail("pixel format: compression other than DXT1, DXT3 or DXT5 is not supported");
        // Block counts round up, so a 5 x 3 image needs 2 x 1 blocks.
        std::size_t bw = (width + 3) / 4, bh = (height + 3) / 4;
        std::size_t block_bytes = kind == 1 ? 8 : 16;
        if (bw * bh * block_bytes > cur.remaining()) return fail("pixel data: shorter than the image size needs");
        img.pixels.assign(std::size_t(width) * height * 4, 0);
        for (std::size_t by = 0; by < bh; ++by) {
            for (std::size_t bx = 0; bx < bw; ++bx) {
                std::uint8_t alpha[16];
                bool has_alpha = kind != 1;
                if (kind == 3) alpha_explicit(cur, alpha);
                else if (kind == 5) alpha_interpolated(cur, alpha);
                std::uint8_t texels[16][4];
                colour_block(cur, kind == 1, texels);
                for (int i = 0; i < 16; ++i) {
                    std::size_t x = bx * 4 + std::size_t(i % 4), y = by * 4 + std::size_t(i / 4);
                    // Blocks on the right and bottom edges may overhang the image; those texels
                    // are dropped.
                    if (x >= width || y >= height) continue;
                    std::uint8_t* p = &img.pixels[(y * width + x) * 4];
                    p[0] = texels[i][0];
                    p[1] = texels[i][1];
                    p[2] = texels[i][2];
                    // DXT1 keeps the colour block's own alpha, which is 0 only for its transparent
                    // entry.
                    p[3] = has_alpha ? alpha[i] : texels[i][3];
                }
            }
        }
        return R::ok(std::move(img));
    }

    if (!(pf_flags & (kFlagRgb | kFlagLuminance | kFlagAlpha)))
        return fail("pixel format: neither RGB, luminance nor alpha");
    if (bit_count != 8 && bit_count != 16 && bit_count != 24 && bit_count != 32)
        return fail("pixel format: " + std::to_string(bit_count) + " bits per pixel is not supported");
    std::size_t pixel_bytes = bit_count / 8;
    if (std::size_t(width) * height * pixel_bytes > cur.remaining()) return fail("pixel data: shorter than the image size needs");
    img.pixels.assign(std::size_t(width) * height * 4, 0);
    bool luminance = (pf_flags & kFlagLuminance) != 0;
    // Alpha-only means the alpha flag without RGB or luminance: colour is white and only the alpha
    // mask matters.
    bool alpha_only = (pf_flags & (kFlagAlpha | kFlagRgb | kFlagLuminance)) == kFlagAlpha;
    // An alpha mask counts only when an alpha flag is set; a zero mask makes every pixel opaque
    // through channel's missing value.
    if (!(pf_flags & (kFlagAlphaPixels | kFlagAlpha))) amask = 0;
    for (std::size_t i = 0; i < std::size_t(width) * height; ++i) {
        std::uint32_t px = 0;
        // Pixels of 1 to 4 bytes are assembled little-endian.
        for (std::size_t b = 0; b < pixel_bytes; ++b) px |= std::uint32_t(cur.u8()) << (8 * b);
        std::uint8_t* p = &img.pixels[i * 4];
        if (alpha_only) {
            p[0] = p[1] = p[2] = 255;
        } else if (luminance) {
            // Luminance takes its level from the red mask.
            p[0] = p[1] = p[2] = channel(px, rmask, 0);
        } else {
            p[0] = channel(px, rmask, 0);
            p[1] = channel(px, gmask, 0);
            p[2] = channel(px, bmask, 0);
        }
        p[3] = channel(px, amask, 255);
    }
    return R::ok(std::move(img));
}

} // namespace

ReadResult<RgbaImage> read_dds(std::span<const std::uint8_t> bytes, const std::string& label, int max_side) {
    // A max_side below 1 is treated as 1, so in that case only 1 x 1 images pass.
    return without_abort(label, [&] { return decode_dds(bytes, label, std::uint32_t(std::max(max_side, 1))); });
}

} // namespace blix::assets
