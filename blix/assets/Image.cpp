/*
 * Checks BMP and JPEG files against their own headers before stb_image decodes them, and sends DDS
 * files to read_dds. read_image picks the format from the first bytes. check_bmp or check_jpeg
 * then reads only headers and markers, without allocating pixel memory. After that,
 * decode_with_stb copies stb's RGBA output into an RgbaImage. The checks refuse sizes over
 * max_side, and files whose pixel or coded data is too short for their stated size. load_image
 * reads a file from disk and labels any error with the file's name.
 */
#include "Image.h"

#include <stb_image.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <initializer_list>

#include "ByteCursor.h"

namespace blix::assets {
namespace {

using R = ReadResult<RgbaImage>;

std::string size_text(std::uint64_t w, std::uint64_t h) { return std::to_string(w) + "x" + std::to_string(h); }

// What the headers of a BMP promise, checked against the file: a picture of
// the stated size needs every row of its pixel data.
bool check_bmp(std::span<const std::uint8_t> bytes, int max_side, std::string& error) {
    ByteCursor cur(bytes);
    // These 10 bytes are the file header's signature, size and reserved fields, which come before
    // the pixel-data offset.
    cur.skip(10);
    const std::uint32_t pixel_offset = cur.u32();
    const std::uint32_t info_size = cur.u32();
    std::int64_t width = 0, height = 0;
    std::uint32_t bits = 0, compression = 0;
    // An info size of 12 is the old core header, with unsigned 16-bit sizes and no compression
    // field. Sizes of 40 and up hold signed 32-bit sizes followed by compression.
    if (info_size == 12) {
        width = cur.u16();
        height = cur.u16();
        cur.skip(2);
        bits = cur.u16();
    } else if (info_size >= 40) {
        width = cur.i32();
        height = cur.i32();
        cur.skip(2);
        bits = cur.u16();
        compression = cur.u32();
    } else {
        error = "header: info header size " + std::to_string(info_size) + " is not supported";
        return false;
    }
    // A single test after all the reads catches any read that ran past the end of the bytes.
    if (cur.failed()) {
        error = "header: file shorter than its headers";
        return false;
    }
    // A negative height marks rows stored top down; its magnitude is the row count.
    if (height < 0) height = -height;  // rows stored top to bottom
    if (width <= 0 || height <= 0 || width > max_side || height > max_side) {
        // A negative width is printed as 0 so that it fits the unsigned text helper.
        error = "header: size " + size_text(std::uint64_t(width < 0 ? 0 : width), std::uint64_t(height)) + " out of range (largest side " +
                std::to_string(max_side) + ")";
        return false;
    }
    // Only the uncompressed layouts (plain and bit-field) pass, since the row-size check below
    // assumes every row has a fixed length.
    if (compression != 0 && compression != 3 && compression != 6) {
        error = "header: compression " + std::to_string(compression) + " is not supported";
        return false;
    }
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) {
        error = "header: " + std::to_string(bits) + " bits per pixel is not supported";
        return false;
    }
    // Rows are padded to a multiple of 4 bytes. For example, width 3 at 24 bits gives (72 + 31) /
    // 32 * 4 = 12 bytes.
    const std::uint64_t row = (std::uint64_t(width) * bits + 31) / 32 * 4;
    const std::uint64_t needed = std::uint64_t(pixel_offset) + row * std::uint64_t(height);
    // Pixel data must start after both headers, and the file must hold height full rows from that
    // point; the sums are 64-bit, so they cannot wrap.
    if (pixel_offset < 14 + std::uint64_t(info_size) || needed > bytes.size()) {
        error = "pixel data: " + size_text(std::uint64_t(width), std::uint64_t(height)) + " pixels need " + std::to_string(needed) +
                " bytes, the file has " + std::to_string(bytes.size());
        return false;
    }
    return true;
}

// JPEG stores its 16-bit fields high byte first.
std::uint16_t big16(ByteCursor& cur) {
    const std::uint16_t hi = cur.u8();
    return std::uint16_t((hi << 8) | cur.u8());
}

// Walks the markers of a JPEG up to its end marker. The file must reach that
// marker, and its coded data must be long enough for the image's blocks: every
// 8x8 block of every component costs at least one bit.
bool check_jpeg(std::span<const std::uint8_t> bytes, int max_side, std::string& error) {
    ByteCursor cur(bytes);
    cur.skip(2);  // SOI
    std::uint32_t width = 0, height = 0;
    std::uint64_t blocks = 0;
    std::uint64_t coded_bytes = 0;
    bool frame = false, scan = false, progressive = false;
    // Tables a scan decodes with must have been defined before it: the
    // decoder would otherwise work from tables the file never gave.
    bool quant_defined[4] = {}, huffman_defined[2][4] = {};
    std::uint8_t component_ids[4] = {}, component_quant[4] = {}, frame_components = 0;
    for (;;) {
        // A marker needs two bytes; running out of bytes before EOI means the image is cut short.
        if (cur.remaining() < 2) {
            error = "pixel data: the file ends before the image does";
            return false;
        }
        if (cur.u8() != 0xff) {
            error = "marker expected at byte " + std::to_string(cur.position() - 1);
            return false;
        }
        std::uint8_t code = cur.u8();
        while (code == 0xff && !cur.at_end()) code = cur.u8();
        if (code == 0xd9) break;  // EOI
        // TEM and the restart markers carry no length field.
        if (code == 0x01 || (code >= 0xd0 && code <= 0xd7)) continue;
        const std::size_t start = cur.position();
        const std::uint16_t length = big16(cur);
        // The length counts its own two bytes, so it must be at least 2, and the rest of the
        // segment must be in the file.
        if (cur.failed() || length < 2 || !cur.has(length - 2u)) {
            error = "pixel data: the file ends before the image does";
            return false;
        }
        // C0, C1 and C2 are the baseline, extended sequential and progressive Huffman frame
        // headers.
        if (code == 0xc0 || code == 0xc1 || code == 0xc2) {
            cur.skip(1);  // precision
            height = big16(cur);
            width = big16(cur);
            const std::uint8_t components = cur.u8();
            if (width == 0 || height == 0 || width > std::uint32_t(max_side) || height > std::uint32_t(max_side)) {
                error = "header: size " + size_text(width, height) + " out of range (largest side " + std::to_string(max_side) + ")";
                return false;
            }
            // Each component's size is scaled by its sampling factor over the largest factor and
            // rounded up. For example, at 100x100 with Y sampled 2x2 and two chroma components at
            // 1x1, the chroma is 50x50: Y gives 13*13 = 169 blocks and each chroma 7*7 = 49, for
            // 267 in all.
            std::uint32_t hmax = 1, vmax = 1;
            std::uint8_t sampling[4] = {0x11, 0x11, 0x11, 0x11};
            for (std::uint8_t i = 0; i < components && i < 4; ++i) {
                component_ids[i] = cur.u8();
                sampling[i] = cur.u8();
                component_quant[i] = cur.u8();
                hmax = std::max<std::uint32_t>(hmax, sampling[i] >> 4);
                vmax = std::max<std::uint32_t>(vmax, sampling[i] & 15);
            }
            // A component count of 0 or above 4 is refused only after the loop, which reads at
            // most four entries.
            if (components == 0 || components > 4 || cur.failed()) {
                error = "header: " + std::to_string(components) + " components";
                return false;
            }
            for (std::uint8_t i = 0; i < components; ++i) {
                // A sampling factor of 0 counts as 1, so no component adds zero blocks.
                const std::uint64_t h = std::max(1, sampling[i] >> 4), v = std::max(1, sampling[i] & 15);
                const std::uint64_t w_i = (std::uint64_t(width) * h + hmax - 1) / hmax;
                const std::uint64_t h_i = (std::uint64_t(height) * v + vmax - 1) / vmax;
                blocks += ((w_i + 7) / 8) * ((h_i + 7) / 8);
            }
            frame = true;
            progressive = code == 0xc2;
            frame_components = components;
        } else if (code == 0xdb || code == 0xc4) {
            // Quantization or Huffman tables, each headed by its class and number.
            const std::size_t end = start + length;
            // Each quantization table needs at least its 1-byte head; each Huffman table needs its
            // head plus 16 count bytes.
            while (cur.position() + (code == 0xdb ? 1 : 17) <= end) {
                const std::uint8_t head = cur.u8();
                const std::uint8_t kind = head >> 4, number = head & 15;
                std::size_t size = 0;
                if (code == 0xdb) {
                    // A nonzero precision nibble means 16-bit entries, so 64 entries take 128
                    // bytes.
                    size = kind ? 128 : 64;
                } else {
                    for (int i = 0; i < 16; ++i) size += cur.u8();
                }
                // A table that would run past its segment is not marked as defined.
                if (cur.position() + size > end) break;  // the decoder refuses such a segment
                cur.skip(size);
                // Table numbers above 3 are skipped, since no scan can name them as defined.
                if (number > 3) continue;
                if (code == 0xdb) quant_defined[number] = true;
                else if (kind <= 1) huffman_defined[kind][number] = true;
            }
        } else if (code == 0xda) {
            if (!frame) {
                error = "header: a scan comes before the frame header";
                return false;
            }
            // The scan header holds its component count, then a component id and a table byte for
            // each component.
            const std::uint8_t count = cur.u8();
            std::uint8_t selectors[4][2] = {};
            for (std::uint8_t i = 0; i < count && i < 4; ++i) {
                selectors[i][0] = cur.u8();
                selectors[i][1] = cur.u8();
            }
            const std::uint8_t spectral_start = cur.u8();
            cur.skip(1);
            // The start of spectral selection is read, its end is skipped, and the high nibble of
            // the approximation byte is kept.
            const std::uint8_t approximation_high = cur.u8() >> 4;
            // Baseline scans decode with both tables; a progressive scan with the
            // DC table on its first DC pass and the AC table on its AC passes.
            const bool needs_dc = !progressive || (spectral_start == 0 && approximation_high == 0);
            const bool needs_ac = !progressive || spectral_start > 0;
            const auto huffman_missing = [&](const char* kind, int table, std::uint8_t number) {
                if (number <= 3 && huffman_defined[table][number]) return false;
                error = std::string("pixel data: a scan uses Huffman table ") + kind + std::to_string(number) +
                        ", which the file does not define before it";
                return true;
            };
            for (std::uint8_t i = 0; i < count && i < 4 && !cur.failed(); ++i) {
                const std::uint8_t* found = std::find(component_ids, component_ids + frame_components, selectors[i][0]);
                if (found == component_ids + frame_components) continue;  // the decoder refuses an unknown component
                const std::uint8_t quant = component_quant[found - component_ids];
                if (quant > 3 || !quant_defined[quant]) {
                    error = "pixel data: component " + std::to_string(selectors[i][0]) + " uses quantization table " + std::to_string(quant) +
                            ", which the file does not define before its scan";
                    return false;
                }
                // The high nibble selects the DC Huffman table and the low nibble the AC table.
                if ((needs_dc && huffman_missing("DC ", 0, selectors[i][1] >> 4)) || (needs_ac && huffman_missing("AC ", 1, selectors[i][1] & 15)))
                    return false;
            }
        } else if (code >= 0xc3 && code <= 0xcf && code != 0xc4 && code != 0xc8 && code != 0xcc) {
            // The remaining frame codes are refused; C4, C8 and CC are not frame headers and are
            // excluded here.
            error = "header: coding process " + std::to_string(code - 0xc0) + " is not supported";
            return false;
        }
        // Seeking to the declared end keeps the walk on the marker chain, however much of the
        // segment was actually parsed.
        cur.seek(start + length);
        if (code != 0xda) continue;
        // The coded data of a scan runs to the next marker; FF 00 is a data
        // byte and the restart markers belong to the scan.
        scan = true;
        const std::uint8_t* p = cur.data();
        std::size_t at = cur.position();
        const std::size_t end = cur.size();
        // Stuffed FF 00 counts as one coded byte and FF FF steps one byte so the second FF can
        // begin a marker; any other marker stops the count, and the outer loop reads it next.
        while (at < end) {
            if (p[at] != 0xff) { ++coded_bytes; ++at; continue; }
            // A lone FF as the last byte stops here, and the next pass fails because fewer than
            // two bytes remain.
            if (at + 1 >= end) break;
            const std::uint8_t next = p[at + 1];
            if (next == 0x00) { ++coded_bytes; at += 2; continue; }
            if (next >= 0xd0 && next <= 0xd7) { at += 2; continue; }
            if (next == 0xff) { ++at; continue; }
            break;
        }
        cur.seek(at);
    }
    if (!frame || !scan) {
        error = frame ? "pixel data: no scan" : "header: no frame header";
        return false;
    }
    // Each block costs at least one bit, so the blocks cannot outnumber the coded bits summed over
    // every scan. The 267 blocks above need at least 34 coded bytes.
    if (blocks > coded_bytes * 8) {
        error = "pixel data: " + std::to_string(coded_bytes) + " coded bytes cannot hold the " + size_text(width, height) + " image";
        return false;
    }
    return true;
}

R decode_with_stb(std::span<const std::uint8_t> bytes, const std::string& label, const char* format) {
    // stb_image takes its length as an int.
    if (bytes.size() > std::size_t(INT_MAX)) return R::fail(label + ": file too large");
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    int w = 0, h = 0, n = 0;
    // Asking for 4 channels makes stb return RGBA whatever the file holds; n receives the file's
    // own channel count.
    stbi_uc* pixels = stbi_load_from_memory(data, int(bytes.size()), &w, &h, &n, 4);
    if (!pixels) return R::fail(label + ": pixel data: " + std::string(stbi_failure_reason()));
    RgbaImage img;
    img.width = w;
    img.height = h;
    img.format = format;
    // If the copy throws, stb's buffer is freed before the exception goes on.
    try {
        img.pixels.assign(pixels, pixels + std::size_t(w) * std::size_t(h) * 4);
    } catch (...) {
        stbi_image_free(pixels);
        throw;
    }
    stbi_image_free(pixels);
    return R::ok(std::move(img));
}

} // namespace

