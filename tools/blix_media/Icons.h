// The desktop icons of blix and blix_showcase, drawn at each size of their own
// so that they stay readable at 16 pixels.
#pragma once

#include "Image.h"

namespace blixmedia {

// The sizes desktops ask the hicolor theme for.
inline constexpr int kIconSizes[] = {16, 32, 48, 64, 128, 256};

// A lit bomb on a square of arena floor.
Image blixIcon(int size);
// A hex tile under a sun with its flare: the showcase's facilities.
Image showcaseIcon(int size);

}  // namespace blixmedia
