// The SDL2 window with its OpenGL device, keyboard, sound and message box.
#pragma once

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

// Environment switches for tests (both read at the moment of use):
//   BLIX_MESSAGE_BOX=stderr     message boxes print "caption: text" to stderr
//                               instead of waiting for a click;
//   BLIX_REFUSE_DEVICE=1        device creation fails as if the adapter could
//                               not pair the formats.
bool message_boxes_to_stderr();
bool device_refused_by_environment();

} // namespace blix
