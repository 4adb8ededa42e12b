/*
 * Scales a 32-bit picture whose rows are stored bottom row first into a box of a destination
 * buffer, painting everything outside the box with a bar colour. scale() rebuilds per-axis taps
 * (left source pixel plus a 256ths weight for the right one) and reach tables whenever the picture
 * or box size changes, then either repaints everything or compares the picture with its saved copy
 * in previous_ and redraws only the changed bands through draw(). draw() turns a picture-pixel
 * rectangle into window rows and columns, scaling source rows on demand through a two-row cache.
 * The rectangles actually written are returned in destination coordinates and stay valid until the
 * next call.
 */
#include "PictureScaler.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace blix {

namespace {

// a * (256 - w) + b * w over 256, each 8-bit channel alone (two at a time).
inline std::uint32_t mix(std::uint32_t a, std::uint32_t b, std::uint32_t w)
{
    // The weights add up to 256. Channels 0 and 2 and channels 1 and 3 are each worked in two
    // 16-bit lanes, where a product is at most 255 * 256 and cannot spill into the next lane. The
    // odd pair keeps its result shifted up by 8, so masking with 0xFF00FF00 puts it back in place.
    // w = 128 with channels 0 and 255 gives 127.
    const std::uint32_t v = 256 - w;
    const std::uint32_t even = (((a & 0x00FF00FFu) * v + (b & 0x00FF00FFu) * w) >> 8) & 0x00FF00FFu;
    const std::uint32_t odd = (((a >> 8) & 0x00FF00FFu) * v + ((b >> 8) & 0x00FF00FFu) * w) & 0xFF00FF00u;
    return even | odd;
}

// Two rows mixed, `w` of `b` in 256ths: four pixels (sixteen channels) at a
// time in 16-bit lanes, which the compiler turns into vector instructions.
void mix_rows(const std::uint32_t* a, const std::uint32_t* b, std::uint32_t* out, int n, std::uint32_t w)
{
    using Bytes = std::uint8_t __attribute__((vector_size(16)));
    using Words = std::uint16_t __attribute__((vector_size(32)));
    // Each byte is widened to a 16-bit lane, giving the same per-channel formula as mix(), so the
    // vector loop and the scalar tail agree exactly. memcpy moves the data in and out without any
    // alignment or aliasing assumption.
    const auto wb = static_cast<std::uint16_t>(w), wa = static_cast<std::uint16_t>(256 - w);
    int x = 0;
    for (; x + 4 <= n; x += 4) {
        Bytes va, vb;
        std::memcpy(&va, a + x, sizeof va);
        std::memcpy(&vb, b + x, sizeof vb);
        // At most 255 * 256 per lane: no overflow.
        const Words mixed = (__builtin_convertvector(va, Words) * wa + __builtin_convertvector(vb, Words) * wb) >> 8;
        const Bytes vo = __builtin_convertvector(mixed, Bytes);
        std::memcpy(out + x, &vo, sizeof vo);
    }
    // The one to three pixels left over when n is not a multiple of four.
    for (; x < n; ++x)
        out[x] = mix(a[x], b[x], w);
}

} // namespace

std::vector<PictureScaler::Tap> PictureScaler::taps(int in, int out)
{
    std::vector<Tap> result(static_cast<std::size_t>(std::max(out, 0)));
    if (in <= 0 || out <= 0)
        return result;
    // Both sizes are positive here, so the scale is finite and non-zero.
    const double scale = static_cast<double>(out) / in;
    // How many window pixels one picture pixel's edge is smoothed over: one
    // when enlarging, a picture pixel when shrinking (plain bilinear then).
    const double sharpness = std::max(scale, 1.0);
    for (int x = 0; x < out; ++x) {
        // Centre of window pixel x in picture coordinates; first is the picture pixel to its left
        // and f the distance past it.
        const double c = (x + 0.5) / scale - 0.5;
        const double first = std::floor(c);
        const double f = c - first;
        // Enlarging squeezes the change from one picture pixel to the next into one window pixel.
        // For in = 2 and out = 6 (scale 3) the taps are {0,0}, {0,0}, {0,0}, {0,256}, {1,0},
        // {1,0}: each pixel repeated three times with a hard edge.
        const double w = std::clamp((f - 0.5) * sharpness + 0.5, 0.0, 1.0);
        int index = static_cast<int>(first);
        int weight = static_cast<int>(std::lround(w * 256));
        // Before the first centre or past the last one the edge pixel is used alone; a weight of 0
        // also means index + 1 is never read beyond in - 1.
        if (index < 0) {
            index = 0;
            weight = 0;
        }
        if (index >= in - 1) {
            index = in - 1;
            weight = 0;
        }
        result[static_cast<std::size_t>(x)] = {index, weight};
    }
    return result;
}

