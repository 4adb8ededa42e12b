/*
 * Places rectangles shelf by shelf: shelves are matched by exact height and filled left to right,
 * new shelves stack downward from next_y_, and reset forgets them all.
 */
#include "ShelfPacker.h"

namespace blix {

std::optional<ShelfPacker::Slot> ShelfPacker::place(int width, int height)
{
    if (width <= 0 || height <= 0 || width > width_ || height > height_)
        return std::nullopt;
    for (Shelf& shelf : shelves_)
        if (shelf.height == height && width_ - shelf.used >= width) {
            const Slot slot{shelf.used, shelf.y, width, height};
            shelf.used += width;
            return slot;
        }
    if (height_ - next_y_ < height)
        return std::nullopt;
    shelves_.push_back({next_y_, height, width});
    next_y_ += height;
    return Slot{0, shelves_.back().y, width, height};
}

void ShelfPacker::reset()
{
    shelves_.clear();
    next_y_ = 0;
}

} // namespace blix
