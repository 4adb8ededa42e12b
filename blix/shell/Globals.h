// The shell's process-wide state: read by every module of the game, owned by
// the shell. Truth values are -1 (true) and 0 (false); compare against kTrue.
// Ids and counts that cross modules are floats holding whole numbers.
#pragma once

#include "Device.h"
#include "Math.h"
#include "Window.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace blix {

using Truth = std::int16_t;
constexpr Truth kTrue = -1;
constexpr Truth kFalse = 0;
constexpr Truth to_truth(bool b) { return b ? kTrue : kFalse; }

// Front-end states.
constexpr std::int32_t kStateLoad = 1, kStateMenu = 2, kStateStart = 3, kStateAuthors = 4, kStateSettings = 9;

extern std::int32_t Game_State;
extern std::uint8_t Selected_Level;
extern std::int32_t Game_Mode;          // 1 score match, 2 duel
extern Truth Round_Over;
extern Truth Match_Aborted;
extern Truth Hit_Registered;
extern float Round_End_Timer;
extern float Tick_Now, Tick_Prev, Tick_Elapsed; // milliseconds
extern float Frame_Factor;              // previous pass in 20 ms units
extern Truth Running;
extern Truth Editor_Mode;
extern Truth Full_Screen;
extern float Screen_Width, Screen_Height;
extern float Font_Size;
extern std::int32_t Behaviour_Flags;
extern float Mouse_X, Mouse_Y;
extern std::int16_t Mouse_Button;       // 1 left, 2 right, 4 middle
extern Truth Mouse_Down;
extern Truth Light_Render;
extern Truth Object_Render;
extern Truth Game_Input_Enabled;
extern float Selected_Light, Selected_Object;
extern float Collision_Radius;
extern std::array<std::string, 2> Anim_Prefix;

// The eleven media folders, each the program's folder plus a fixed suffix,
// with '/' separators and a trailing '/'.
struct MediaPaths {
    std::string FileX, Sound, Light, Scena, Anim, Plocha, Inventar, Maps, MD2, Models, Engin;
};
extern MediaPaths Media_Paths;

// Platform objects the shell owns for the run (Release_All drops them).
extern Window* Main_Window;             // Form1; not owned (main owns it)
extern std::unique_ptr<Device> The_Device;
extern std::shared_ptr<Font> Text_Font;
extern Keyboard* The_Keyboard;
extern KeyState Key_State;
extern float Clear_Color[3];            // 0..255
extern float Ambient_Color[3];          // 0..255
extern Rect Text_Rect;

// Matrices and camera of the geometry helpers.
extern Matrix Identity_World;
extern Matrix Second_World;
extern Matrix Camera_Matrix;
extern Matrix View_Matrix;
extern Matrix Projection_Matrix;
extern Vector3 Camera_Position;
extern float Camera_Yaw, Camera_Pitch;  // degrees
extern Vector3 Camera_Velocity;

// Start-up values of every global above (platform objects are left alone).
void Set_Global_Defaults();

// The device, which must exist; for modules that draw.
Device& device();

} // namespace blix