void PictureScaler::scale_row(const std::uint32_t* src, std::uint32_t* out, int from, int to) const
{
    for (int x = from; x < to; ++x) {
        const Tap t = columns_[static_cast<std::size_t>(x)];
        // Weights 0 and 256 copy a pixel without blending; the output starts at out[0] for window
        // column `from`.
        out[x - from] = t.weight == 0 ? src[t.index]
                        : t.weight == 256 ? src[t.index + 1]
                                          : mix(src[t.index], src[t.index + 1], static_cast<std::uint32_t>(t.weight));
    }
}

namespace {

// For each of `in` picture pixels, the first and last of the window pixels
// whose taps read it.
void reach(const std::vector<PictureScaler::Tap>& taps, int in, std::vector<int>& first, std::vector<int>& last)
{
    // first starts past the last window pixel and last at -1, which marks a picture pixel nobody
    // reads yet.
    first.assign(static_cast<std::size_t>(in), static_cast<int>(taps.size()));
    last.assign(static_cast<std::size_t>(in), -1);
    for (std::size_t x = 0; x < taps.size(); ++x)
        for (int p : {taps[x].index, std::min(taps[x].index + 1, in - 1)}) {
            const auto i = static_cast<std::size_t>(p);
            first[i] = std::min(first[i], static_cast<int>(x));
            last[i] = std::max(last[i], static_cast<int>(x));
        }
    // A picture pixel no window pixel reads (shrinking) takes its neighbours' reach.
    for (int p = 1; p < in; ++p)
        if (last[static_cast<std::size_t>(p)] < 0) {
            first[static_cast<std::size_t>(p)] = first[static_cast<std::size_t>(p - 1)];
            last[static_cast<std::size_t>(p)] = last[static_cast<std::size_t>(p - 1)];
        }
    for (int p = in - 2; p >= 0; --p)
        if (last[static_cast<std::size_t>(p)] < 0) {
            first[static_cast<std::size_t>(p)] = first[static_cast<std::size_t>(p + 1)];
            last[static_cast<std::size_t>(p)] = last[static_cast<std::size_t>(p + 1)];
        }
}

} // namespace

