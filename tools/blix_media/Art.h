// Drawings shared by textures and screens: the pick-up icons, a bomb, a crate.
#pragma once

#include "Image.h"

namespace blixmedia {

// Light from the top-left falling on the rim of a raised shape: -1 (shadowed
// edge) .. 1 (lit edge), 0 on the flat part and outside.
float bevel(const Shape& s, float x, float y, float width);

// Pick-up icon 'A' .. 'E', size x size pixels, drawn on a transparent
// background (alpha) with a glow; `opaqueBack` paints the corners dark.
Image bonusIcon(char letter, int size, bool opaqueBack);
Color bonusColor(char letter);

// A round black bomb with a burning fuse, centre (cx, cy) and radius r.
void drawBomb(Image& img, float cx, float cy, float r);
// A wooden crate seen from the front, top-left corner (x, y), edge s.
void drawCrate(Image& img, float x, float y, float s);
// A flame tongue with its base at (cx, cy), height h; hot = inner colour.
void drawFlame(Image& img, float cx, float cy, float h, Color outer, Color hot);

}  // namespace blixmedia
