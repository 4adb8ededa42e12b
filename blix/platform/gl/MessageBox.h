// The message box: SDL's simple box with an OK button, or stderr where a box
// would block a run nobody watches.
#pragma once

#include <string>

struct SDL_Window;

namespace blix {

// BLIX_MESSAGE_BOX=stderr (read at the moment of use): message boxes print
// "caption: text" to stderr instead of waiting for a click.
bool message_boxes_to_stderr();

// Shows `text` in a box over `parent` (none: a box of its own, which works
// before any window exists) and waits for OK. Printed to stderr instead when
// boxes are sent there, and also when no box can be shown (no display).
void show_message_box(const std::string& caption, const std::string& text, SDL_Window* parent = nullptr);

} // namespace blix
