/*
 * Turns Image pixels into complete BMP, DDS and PNG files in memory and reads BMP and DDS files
 * back into Images. Every writer quantizes channels with to8 and appends little-endian fields
 * through put16 and put32. The BMP writers share bmpHeader for the 14-byte file header plus the
 * 40-byte info part, and encodeBmp32 extends that part to 108 bytes. Readers walk the header with
 * Cursor, check its failed flag once after a run of reads, and check size, depth and remaining
 * length before indexing pixel bytes directly. PNG goes through libpng with an in-memory write
 * callback, and DXT blocks go through stb_dxt.
 */
#include "ImageFiles.h"

#include <png.h>
#include <stb_dxt.h>

#include <cmath>
#include <cstring>

namespace blixmedia {
namespace {

// Clamps to 0..1 and rounds to nearest, so 0.5 becomes lround(127.5) = 128 and 1.2 becomes 255.
uint8_t to8(float v) { return static_cast<uint8_t>(std::lround(clamp01(v) * 255.0f)); }

// Appends the low byte first; put32 builds on it, so 0x11223344 is written as 44 33 22 11.
void put16(Bytes& b, uint32_t v) {
  b.push_back(v & 0xFF);
  b.push_back((v >> 8) & 0xFF);
}
void put32(Bytes& b, uint32_t v) {
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}

// Bounds-checked little-endian reader: reading past the end yields zeros and sets failed.
struct Cursor {
  const Bytes& data;
  // Each read advances pos, and u16 and u32 put the earlier bytes in the lower bits. Once pos
  // reaches the end, every later read also returns 0, so callers check failed once after a whole
  // run of reads.
  size_t pos = 0;
  bool failed = false;
  uint32_t u8() {
    if (pos >= data.size()) {
      failed = true;
      return 0;
    }
    return data[pos++];
  }
  uint32_t u16() {
    uint32_t a = u8();
    return a | (u8() << 8);
  }
  uint32_t u32() {
    uint32_t a = u16();
    return a | (u16() << 16);
  }
};

// Writes the 14-byte file header and the first 40 bytes of the info header. The caller appends the
// extra info bytes that infoSize counts (encodeBmp32 adds 68) and then the pixels, so the size and
// offset fields already account for them.
Bytes bmpHeader(int w, int h, int bpp, uint32_t infoSize, uint32_t dataSize) {
  Bytes b;
  b.push_back('B');
  b.push_back('M');
  put32(b, 14 + infoSize + dataSize);
  put32(b, 0);
  put32(b, 14 + infoSize);
  put32(b, infoSize);
  put32(b, static_cast<uint32_t>(w));
  put32(b, static_cast<uint32_t>(h));  // positive: rows bottom-up
  put16(b, 1);
  put16(b, bpp);
  put32(b, infoSize == 40 ? 0 : 3);  // BI_RGB or BI_BITFIELDS
  put32(b, dataSize);
  put32(b, 2835);  // 72 dpi
  put32(b, 2835);
  put32(b, 0);
  put32(b, 0);
  return b;
}

}  // namespace

Bytes encodeBmp24(const Image& img) {
  int w = img.width(), h = img.height();
  // Rows are padded to a multiple of 4 bytes: width 5 needs 15 bytes, (15 + 3) & ~3 = 16, so one
  // zero byte follows each row.
  uint32_t stride = (static_cast<uint32_t>(w) * 3 + 3) & ~3u;
  Bytes b = bmpHeader(w, h, 24, 40, stride * h);
  // Rows go out from the bottom of the picture up, matching the positive height, and each pixel is
  // stored B, G, R.
  for (int y = h - 1; y >= 0; --y) {
    size_t start = b.size();
    for (int x = 0; x < w; ++x) {
      const Color& c = img.at(x, y);
      b.push_back(to8(c.b));
      b.push_back(to8(c.g));
      b.push_back(to8(c.r));
    }
    while (b.size() - start < stride) b.push_back(0);
  }
  return b;
}

Bytes encodeBmp32(const Image& img) {
  int w = img.width(), h = img.height();
  // Four bytes per pixel keep every row a multiple of 4, so no padding is needed. The 68 bytes
  // after bmpHeader are the four masks, the colour-space tag and 12 zero words, which together
  // make up infoSize 108.
  Bytes b = bmpHeader(w, h, 32, 108, static_cast<uint32_t>(w) * h * 4);
  put32(b, 0x00FF0000);  // red mask
  put32(b, 0x0000FF00);
  put32(b, 0x000000FF);
  put32(b, 0xFF000000);  // alpha mask
  put32(b, 0x73524742);  // 'sRGB'
  for (int i = 0; i < 12; ++i) put32(b, 0);  // end points and gamma, unused for sRGB
  for (int y = h - 1; y >= 0; --y)
    for (int x = 0; x < w; ++x) {
      const Color& c = img.at(x, y);
      b.push_back(to8(c.b));
      b.push_back(to8(c.g));
      b.push_back(to8(c.r));
      b.push_back(to8(c.a));
    }
  return b;
}

// Writes the 4-byte signature, a 124-byte header and the pixel data without mip levels. Compressed
// formats encode 4x4 blocks with stb_dxt, and Bgra32 stores rows top-down as B, G, R, A.
Bytes encodeDds(const Image& img, DdsFormat format) {
  int w = img.width(), h = img.height();
  bool compressed = format != DdsFormat::Bgra32;
  uint32_t blockBytes = format == DdsFormat::Dxt1 ? 8 : 16;
  // For DXT this field holds the total data size: 64x32 in Dxt1 is 16 * 8 blocks of 8 bytes, which
  // is 1024. For Bgra32 it holds the row pitch w * 4.
  uint32_t pitchOrSize = compressed ? static_cast<uint32_t>(w / 4) * (h / 4) * blockBytes : static_cast<uint32_t>(w) * 4;
  Bytes b = {'D', 'D', 'S', ' '};
  put32(b, 124);
  // The shared bits are followed by one bit for a total-size field or one for a pitch field,
  // matching what pitchOrSize holds.
  put32(b, 0x1 | 0x2 | 0x4 | 0x1000 | (compressed ? 0x80000 : 0x8));
  put32(b, static_cast<uint32_t>(h));
  put32(b, static_cast<uint32_t>(w));
  put32(b, pitchOrSize);
  put32(b, 0);  // depth
  put32(b, 0);  // mip maps
  // Eleven reserved words bring the header to the pixel-format record at file offset 76.
  for (int i = 0; i < 11; ++i) put32(b, 0);
  put32(b, 32);  // pixel format size
  if (compressed) {
    put32(b, 0x4);  // DDPF_FOURCC
    // The code written here is compared by decodeDds as one little-endian word.
    b.insert(b.end(), {'D', 'X', 'T', static_cast<uint8_t>(format == DdsFormat::Dxt1 ? '1' : '5')});
    for (int i = 0; i < 5; ++i) put32(b, 0);
  } else {
    put32(b, 0x40 | 0x1);  // DDPF_RGB | DDPF_ALPHAPIXELS
    put32(b, 0);
    put32(b, 32);
    put32(b, 0x00FF0000);
    put32(b, 0x0000FF00);
    put32(b, 0x000000FF);
    put32(b, 0xFF000000);
  }
  put32(b, 0x1000);  // DDSCAPS_TEXTURE
  // The caps words close the header at 128 bytes, which is where decodeDds expects the data to
  // start.
  for (int i = 0; i < 4; ++i) put32(b, 0);
  if (!compressed) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const Color& c = img.at(x, y);
        b.insert(b.end(), {to8(c.b), to8(c.g), to8(c.r), to8(c.a)});
      }
    return b;
  }
  for (int by = 0; by < h; by += 4)
    for (int bx = 0; bx < w; bx += 4) {
      // stb_compress_dxt_block takes the 16 pixels as R, G, B, A bytes in row order, 64 bytes in
      // all.
      uint8_t block[64];
      for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) {
          const Color& c = img.at(bx + i, by + j);
          uint8_t* p = block + (j * 4 + i) * 4;
          p[0] = to8(c.r);
          p[1] = to8(c.g);
          p[2] = to8(c.b);
          p[3] = to8(c.a);
        }
      uint8_t out[16];
      // The alpha flag selects DXT5's 16-byte block; only blockBytes of out are appended, which is
      // 8 for Dxt1.
      stb_compress_dxt_block(out, block, format == DdsFormat::Dxt5 ? 1 : 0, STB_DXT_HIGHQUAL);
      b.insert(b.end(), out, out + blockBytes);
    }
  return b;
}