PictureScaler::WindowRect PictureScaler::draw(int px0, int px1, int py0, int py1)
{
    // Picture rectangle [px0, px1) x [py0, py1) with rows counted from the top; it must be
    // non-empty and in range, since px1 - 1 and py1 - 1 index the reach tables.
    const int ox0 = column_first_[static_cast<std::size_t>(px0)];
    const int ox1 = column_last_[static_cast<std::size_t>(px1 - 1)] + 1;
    const int oy0 = row_first_[static_cast<std::size_t>(py0)];
    const int oy1 = row_last_[static_cast<std::size_t>(py1 - 1)] + 1;
    if (ox0 >= ox1 || oy0 >= oy1)
        return {0, 0, 0, 0};
    auto* bytes = reinterpret_cast<std::uint8_t*>(dst_);
    const auto out_row = [&](int y) {
        // pitch_ is in bytes; the box offset places window pixel (ox0, y) in the destination.
        return reinterpret_cast<std::uint32_t*>(bytes + static_cast<std::size_t>(box_y_ + y) * static_cast<std::size_t>(pitch_)) +
               box_x_ + ox0;
    };
    const auto picture_row = [&](int index) {
        // Source row 0 is the bottom row, so row `index` from the top is read at in_h_ - 1 -
        // index.
        return src_ + static_cast<std::size_t>(in_h_ - 1 - index) * static_cast<std::size_t>(in_w_);
    };
    const int width = ox1 - ox0;
    const std::size_t row_bytes = static_cast<std::size_t>(width) * sizeof(std::uint32_t);
    // At equal size every tap is {x, 0}, so copying rows gives the same result without blending.
    if (out_w_ == in_w_ && out_h_ == in_h_) {
        // The window's own size: the rows as they are, turned top to bottom.
        for (int y = oy0; y < oy1; ++y)
            std::memcpy(out_row(y), picture_row(y) + ox0, row_bytes);
        return {box_x_ + ox0, box_y_ + oy0, width, oy1 - oy0};
    }
    // The cache is cleared on each call because the picture's contents may have changed since the
    // last one.
    row_a_index_ = row_b_index_ = -1;
    // The scaled picture row `index` (counted from the top), made once per rectangle.
    const auto scaled = [&](int index) -> const std::uint32_t* {
        if (index == row_a_index_)
            return row_a_.data();
        if (index == row_b_index_)
            return row_b_.data();
        // Keep the newer of the two: rows are asked for top to bottom.
        if (row_a_index_ > row_b_index_) {
            // std::swap exchanges the vectors' buffers, so a pointer handed out earlier still
            // points at the same row's pixels.
            std::swap(row_a_, row_b_);
            std::swap(row_a_index_, row_b_index_);
        }
        // The slot holding the lower row index (or an empty one, index -1) is overwritten; only
        // columns ox0..ox1 are scaled, starting at the buffer's first element.
        scale_row(picture_row(index), row_a_.data(), ox0, ox1);
        row_a_index_ = index;
        return row_a_.data();
    };
    for (int y = oy0; y < oy1; ++y) {
        const Tap t = rows_[static_cast<std::size_t>(y)];
        std::uint32_t* out = out_row(y);
        if (t.weight == 0 || t.weight == 256) {
            std::memcpy(out, scaled(t.index + (t.weight == 256 ? 1 : 0)), row_bytes);
            continue;
        }
        const std::uint32_t* a = scaled(t.index);
        const std::uint32_t* b = scaled(t.index + 1);
        // `a` may have been replaced making `b`: ask again (both are kept now).
        a = scaled(t.index);
        // The weight is 1..255 here, so both rows contribute.
        mix_rows(a, b, out, width, static_cast<std::uint32_t>(t.weight));
    }
    return {box_x_ + ox0, box_y_ + oy0, width, oy1 - oy0};
}

