// The SDL2 window with its OpenGL device, keyboard, sound and message box.
#pragma once

#include "MessageBox.h"
#include "Window.h"

#include <cstdint>
#include <memory>
#include <string>

namespace blix {

// Opens SDL's video. Null (with a reason in `error`) when there is no display.
std::unique_ptr<Window> create_sdl_window(std::string& error);

// PC keyboard scan code of an SDL scancode; 0 for keys that have none.
std::uint8_t scan_code_from_sdl(int sdl_scancode);

// The font file fontconfig gives for a face name; names the system does not
// know fall back to a face of the same kind (a Courier-like name to the
// monospace face), then to the default face. Empty when there is no font at all.
std::string resolve_font_file(const std::string& face);

// Environment switch for tests (read at the moment of use; see also
// MessageBox.h): BLIX_REFUSE_DEVICE=1 makes device creation fail as if the
// adapter could not pair the formats.
bool device_refused_by_environment();

} // namespace blix
