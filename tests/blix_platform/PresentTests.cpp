// The CPU scaling of a finished picture into the window, and the sheet the
// text lines share.
#include "PictureScaler.h"
#include "ShelfPacker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace blix {
namespace {

// A picture whose every pixel is a different colour, rows bottom-up.
std::vector<std::uint32_t> numbered(int w, int h)
{
    std::vector<std::uint32_t> p(static_cast<std::size_t>(w * h));
    for (int i = 0; i < w * h; ++i)
        p[static_cast<std::size_t>(i)] = 0xFF000000u | static_cast<std::uint32_t>(i * 2654435761u >> 8);
    return p;
}

TEST(PictureScaler, FillsTheBoxFromThePictureAndTheRestWithBars)
{
    struct Case {
        int src_w, src_h, dst_w, dst_h, box_x, box_y, box_w, box_h;
    } cases[] = {
        {8, 6, 8, 6, 0, 0, 8, 6},        // the same size: a plain copy
        {8, 6, 16, 12, 0, 0, 16, 12},    // twice: blocks of 2 x 2
        {8, 6, 20, 16, 0, 1, 20, 15},    // 2.5 times with bars above and below
        {640, 480, 1280, 1024, 0, 32, 1280, 960}, // full screen at 1280 x 1024
        {8, 6, 5, 4, 0, 0, 5, 4},        // a window smaller than the picture
        {8, 6, 10, 6, 1, 0, 8, 6},       // bars left and right
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dst_w << "x" << c.dst_h);
        const std::vector<std::uint32_t> src = numbered(c.src_w, c.src_h);
        const int pitch_pixels = c.dst_w + 3; // rows with padding, as a window surface may have
        std::vector<std::uint32_t> dst(static_cast<std::size_t>(pitch_pixels * c.dst_h), 0x12345678u);
        PictureScaler scaler;
        const auto& written = scaler.scale(src.data(), c.src_w, c.src_h, dst.data(), c.dst_w, c.dst_h,
                                           pitch_pixels * 4, c.box_x, c.box_y, c.box_w, c.box_h, false);
        ASSERT_EQ(written.size(), 1u) << "the first frame goes whole";
        EXPECT_EQ(written[0].width, c.dst_w);
        EXPECT_EQ(written[0].height, c.dst_h);
        const auto at = [&](int x, int y) { return dst[static_cast<std::size_t>(y * pitch_pixels + x)]; };
        // The picture's top row is its last row in memory.
        const auto pic = [&](int x, int y) { return src[static_cast<std::size_t>((c.src_h - 1 - y) * c.src_w + x)]; };
        int bad = 0;
        for (int y = 0; y < c.dst_h; ++y)
            for (int x = 0; x < c.dst_w; ++x) {
                const bool inside = x >= c.box_x && x < c.box_x + c.box_w && y >= c.box_y && y < c.box_y + c.box_h;
                if (!inside) {
                    bad += at(x, y) != 0;
                    continue;
                }
                // Between the picture pixels around the spot it shows.
                const float sx = (x - c.box_x + 0.5f) * c.src_w / c.box_w - 0.5f;
                const float sy = (y - c.box_y + 0.5f) * c.src_h / c.box_h - 0.5f;
                const int x0 = std::clamp(int(std::floor(sx)), 0, c.src_w - 1), x1 = std::min(x0 + 1, c.src_w - 1);
                const int y0 = std::clamp(int(std::floor(sy)), 0, c.src_h - 1), y1 = std::min(y0 + 1, c.src_h - 1);
                // Each channel within the range of the (up to) four picture
                // pixels around that spot: their own colour or a mix of them.
                bool ok = true;
                for (int shift = 0; shift < 32; shift += 8) {
                    unsigned lo = 255, hi = 0;
                    for (int yy : {y0, y1})
                        for (int xx : {x0, x1}) {
                            lo = std::min(lo, pic(xx, yy) >> shift & 0xFFu);
                            hi = std::max(hi, pic(xx, yy) >> shift & 0xFFu);
                        }
                    const unsigned v = at(x, y) >> shift & 0xFFu;
                    ok = ok && v >= lo && v <= hi;
                }
                bad += !ok;
            }
        EXPECT_EQ(bad, 0);
        // The padding after each row is never written.
        for (int y = 0; y < c.dst_h; ++y)
            EXPECT_EQ(dst[static_cast<std::size_t>(y * pitch_pixels + c.dst_w)], 0x12345678u);
        // Whole-number scales and the same size copy exactly: nothing is mixed.
        if (c.box_w % c.src_w == 0 && c.box_h % c.src_h == 0) {
            const int k = c.box_w / c.src_w;
            for (int y = 0; y < c.box_h; ++y)
                for (int x = 0; x < c.box_w; ++x)
                    ASSERT_EQ(at(c.box_x + x, c.box_y + y), pic(x / k, y / k)) << x << "," << y;
        }
    }
}

