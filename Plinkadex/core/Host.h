// What the game logic needs from the machine: clock, input, sound and the screen.
// The SDL program implements it; tests drive the logic through a fake.
#pragma once

#include <cstdint>
#include <string>

#include "Types.h"

namespace plinkadex {

struct Context;

// Key codes are SDL 1.2's, so the SDL host passes them through unchanged.
namespace keys {
constexpr int Backspace = 8, Return = 13, Escape = 27, Space = 32, N = 110, P = 112;
constexpr int Up = 273, Down = 274, Right = 275, Left = 276;
}  // namespace keys

struct InputEvent {
  enum Type { None, Quit, MouseMotion, MouseDown, MouseUp, KeyDown, KeyUp };
  Type type = None;
  int key = 0;  // KeyDown, KeyUp
  int x = 0;    // MouseMotion: pointer position
  int y = 0;
  int ch = 0;   // KeyDown: the character typed (shift applied), 0 for none
  int button = 1;  // MouseDown, MouseUp: 1 left, 2 middle, 3 right, 4 wheel up, 5 wheel down
};

namespace buttons {
constexpr int Left = 1, WheelUp = 4, WheelDown = 5;
}  // namespace buttons

class IHost {
 public:
  virtual ~IHost() = default;
  virtual uint32_t Ticks() = 0;                  // milliseconds, wraps
  virtual void Delay(uint32_t ms) = 0;           // sleeps
  virtual bool PollEvent(InputEvent& event) = 0;
  virtual bool KeyDown(int key) = 0;             // live keyboard state
  // on: the pointer is held in the window and hidden (play); off: free and visible.
  virtual void GrabInput(bool on) = 0;
  virtual void WarpMouse(int x, int y) = 0;
  virtual void PlaySound(Sound sound) = 0;       // the sound option is checked by the caller
  virtual void PlayMusic() = 0;                  // from the start, looping
  virtual void HaltMusic() = 0;
  // Opens (or reopens) the 640 x 480 screen. Throws std::runtime_error when no mode can be set.
  virtual void SetVideoMode(bool fullscreen) = 0;
  // Draws the frame for the current program state and shows it. May advance the
  // animation counter (the playfield frame does).
  virtual void DrawFrame(Context& context) = 0;
  // Something the player should hear about that does not stop the game (a file that could
  // not be saved or was damaged).
  virtual void Report(const std::string& message) { (void)message; }
};

}  // namespace plinkadex
