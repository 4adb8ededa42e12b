// The process-wide asset managers of the running game, made on first use on
// the shell's device: the texture manager (fallback image and mesh textures in
// the media "Maps" folder) and the model library.
#pragma once

#include "Manazer_Objektov_3D.h"
#include "TextureManager.h"

namespace blix {

// The one texture manager. Made again when the shell's device was replaced.
Manazer_Textur& Textures();
// Releases every device texture (records stay), as Release_All asks.
void Release_Textures();
// The one model library (crate, bomb, bonuses; placed-object models), its
// models' textures looked for in the media "Maps" folder. Made again, empty,
// when the device or the texture manager was replaced.
Manazer_Objektov_3D& Model_Library();

} // namespace blix
