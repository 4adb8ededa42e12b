// Frame, text, lines, sound, key polling, the camera and the small geometry
// helpers the game modules share.
#pragma once

#include "Globals.h"

#include <string>

namespace blix {

// Delivers the main window's waiting events (mouse, close) to Form1.
void Pump_Messages();
// Pumps messages, clears target and depth to the clear colour and begins the scene.
void Begin_Frame();
// Ends the scene and presents; errors only lose the frame.
void End_Frame();
// White text in the current font from (left, top) to the screen's bottom right.
void Draw_Text(const std::string& text, float top, float left);
// The same in a colour (0xAARRGGBB).
void Draw_Text(const std::string& text, float top, float left, std::uint32_t color);
// One line in world space in the colour (components 0..1); the material is
// white afterwards and the world transform the identity.
void Draw_Line(const Vector3& start, const Vector3& end, float r, float g, float b);
// Plays media/Sound/<name>.wav for player 0 or 1 (any other value is silent).
void Play_Sound(const std::string& name, float player);
std::int32_t Float_To_Bits(float value);
// Fills Key_State with a fresh keyboard read, with the keys the program's
// other windows hand on added. False when there is nothing to read.
bool Read_Key_State();
// True when a key whose name is exactly `name` is down (fresh keyboard read).
bool Key_Down(const std::string& name);
// True when the key of this scan code is down (fresh keyboard read).
bool Key_Code_Down(std::uint8_t scan_code);
// A key pressed (down) or let go in another window of the program (an editor
// window), which the game reads as its own until it is let go or forgotten.
void Set_Handed_On_Key(std::uint8_t scan_code, bool down);
void Forget_Handed_On_Keys();

// Builds the view from Camera_Position, Camera_Yaw and Camera_Pitch; a locked
// axis gets its previous coordinate back after the view is built.
void Update_Camera(Truth lock_x, Truth lock_y, Truth lock_z);
float Lerp(float a, float b, float t);
Vector3 Edge_Normal(const Vector3& p, const Vector3& q, const Vector3& r, const Vector3& s);
// p and q on the same side of the edge r-s (or one of them on its line).
bool Same_Side(const Vector3& p, const Vector3& q, const Vector3& r, const Vector3& s);
// Edges count as inside.
bool Point_In_Triangle(const Vector3& p, const Vector3& a, const Vector3& b, const Vector3& c);
// Whether p lies over the triangle seen from above (x-z); `height` gets the
// triangle's height under p, rounded to 4 decimals, or 0 when outside.
bool Triangle_Height(const Vector3& p, const Vector3& a, const Vector3& b, const Vector3& c, float& height);

// A float as the game shows numbers: its shortest decimal form with up to 7
// significant digits, the user's decimal separator and no leading space.
std::string Number_To_Text(float value);
// The decimal mark of the user's numeric locale (LC_ALL, LC_NUMERIC or LANG),
// read afresh without touching the program's own locale, which stays "C" so
// files read and write the same everywhere; "." when it cannot be read.
std::string User_Decimal_Mark();
// The mark numbers shown to the player use: the user's, read once, unless
// set here.
const std::string& Decimal_Mark();
void Set_Decimal_Mark(const std::string& mark);
// A number printed in the "C" locale, with the shown decimal mark.
std::string With_Decimal_Mark(std::string text);

// Rounds to `decimals` places, ties to even.
float Round_To(float value, int decimals);

} // namespace blix