R read_image(std::span<const std::uint8_t> bytes, const std::string& label, int max_side) {
    return without_abort(label, [&]() -> R {
        const auto starts = [&](std::initializer_list<std::uint8_t> magic) {
            return bytes.size() >= magic.size() && std::equal(magic.begin(), magic.end(), bytes.begin());
        };
        std::string error;
        // DDS is recognized by its magic and read by read_dds, which applies its own checks.
        if (starts({'D', 'D', 'S', ' '})) return read_dds(bytes, label, max_side);
        if (starts({'B', 'M'})) {
            if (!check_bmp(bytes, max_side, error)) return R::fail(label + ": " + error);
            return decode_with_stb(bytes, label, "BMP");
        }
        if (starts({0xff, 0xd8, 0xff})) {
            if (!check_jpeg(bytes, max_side, error)) return R::fail(label + ": " + error);
            return decode_with_stb(bytes, label, "JPEG");
        }
        return R::fail(label + ": not a BMP, JPEG or DDS image");
    });
}

R load_image(const std::string& path, int max_side) {
    auto bytes = read_file_bytes(path);
    if (!bytes) return R::fail(bytes.error());
    // The file's label, not the full path, prefixes every later error.
    return read_image(bytes.value(), file_label(path), max_side);
}

} // namespace blix::assets
