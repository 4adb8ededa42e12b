// Device set-up and the device-wide settings of the game.
#pragma once

#include "Globals.h"

#include <string>

namespace blix {

// Creates the device for `window` (back buffer width x height pixels; full
// screen uses the desktop mode) and sets the game's default render states.
// False when the device cannot be made.
bool Init_Direct3D(Window& window, float width, float height, Truth full_screen, std::int32_t full_screen_format,
                   std::int32_t depth_format, std::int32_t behaviour_flags);
// Replaces the text font (face name, size in points).
void Create_Font(const std::string& face, float points);
void Init_Keyboard(Window& window);
// Drops textures, meshes, font, keyboard and device and closes the windows.
// Safe to call more than once.
void Release_All();
// Left-handed perspective, 50 degrees vertical field of view, the back
// buffer's own aspect ratio; kept in Projection_Matrix.
void Set_Projection(float near_z, float far_z);
void Set_Clear_Color(float r, float g, float b);   // 0..255
void Set_Ambient(float r, float g, float b);       // 0..255
void Set_Texture_Filtering();
void Set_Point_Sprites();
// World transform from a position, angles in degrees and a uniform scale.
void Set_World_Transform(const Vector3& position, float angle_x, float angle_y, float angle_z, float scale);

// 0x00RRGGBB from three 0..255 components (rounded to nearest, ties to even).
std::uint32_t Pack_Color(float r, float g, float b);

} // namespace blix
