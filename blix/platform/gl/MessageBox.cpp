/*
 * Shows a message box through SDL, or prints it to stderr.
 */
#include "MessageBox.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace blix {

bool message_boxes_to_stderr()
{
    const char* value = std::getenv("BLIX_MESSAGE_BOX");
    return value && std::strcmp(value, "stderr") == 0;
}

void show_message_box(const std::string& caption, const std::string& text, SDL_Window* parent)
{
    // The environment is checked first, so when it asks for stderr no box is tried; a failed SDL
    // box also prints.
    if (message_boxes_to_stderr() ||
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption.c_str(), text.c_str(), parent) != 0)
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
}

} // namespace blix