namespace {

// Writes an 8-bit PNG with 3 (RGB) or 4 (RGBA) channels, one row at a time from the top. A libpng
// error jumps back to the setjmp below, which frees both structures and returns empty Bytes.
Bytes encodePngChannels(const Image& img, int channels) {
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  // The write callback appends each chunk libpng produces to out through the io pointer, and the
  // flush callback is passed as null.
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, png_size_t len) {
        auto* o = static_cast<Bytes*>(png_get_io_ptr(p));
        o->insert(o->end(), data, data + len);
      },
      nullptr);
  png_set_IHDR(png, info, img.width(), img.height(), 8, channels == 4 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // One row buffer of width * channels bytes is reused for every row.
  std::vector<uint8_t> row(static_cast<size_t>(img.width()) * channels);
  for (int y = 0; y < img.height(); ++y) {
    for (int x = 0; x < img.width(); ++x) {
      const Color& c = img.at(x, y);
      uint8_t* px = &row[static_cast<size_t>(x) * channels];
      px[0] = to8(c.r);
      px[1] = to8(c.g);
      px[2] = to8(c.b);
      if (channels == 4) px[3] = to8(c.a);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

}  // namespace

Bytes encodePng(const Image& img) { return encodePngChannels(img, 3); }
Bytes encodePngRgba(const Image& img) { return encodePngChannels(img, 4); }

// Accepts uncompressed 24- or 32-bit BMPs, stored bottom-up or top-down, up to 8192 pixels per
// side.
DecodeResult decodeBmp(const Bytes& file) {
  Cursor c{file};
  if (c.u8() != 'B' || c.u8() != 'M') return {std::nullopt, "not a BMP file (signature)"};
  // Skips the file size and reserved fields; only the pixel offset is used.
  c.u32();
  c.u32();
  uint32_t offset = c.u32();
  uint32_t infoSize = c.u32();
  int32_t w = static_cast<int32_t>(c.u32()), h = static_cast<int32_t>(c.u32());
  // Skips the plane count.
  c.u16();
  uint32_t bpp = c.u16(), compression = c.u32();
  if (c.failed) return {std::nullopt, "BMP header is cut short"};
  if (infoSize < 40) return {std::nullopt, "BMP info header too small"};
  // A negative height marks top-down rows, and its magnitude is the real height.
  bool bottomUp = h > 0;
  if (!bottomUp) h = -h;
  if (w <= 0 || h <= 0 || w > 8192 || h > 8192) return {std::nullopt, "BMP size out of range"};
  if (bpp != 24 && bpp != 32) return {std::nullopt, "BMP depth is not 24 or 32 bits"};
  if (compression != 0 && compression != 3) return {std::nullopt, "BMP compression not supported"};
  // The row stride is rounded up to 4 bytes and computed in 64 bits together with the stride * h
  // product below.
  uint64_t stride = (static_cast<uint64_t>(w) * (bpp / 8) + 3) & ~3ull;
  // Testing offset first keeps file.size() - offset from wrapping below zero. Together, the two
  // tests ensure every row the loop reads lies inside file.
  if (offset > file.size() || stride * h > file.size() - offset) return {std::nullopt, "BMP pixel data is cut short"};
  // Alpha is read only from 32-bit bitfield files whose info header has at least 56 bytes. Other
  // files get opaque pixels, and the fourth byte of their 32-bit pixels is ignored.
  bool alpha = bpp == 32 && compression == 3 && infoSize >= 56;
  Image img(w, h);
  for (int y = 0; y < h; ++y) {
    // Picture row y comes from file row h - 1 - y when bottom-up; with h = 3, y = 0 reads the last
    // stored row.
    size_t row = offset + stride * (bottomUp ? h - 1 - y : y);
    for (int x = 0; x < w; ++x) {
      const uint8_t* p = &file[row + static_cast<size_t>(x) * (bpp / 8)];
      img.at(x, y) = {p[2] / 255.0f, p[1] / 255.0f, p[0] / 255.0f, alpha ? p[3] / 255.0f : 1.0f};
    }
  }
  return {std::move(img), ""};
}

namespace {

// Expands a 5:6:5 colour to 0..1 channels: 0xF800 gives red 31/31 = 1, green 0 and blue 0.
Color from565(uint32_t v) {
  return {((v >> 11) & 31) / 31.0f, ((v >> 5) & 63) / 63.0f, (v & 31) / 31.0f, 1.0f};
}

// Builds a four-entry palette from the two endpoints and picks each of the 16 pixels with a 2-bit
// index, row by row, lowest bits first.
void decodeColorBlock(const uint8_t* p, bool dxt1, Color out[16]) {
  uint32_t c0 = p[0] | (p[1] << 8), c1 = p[2] | (p[3] << 8);
  Color pal[4] = {from565(c0), from565(c1), {}, {}};
  // DXT5 colour blocks always use four-colour mode. DXT1 uses it only when c0 > c1; otherwise
  // entry 2 is the midpoint and entry 3 is transparent black.
  if (c0 > c1 || !dxt1) {
    pal[2] = mix(pal[0], pal[1], 1.0f / 3);
    pal[3] = mix(pal[0], pal[1], 2.0f / 3);
  } else {
    pal[2] = mix(pal[0], pal[1], 0.5f);
    pal[3] = {0, 0, 0, 0};
  }
  uint32_t bits = p[4] | (p[5] << 8) | (p[6] << 16) | (static_cast<uint32_t>(p[7]) << 24);
  for (int i = 0; i < 16; ++i) out[i] = pal[(bits >> (2 * i)) & 3];
}

}  // namespace

// Reads the layout encodeDds writes: DXT1, DXT5 or 32-bit uncompressed, with data at offset 128
// and only the top level decoded.
DecodeResult decodeDds(const Bytes& file) {
  // Requiring the full 128-byte header up front ensures file.size() - data below can't wrap.
  if (file.size() < 128) return {std::nullopt, "DDS header is cut short"};
  Cursor c{file};
  // Compared with the four signature bytes encodeDds writes, read as one little-endian word.
  if (c.u32() != 0x20534444) return {std::nullopt, "not a DDS file (signature)"};
  if (c.u32() != 124) return {std::nullopt, "DDS header size is not 124"};
  // Skips the flags word.
  c.u32();
  int h = static_cast<int>(c.u32()), w = static_cast<int>(c.u32());
  // Jumps to the pixel-format flags at offset 80, just after the pixel-format size; the
  // four-character code and the bit count follow.
  c.pos = 4 + 72 + 4;
  uint32_t pfFlags = c.u32(), fourCC = c.u32(), bits = c.u32();
  if (c.failed) return {std::nullopt, "DDS header is cut short"};
  if (w <= 0 || h <= 0 || w > 8192 || h > 8192) return {std::nullopt, "DDS size out of range"};
  size_t data = 128;
  Image img(w, h);
  if (pfFlags & 0x4) {
    // These words are the codes encodeDds writes for Dxt1 and Dxt5, read little-endian.
    bool dxt1 = fourCC == 0x31545844, dxt5 = fourCC == 0x35545844;
    if (!dxt1 && !dxt5) return {std::nullopt, "DDS compression other than DXT1/DXT5"};
    size_t blockBytes = dxt1 ? 8 : 16;
    // Block counts round up so partial edge blocks are included; width 6 needs 2 blocks across.
    size_t bw = (w + 3) / 4, bh = (h + 3) / 4;
    if (bw * bh * blockBytes > file.size() - data) return {std::nullopt, "DDS pixel data is cut short"};
    for (size_t by = 0; by < bh; ++by)
      for (size_t bx = 0; bx < bw; ++bx) {
        // In DXT5 the 8 alpha bytes come first, and the colour block follows at p + 8.
        const uint8_t* p = &file[data + (by * bw + bx) * blockBytes];
        Color px[16];
        decodeColorBlock(dxt5 ? p + 8 : p, dxt1, px);
        if (dxt5) {
          uint32_t a0 = p[0], a1 = p[1];
          // Two endpoint alphas are followed by six interpolated values. With a0 > a1 the steps
          // are sevenths, so al[2] = (6 * a0 + a1) / 7; otherwise they are fifths, with fixed 0
          // and 1 at indices 6 and 7.
          float al[8] = {a0 / 255.0f, a1 / 255.0f};
          for (int i = 2; i < 8; ++i) {
            if (a0 > a1) al[i] = ((8 - i) * a0 + (i - 1) * a1) / (7 * 255.0f);
            else al[i] = i < 6 ? ((6 - i) * a0 + (i - 1) * a1) / (5 * 255.0f) : (i == 6 ? 0.0f : 1.0f);
          }
          uint64_t abits = 0;
          // Six bytes hold sixteen 3-bit indices, gathered into one 48-bit value and read lowest
          // bits first.
          for (int i = 0; i < 6; ++i) abits |= static_cast<uint64_t>(p[2 + i]) << (8 * i);
          for (int i = 0; i < 16; ++i) px[i].a = al[(abits >> (3 * i)) & 7];
        }
        for (int i = 0; i < 16; ++i) {
          int x = static_cast<int>(bx * 4) + i % 4, y = static_cast<int>(by * 4) + i / 4;
          // Pixels of edge blocks that fall beyond the picture are dropped, such as columns 6 and
          // 7 when the width is 6.
          if (x < w && y < h) img.at(x, y) = px[i];
        }
      }
    return {std::move(img), ""};
  }
  // Uncompressed data is taken as 4 bytes per pixel in B, G, R, A order, with rows top-down and no
  // padding.
  if (bits != 32) return {std::nullopt, "DDS uncompressed depth is not 32 bits"};
  if (static_cast<size_t>(w) * h * 4 > file.size() - data) return {std::nullopt, "DDS pixel data is cut short"};
  // Alpha comes from the fourth byte only when the alpha-pixels flag is set; otherwise every pixel
  // is opaque.
  bool alpha = pfFlags & 0x1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint8_t* p = &file[data + (static_cast<size_t>(y) * w + x) * 4];
      img.at(x, y) = {p[2] / 255.0f, p[1] / 255.0f, p[0] / 255.0f, alpha ? p[3] / 255.0f : 1.0f};
    }
  return {std::move(img), ""};
}

}  // namespace blixmedia
