// Starting SDL 1.2's video on a display a player can see.
#pragma once

#include <string>

namespace plinkadex {

// SDL_Init(SDL_INIT_VIDEO). When SDL_VIDEODRIVER names a driver, that one is
// taken as SDL takes it; otherwise only a driver that shows a picture on a
// display (X11, the frame-buffer console and their like) is accepted, never
// SDL's text-art or invisible fallbacks, on which the game would run on
// unseen. False with `error` saying why when none starts.
bool StartVideo(std::string& error);

}  // namespace plinkadex
