// The process-wide asset managers of the running game, made on first use on
// the shell's device: the texture manager (fallback image and mesh textures in
// the media "Maps" folder).
#pragma once

#include "TextureManager.h"

namespace blix {

// The one texture manager. Made again when the shell's device was replaced.
Manazer_Textur& Textures();
// Releases every device texture (records stay), as Release_All asks.
void Release_Textures();

} // namespace blix
