// Starting SDL 1.2's video on a display a player can see, and its quit request on a hang-up.
#pragma once

#include <string>

namespace plinkadex {

// SDL_Init(SDL_INIT_VIDEO). When SDL_VIDEODRIVER names a driver, that one is
// taken as SDL takes it; otherwise only a driver that shows a picture on a
// display (X11, the frame-buffer console and their like) is accepted, never
// SDL's text-art or invisible fallbacks, on which the game would run on
// unseen. False with `error` saying why when none starts.
bool StartVideo(std::string& error);

// After StartVideo: a hang-up (SIGHUP, the terminal closed) ends the game as SIGTERM
// does (it is passed on as one), through SDL's quit request and the game's own way out,
// which saves the options.
// A hang-up that was ignored when the game started (nohup) stays ignored.
void QuitOnHangUp();

}  // namespace plinkadex
