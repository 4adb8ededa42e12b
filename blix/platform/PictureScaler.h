// Scales the finished picture into a window's pixels on the CPU, for the
// software renderer: there an OpenGL blit is a textured draw over every
// window pixel, several times dearer than this copy.
//
// The filter is "sharp bilinear": each picture pixel becomes a block of whole
// window pixels, and only the one window pixel where two picture pixels meet
// mixes them by how much of it each covers. At a whole-number scale it is a
// plain copy of blocks; at 2.13 (640 x 480 in 1280 x 960) text keeps even
// strokes, neither blurred nor two and three pixels wide by turns.
#pragma once

#include <cstdint>
#include <vector>

namespace blix {

class PictureScaler {
public:
    struct WindowRect {
        int x, y, width, height;
    };

    // `src`: the picture, `src_width` x `src_height` pixels, rows bottom-up as
    // OpenGL reads them. `dst`: the window, `dst_width` x `dst_height` pixels,
    // rows top-down, `dst_pitch` bytes apart. The picture fills the box at
    // (box_x, box_y, box_width, box_height) (cut to the window); the rest of
    // the window is painted `bar` (black bars). Pixels are 32-bit words of
    // four 8-bit channels in any order (each channel is mixed alone).
    //
    // Only what changed is written: the window's pixels are taken to be what
    // the last call left there, and only the parts of the box showing
    // picture pixels that changed since then are made again. `whole` (and
    // the first call, and any change of size or place) writes everything.
    // Returns the window rectangles written, for the window to show.
    const std::vector<WindowRect>& scale(const std::uint32_t* src, int src_width, int src_height, std::uint32_t* dst,
                                         int dst_width, int dst_height, int dst_pitch, int box_x, int box_y,
                                         int box_width, int box_height, bool whole, std::uint32_t bar = 0);

    struct Tap {
        int index;  // the first picture pixel
        int weight; // of the next one, 0..256
    };
    // The taps of `out` window pixels over `in` picture pixels.
    static std::vector<Tap> taps(int in, int out);

private:
    // Writes the box's pixels that show picture columns [px0, px1) of
    // picture rows [py0, py1) (counted from the top); returns that window rectangle.
    WindowRect draw(int px0, int px1, int py0, int py1);
    void scale_row(const std::uint32_t* src, std::uint32_t* out, int from, int to) const;

    // What the last call was given.
    const std::uint32_t* src_ = nullptr;
    std::uint32_t* dst_ = nullptr;
    int in_w_ = -1, in_h_ = -1, dst_w_ = -1, dst_h_ = -1, pitch_ = -1;
    int box_x_ = -1, box_y_ = -1, out_w_ = -1, out_h_ = -1;
    std::uint32_t bar_ = 0;
    bool valid_ = false;

    std::vector<Tap> columns_, rows_;
    // The first and last window column (row) reading each picture column (row).
    std::vector<int> column_first_, column_last_, row_first_, row_last_;
    // Two scaled picture rows: the ones a blended window row mixes.
    std::vector<std::uint32_t> row_a_, row_b_;
    int row_a_index_ = -1, row_b_index_ = -1;
    std::vector<std::uint32_t> previous_;
    std::vector<WindowRect> written_;
};

} // namespace blix
