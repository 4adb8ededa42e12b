#include "VideoStart.h"

#include <SDL.h>

#include <csignal>
#include <cstdlib>

namespace plinkadex {
namespace {

// SDL 1.2's drivers that put a picture on a display, in SDL's own order of
// trying; the text-art drivers (caca, aalib) and "dummy" come after these.
constexpr const char* kDisplayDrivers[] = {"x11", "dga", "fbcon", "directfb", "svgalib", "ggi"};

// SDL's SIGTERM handler posts the quit request: a hang-up is passed on as one.
void PassHangUpOn(int) { std::raise(SIGTERM); }

}  // namespace

bool StartVideo(std::string& error) {
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (asked && *asked) {
    if (SDL_Init(SDL_INIT_VIDEO) == 0) return true;
    error = std::string("cannot start SDL's \"") + asked + "\" video driver: " + SDL_GetError();
    return false;
  }
  // SDL 1.2 reads the driver's name from the environment only; it is put back as it was.
  const bool wasSet = asked != nullptr;
  std::string firstError;
  bool started = false;
  for (const char* driver : kDisplayDrivers) {
    setenv("SDL_VIDEODRIVER", driver, 1);
    started = SDL_Init(SDL_INIT_VIDEO) == 0;
    if (started) break;
    if (firstError.empty()) firstError = SDL_GetError();
    SDL_Quit();
  }
  if (wasSet) {
    setenv("SDL_VIDEODRIVER", "", 1);
  } else {
    unsetenv("SDL_VIDEODRIVER");
  }
  if (!started) {
    const char* display = std::getenv("DISPLAY");
    error = std::string("no display to show the game on (") +
            (display && *display ? std::string("DISPLAY ") + display + ": " + firstError
                                 : std::string("DISPLAY is not set")) +
            "); SDL_VIDEODRIVER can name another video driver";
  }
  return started;
}

void QuitOnHangUp() {
  struct sigaction hangUp {};
  if (sigaction(SIGHUP, nullptr, &hangUp) != 0 || hangUp.sa_handler == SIG_IGN) return;
  hangUp = {};
  hangUp.sa_handler = PassHangUpOn;
  sigemptyset(&hangUp.sa_mask);
  hangUp.sa_flags = SA_RESTART;
  sigaction(SIGHUP, &hangUp, nullptr);
}

}  // namespace plinkadex