TEST(PictureScaler, EnlargingMixesOnlyWherePicturePixelsMeet)
{
    // 640 -> 1366 (2.13 times): most window pixels are one picture pixel's
    // own colour; at most one in each run of them is mixed.
    const std::vector<PictureScaler::Tap> taps = PictureScaler::taps(640, 1366);
    int mixed = 0, previous = -1;
    for (std::size_t x = 0; x < taps.size(); ++x) {
        const PictureScaler::Tap t = taps[x];
        ASSERT_GE(t.index, previous) << x;
        ASSERT_LE(t.index, 639);
        ASSERT_GE(t.weight, 0);
        ASSERT_LE(t.weight, 256);
        mixed += t.weight != 0 && t.weight != 256;
        previous = t.index;
    }
    EXPECT_LE(mixed, 640);
    EXPECT_GE(mixed, 500);
    EXPECT_EQ(taps.front().index, 0);
    EXPECT_EQ(taps.back().index, 639);
    EXPECT_TRUE(PictureScaler::taps(0, 10).size() == 10 && PictureScaler::taps(10, 0).empty());
}

TEST(PictureScaler, NothingToDrawFromGivesBarsOnly)
{
    std::vector<std::uint32_t> dst(4 * 3, 0xFFFFFFFFu);
    PictureScaler scaler;
    scaler.scale(nullptr, 8, 6, dst.data(), 4, 3, 16, 0, 0, 4, 3, false);
    for (std::uint32_t p : dst)
        EXPECT_EQ(p, 0u);
    // A box reaching out of the window is cut to it.
    const std::vector<std::uint32_t> src = numbered(2, 2);
    scaler.scale(src.data(), 2, 2, dst.data(), 4, 3, 16, 2, 1, 10, 10, false);
    EXPECT_EQ(dst[0], 0u);
    EXPECT_NE(dst[3 * 4 - 1], 0u);
}

// Frame after frame, only the window pixels showing changed picture pixels
// are written, and the window ends as the whole picture scaled anew would be.
TEST(PictureScaler, LaterFramesWriteOnlyWhatChanged)
{
    for (const auto& size : {std::pair{640, 480}, std::pair{1280, 1024}}) {
        const auto [w, h] = size;
        SCOPED_TRACE(w);
        const int box_h = w * 3 / 4, box_y = (h - box_h) / 2;
        std::vector<std::uint32_t> picture = numbered(640, 480), window(std::size_t(w) * std::size_t(h)), fresh = window;
        PictureScaler kept, anew;
        kept.scale(picture.data(), 640, 480, window.data(), w, h, w * 4, 0, box_y, w, box_h, false);
        struct Change {
            int x, y, width, height; // picture pixels, rows counted from the top
        } changes[] = {{0, 0, 0, 0}, {10, 20, 1, 1}, {300, 200, 40, 30}, {639, 479, 1, 1}, {0, 0, 640, 480}, {5, 100, 600, 2}};
        for (const Change& c : changes) {
            for (int y = c.y; y < c.y + c.height; ++y)
                for (int x = c.x; x < c.x + c.width; ++x)
                    picture[std::size_t((479 - y) * 640 + x)] ^= 0x00FFFFFFu;
            const auto& written = kept.scale(picture.data(), 640, 480, window.data(), w, h, w * 4, 0, box_y, w, box_h, false);
            anew.scale(picture.data(), 640, 480, fresh.data(), w, h, w * 4, 0, box_y, w, box_h, true);
            EXPECT_TRUE(window == fresh) << c.x << "," << c.y;
            long area = 0;
            for (const auto& r : written) {
                EXPECT_GE(r.x, 0);
                EXPECT_GE(r.y, box_y);
                EXPECT_LE(r.x + r.width, w);
                EXPECT_LE(r.y + r.height, box_y + box_h);
                area += long(r.width) * r.height;
            }
            // Around the change, at most a band of rows and a pixel of mixing either side.
            const double scale = double(w) / 640;
            const double most = (c.width + 2) * scale * (std::max(c.height, 8) + 16) * scale;
            EXPECT_LE(area, long(most)) << c.x << "," << c.y;
            if (c.width == 0) {
                EXPECT_TRUE(written.empty());
            }
        }
    }
}

TEST(ShelfPacker, PlacesWithoutOverlapUntilFullThenStartsAgain)
{
    ShelfPacker packer(64, 32);
    std::vector<ShelfPacker::Slot> placed;
    const int sizes[][2] = {{30, 10}, {30, 10}, {30, 10}, {20, 12}, {64, 10}, {5, 1}, {70, 1}, {1, 40}, {0, 3}};
    for (const auto& s : sizes) {
        const auto slot = packer.place(s[0], s[1]);
        if (!slot)
            continue;
        EXPECT_GE(slot->x, 0);
        EXPECT_GE(slot->y, 0);
        EXPECT_LE(slot->x + slot->width, 64);
        EXPECT_LE(slot->y + slot->height, 32);
        for (const auto& other : placed) {
            const bool apart = slot->x + slot->width <= other.x || other.x + other.width <= slot->x ||
                               slot->y + slot->height <= other.y || other.y + other.height <= slot->y;
            EXPECT_TRUE(apart);
        }
        placed.push_back(*slot);
    }
    // Three lines of 10 on two shelves and one of 12; then no room for a
    // new shelf, and too wide, too tall and empty sizes are refused.
    EXPECT_EQ(placed.size(), 4u);
    EXPECT_FALSE(packer.place(64, 10));
    EXPECT_TRUE(packer.place(4, 10)); // the end of the first shelf
    packer.reset();
    EXPECT_TRUE(packer.place(64, 32));
}

} // namespace
} // namespace blix
