// Where the editor windows open: beside the game window, never over it when
// the screen has room.
#pragma once

namespace blix {

struct ScreenBox {
    int x = 0, y = 0, w = 0, h = 0;
};

bool Overlaps(const ScreenBox& a, const ScreenBox& b);

// Places the light editor (`lights`, size only) and the object editor
// (`objects`) beside the `game` window's frame on `screen`: the light editor
// preferably on the left, the object editor on the right, each otherwise on
// the other side, below or above. A window that finds no free place is kept
// on the screen (over the game window if it must). Results are top-left
// corners with the sizes kept.
void Place_Beside(const ScreenBox& game, const ScreenBox& screen, ScreenBox& lights, ScreenBox& objects);

} // namespace blix
