// Places rectangles in a fixed sheet, shelf by shelf: a rectangle goes on the
// first shelf of its height with room left, or opens a new shelf below the
// last. Nothing is ever taken out: when the sheet is full the owner starts it
// again with reset(). Used for the lines of text kept in one texture.
#pragma once

#include <optional>
#include <vector>

namespace blix {

class ShelfPacker {
public:
    struct Slot {
        int x, y, width, height;
    };

    ShelfPacker(int width, int height) : width_(width), height_(height) {}

    // A free place for `width` x `height`, or nothing when the sheet has no
    // room (or the size is not positive or larger than the sheet).
    std::optional<Slot> place(int width, int height);
    void reset();

    int width() const { return width_; }
    int height() const { return height_; }

private:
    struct Shelf {
        int y, height, used;
    };
    int width_, height_;
    std::vector<Shelf> shelves_;
    int next_y_ = 0;
};

} // namespace blix
