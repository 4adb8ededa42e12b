// The generator's picture writers and the preview's readers: round trips, and
// damaged files refused with a message instead of a crash.
#include <gtest/gtest.h>

#include <cmath>

#include "ImageFiles.h"

using namespace blixmedia;

namespace {

// Fills each channel with a different pattern: red rises from 0 to 1 across, green from 0 to 1
// down, blue repeats in steps of 0.1, and alpha is 1 or cycles through 0, 0.25 … 1. Both sides
// must exceed 1, since w - 1 and h - 1 are divisors.
Image sample(int w, int h, bool alpha) {
  Image img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      img.at(x, y) = {x / float(w - 1), y / float(h - 1), ((x * 7 + y * 3) % 11) / 10.0f, alpha ? ((x + y) % 5) / 4.0f : 1.0f};
  return img;
}

// Largest absolute difference over every channel of every pixel, walking a's size, so callers
// compare sizes first.
float worst(const Image& a, const Image& b) {
  float d = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const Color &p = a.at(x, y), &q = b.at(x, y);
      d = std::fmax(d, std::fmax(std::fmax(std::fabs(p.r - q.r), std::fabs(p.g - q.g)), std::fmax(std::fabs(p.b - q.b), std::fabs(p.a - q.a))));
    }
  return d;
}

TEST(PictureFiles, RoundTrips) {
  struct Case {
    const char* what;
    Bytes file;
    bool dds, alpha;
    float tolerance;
  };
  Image odd = sample(13, 7, false), rgba = sample(16, 8, true);
  // Uncompressed formats allow just over half an 8-bit step; DXT blocks approximate colours, hence
  // 0.35. The 13-wide image gives 39-byte rows, padded to 40 in a 24-bit BMP.
  const Case cases[] = {
      {"bmp24 with row padding", encodeBmp24(odd), false, false, 0.6f / 255},
      {"bmp32 with alpha", encodeBmp32(rgba), false, true, 0.6f / 255},
      {"dds bgra", encodeDds(rgba, DdsFormat::Bgra32), true, true, 0.6f / 255},
      {"dds dxt5", encodeDds(rgba, DdsFormat::Dxt5), true, true, 0.35f},
      {"dds dxt1", encodeDds(sample(16, 8, false), DdsFormat::Dxt1), true, false, 0.35f},
  };
  for (const Case& c : cases) {
    DecodeResult r = c.dds ? decodeDds(c.file) : decodeBmp(c.file);
    ASSERT_TRUE(r.image) << c.what << ": " << r.error;
    // The DXT1 case encoded a fresh opaque 16 x 8 sample, so an identical one is rebuilt here for
    // comparison.
    const Image& src = std::string(c.what).find("bmp24") != std::string::npos ? odd : (c.alpha ? rgba : sample(16, 8, false));
    ASSERT_EQ(r.image->width(), src.width()) << c.what;
    ASSERT_EQ(r.image->height(), src.height()) << c.what;
    EXPECT_LE(worst(*r.image, src), c.tolerance) << c.what;
  }
}

TEST(PictureFiles, DamagedFilesAreRefusedNotRead) {
  const Bytes files[] = {encodeBmp24(sample(9, 5, false)), encodeBmp32(sample(8, 8, true)),
                         encodeDds(sample(8, 8, true), DdsFormat::Bgra32), encodeDds(sample(8, 8, true), DdsFormat::Dxt5),
                         encodeDds(sample(8, 8, false), DdsFormat::Dxt1)};
  for (size_t i = 0; i < std::size(files); ++i) {
    const Bytes& good = files[i];
    // The array holds two BMP files first, then three DDS files.
    bool dds = i >= 2;
    auto decode = [&](const Bytes& b) { return dds ? decodeDds(b) : decodeBmp(b); };
    // Every truncation is refused with a message.
    for (size_t len = 0; len < good.size(); ++len) {
      // Every proper prefix, from empty to one byte short, must be refused.
      DecodeResult r = decode(Bytes(good.begin(), good.begin() + static_cast<long>(len)));
      EXPECT_FALSE(r.image) << "file " << i << " cut to " << len;
      EXPECT_FALSE(r.error.empty());
    }
    // Any single damaged header byte either reads within bounds or is refused.
    for (size_t at = 0; at < std::min<size_t>(good.size(), 140); ++at)
      for (uint8_t v : {0x00, 0x7F, 0x80, 0xFF}) {
        // Each of the first 140 bytes takes four extreme values in turn; a decoder may accept the
        // result, but any refusal must carry a message.
        Bytes bad = good;
        bad[at] = v;
        DecodeResult r = decode(bad);
        if (!r.image) {
          EXPECT_FALSE(r.error.empty());
        }
      }
  }
}

}  // namespace
