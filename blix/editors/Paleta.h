// Paleta: the modal colour-picker window (caption "Paleta") over a
// PalettePicker. Only the editor views use it.
#pragma once

#include <cstdint>

namespace blix {

// Shows the palette modally (the calling window's events wait) and returns
// when it is closed: by a click on the picture, by "Cancel", or by its frame
// (which keeps the previous palette_colour). Returns palette_colour.
std::int32_t Show_Paleta();

} // namespace blix
