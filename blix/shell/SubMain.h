// The program's life: start-up, the front-end loop (menu and authors
// screen) and the game loop, until Escape on the menu, the window's close
// button or a failed start ends it. Every way out goes through Release_All.
#pragma once

#include "Globals.h"

#include <string>

namespace blix {

constexpr const char* kStartupFailure = "Chyba pri inicializacii";
constexpr const char* kCaption = "ZERADED";

// Runs the whole program in `window`. `command_line` is the arguments as one
// text; `program_folder` ends in '/' and holds media/. Returns the exit
// status: 0 after a normal end, 1 when the device could not be made.
int Main(Window& window, const std::string& command_line, const std::string& program_folder);

// Sets Editor_Mode ("/E" or "/e" anywhere) and Full_Screen ("/F" or "/f"
// anywhere) from the command line.
void Scan_Command_Line(const std::string& command_line);
// Fills Media_Paths below `program_folder`.
void Build_Media_Paths(const std::string& program_folder);
// What the game sets up once its device exists: the media paths below
// `program_folder`, texture filtering, black clear colour, the ambient light,
// the 9-point font, the projection, the keyboard of `window` and point sprites.
void Set_Up_Game_Device(Window& window, const std::string& program_folder);
// Timing step at the top of every pass; Frame_Factor rounded to `decimals`.
void Update_Frame_Timing(int decimals);
// Leaves the level and shows the intro again (called by the round-end sequence).
void Return_To_Front_End();
// The menu's keys 1 to 6 pressed while a round's end shows (the arena running
// on, the end and winner pictures) are kept for the menu that follows:
// Keep_Menu_Key_Presses looks at them once per pass of the round end,
// Take_Kept_Menu_Key(n) tells once whether key n was pressed (keys 4 and 6
// switch, so an even number of presses counts as none), and a new round
// forgets them.
void Keep_Menu_Key_Presses();
bool Take_Kept_Menu_Key(int number);
void Forget_Kept_Menu_Keys();
// The front end presents its still screens only when they change (a screen
// built, the mode switched) or the window lost its picture. A module that
// changes what a screen shows at any other time asks for the next pass to
// present it with this.
void Redraw_Front_End();

// The loops, for tests: the front-end loop returns true when a level was
// chosen and false when the program must end (Release_All already done);
// the game loop returns true when it went back to the front end and false
// when the program must end.
bool Front_End_Loop();
void Start_Game();
void Start_Round();
bool Game_Loop();
// The arena's drawing in one game pass, after the players' updates: opaque
// geometry front to back (characters and bombs, crates, walls, floor) so the
// depth test rejects hidden pixels before they are shaded, then what blends.
// Paused, the particles are drawn as they stand instead of moving on.
void Draw_Arena(bool paused = false);

// Uniform random number in [0, 1) from the game's generator, reseeded from
// the clock at every game pass.
float Rnd();
void Reseed_Random();

} // namespace blix