const std::vector<PictureScaler::WindowRect>& PictureScaler::scale(const std::uint32_t* src, int src_width,
                                                                   int src_height, std::uint32_t* dst, int dst_width,
                                                                   int dst_height, int dst_pitch, int box_x, int box_y,
                                                                   int box_width, int box_height, bool whole,
                                                                   std::uint32_t bar)
{
    written_.clear();
    // The pitch, in bytes, must hold dst_width 32-bit pixels. On failure nothing is written, an
    // empty list is returned, and valid_ = false forces a whole repaint on the next call.
    if (!dst || dst_width <= 0 || dst_height <= 0 || dst_pitch < dst_width * 4) {
        valid_ = false;
        return written_;
    }
    // The box is clamped into the destination and may shrink to nothing, in which case the whole
    // destination becomes bar.
    box_x = std::clamp(box_x, 0, dst_width);
    box_y = std::clamp(box_y, 0, dst_height);
    box_width = std::clamp(box_width, 0, dst_width - box_x);
    box_height = std::clamp(box_height, 0, dst_height - box_y);
    const bool picture = src && src_width > 0 && src_height > 0 && box_width > 0 && box_height > 0;
    // A change in picture or box size rebuilds the taps and the row cache and forces a whole
    // repaint; the reach tables are built only when there is a picture to draw.
    if (src_width != in_w_ || src_height != in_h_ || box_width != out_w_ || box_height != out_h_) {
        columns_ = taps(src_width, box_width);
        rows_ = taps(src_height, box_height);
        if (picture) {
            reach(columns_, src_width, column_first_, column_last_);
            reach(rows_, src_height, row_first_, row_last_);
        }
        row_a_.assign(static_cast<std::size_t>(std::max(box_width, 0)), 0);
        row_b_.assign(static_cast<std::size_t>(std::max(box_width, 0)), 0);
        whole = true;
    }
    // Any change of destination, box position or bar colour, or no valid previous picture, also
    // forces a whole repaint. The source pointer is not compared: changes are found by content.
    if (!valid_ || !picture || dst != dst_ || dst_width != dst_w_ || dst_height != dst_h_ || dst_pitch != pitch_ ||
        box_x != box_x_ || box_y != box_y_ || bar != bar_)
        whole = true;
    src_ = src;
    dst_ = dst;
    in_w_ = src_width;
    in_h_ = src_height;
    dst_w_ = dst_width;
    dst_h_ = dst_height;
    pitch_ = dst_pitch;
    box_x_ = box_x;
    box_y_ = box_y;
    out_w_ = box_width;
    out_h_ = box_height;
    bar_ = bar;
    valid_ = picture;
    const std::size_t picture_size = picture ? static_cast<std::size_t>(src_width) * static_cast<std::size_t>(src_height) : 0;
    // A whole repaint fills the bars, draws the full picture, saves its copy for later
    // comparisons, and reports the entire destination as written.
    if (whole) {
        auto* bytes = reinterpret_cast<std::uint8_t*>(dst);
        for (int y = 0; y < dst_height; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(bytes + static_cast<std::size_t>(y) * static_cast<std::size_t>(dst_pitch));
            if (!picture || y < box_y || y >= box_y + box_height) {
                std::fill(row, row + dst_width, bar);
            } else {
                std::fill(row, row + box_x, bar);
                std::fill(row + box_x + box_width, row + dst_width, bar);
            }
        }
        if (picture) {
            draw(0, src_width, 0, src_height);
            // With no picture previous_ is left as it is, but valid_ is false, so the next call
            // repaints everything again.
            previous_.assign(src, src + picture_size);
        }
        written_.push_back({0, 0, dst_width, dst_height});
        return written_;
    }
    // Bands of picture rows: each band's changed columns, neighbouring
    // changed bands joined, are made again.
    constexpr int kBand = 8;
    int open_top = -1, open_left = 0, open_right = 0, open_bottom = 0;
    const auto close = [&] {
        if (open_top < 0)
            return;
        const WindowRect r = draw(open_left, open_right, open_top, open_bottom);
        if (r.width > 0 && r.height > 0)
            written_.push_back(r);
        open_top = -1;
    };
    for (int top = 0; top < src_height; top += kBand) {
        const int bottom = std::min(top + kBand, src_height);
        int left = src_width, right = 0;
        for (int r = top; r < bottom; ++r) {
            const std::size_t at = static_cast<std::size_t>(src_height - 1 - r) * static_cast<std::size_t>(src_width);
            const std::uint32_t* now = src + at;
            std::uint32_t* was = previous_.data() + at;
            // memcmp skips unchanged rows quickly; a row that differs has at least one unequal
            // pixel, so both scans below stop inside the row.
            if (std::memcmp(now, was, static_cast<std::size_t>(src_width) * sizeof(std::uint32_t)) == 0)
                continue;
            int l = 0, e = src_width;
            while (now[l] == was[l])
                ++l;
            while (now[e - 1] == was[e - 1])
                --e;
            left = std::min(left, l);
            right = std::max(right, e);
            std::memcpy(was + l, now + l, static_cast<std::size_t>(e - l) * sizeof(std::uint32_t));
        }
        // An unchanged band ends the open rectangle, so only adjacent changed bands merge: bands 0
        // and 1 changed in columns 10..20 and 15..30 give one draw of rows 0..16, columns 10..30.
        if (left >= right) {
            close();
            continue;
        }
        if (open_top >= 0) {
            open_left = std::min(open_left, left);
            open_right = std::max(open_right, right);
            open_bottom = bottom;
        } else {
            open_top = top;
            open_left = left;
            open_right = right;
            open_bottom = bottom;
        }
    }
    // Draws the rectangle still open after the last band.
    close();
    return written_;
}

} // namespace blix
