/*
 * Defines the shell's shared globals with their start-up values. Set_Global_Defaults puts every
 * one of them back to those same values, except the platform objects Main_Window, The_Device,
 * Text_Font and The_Keyboard, which it leaves untouched. The initializers and the reset must be
 * kept in step: a global given a start value here but left out of the reset would keep its last
 * value across a reset.
 */
#include "Globals.h"

namespace blix {

std::int32_t Game_State = kStateLoad;
std::uint8_t Selected_Level = 1;
std::int32_t Game_Mode = 1;
Truth Round_Over = kFalse;
Truth Match_Aborted = kFalse;
Truth Hit_Registered = kFalse;
float Round_End_Timer = 0;
float Tick_Now = 0, Tick_Prev = 0, Tick_Elapsed = 0;
float Frame_Factor = 1.0f;
Truth Running = kFalse;
Truth Editor_Mode = kFalse;
Truth Full_Screen = kFalse;
float Screen_Width = 640.0f, Screen_Height = 480.0f;
float Font_Size = 9.0f;
std::int32_t Behaviour_Flags = 32;
float Mouse_X = 0, Mouse_Y = 0;
std::int16_t Mouse_Button = 0;
Truth Mouse_Down = kFalse;
Truth Light_Render = kTrue;
Truth Object_Render = kTrue;
Truth Game_Input_Enabled = kTrue;
float Selected_Light = -1.0f, Selected_Object = -1.0f;
float Collision_Radius = 0.25f;
std::array<std::string, 2> Anim_Prefix{"run", "run"};
MediaPaths Media_Paths;

Window* Main_Window = nullptr;
std::unique_ptr<Device> The_Device;
std::shared_ptr<Font> Text_Font;
Keyboard* The_Keyboard = nullptr;
KeyState Key_State{};
float Clear_Color[3] = {0, 0, 0};
float Ambient_Color[3] = {0, 0, 0};
Rect Text_Rect;

Matrix Identity_World = matrix_identity();
Matrix Second_World = matrix_identity();
Matrix Camera_Matrix = matrix_identity();
Matrix View_Matrix = matrix_identity();
Matrix Projection_Matrix = matrix_identity();
Vector3 Camera_Position{0, 0, 0};
float Camera_Yaw = 0, Camera_Pitch = 0;
Vector3 Camera_Velocity{0, 0, 0};

void Set_Global_Defaults()
{
    Game_State = kStateLoad;
    Selected_Level = 1;
    Game_Mode = 1;
    Round_Over = Match_Aborted = Hit_Registered = kFalse;
    Round_End_Timer = 0;
    Tick_Now = Tick_Prev = Tick_Elapsed = 0;
    Frame_Factor = 1.0f;
    Running = kFalse;
    Editor_Mode = kFalse;
    Full_Screen = kFalse;
    Screen_Width = 640.0f;
    Screen_Height = 480.0f;
    Font_Size = 9.0f;
    Behaviour_Flags = 32;
    Mouse_X = Mouse_Y = 0;
    Mouse_Button = 0;
    Mouse_Down = kFalse;
    Light_Render = Object_Render = kTrue;
    Game_Input_Enabled = kTrue;
    Selected_Light = Selected_Object = -1.0f;
    Collision_Radius = 0.25f;
    Anim_Prefix = {"run", "run"};
    Media_Paths = MediaPaths{};
    // Key_State is reset even though it sits among the platform objects, so no key reads as held
    // after a reset.
    Key_State.fill(0);
    Clear_Color[0] = Clear_Color[1] = Clear_Color[2] = 0;
    Ambient_Color[0] = Ambient_Color[1] = Ambient_Color[2] = 0;
    Text_Rect = Rect{};
    // Every helper matrix starts again from identity, so no camera or world transform survives
    // into the next run.
    Identity_World = Second_World = Camera_Matrix = View_Matrix = Projection_Matrix = matrix_identity();
    Camera_Position = Camera_Velocity = Vector3{0, 0, 0};
    Camera_Yaw = Camera_Pitch = 0;
}

// The_Device must be set before this is called; there is no check here, unlike the helpers that
// test The_Device first.
Device& device() { return *The_Device; }

} // namespace blix
