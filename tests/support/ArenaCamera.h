// Where a point of the arena lands in blix's 640 x 480 window during play:
// the game's camera, 16 above the arena looking straight down, as
// Update_Round sets it. For tests that judge a real window's pixels.
#pragma once

#include "Help.h"
#include "Inicializacia.h"

#include <cmath>
#include <utility>

namespace testsupport {

inline std::pair<int, int> arena_on_screen(float x, float z)
{
    using namespace blix;
    Screen_Width = 640;
    Screen_Height = 480;
    Set_Projection(0.1f, 100.0f);
    const float angle = (1.0f - 90.0f) * kDegreesToRadians;
    Camera_Position = {0.5f * std::cos(angle), 16, -0.5f * std::sin(angle)};
    Camera_Pitch = 90;
    Camera_Yaw = 1;
    Camera_Velocity = {};
    Update_Camera(kFalse, kFalse, kFalse);
    Viewport viewport;
    viewport.width = 640;
    viewport.height = 480;
    const Vector3 p = vec3_project({x, 0.9f, z}, viewport, Projection_Matrix, View_Matrix, matrix_identity());
    return {int(std::lround(p.x)), int(std::lround(p.y))};
}

} // namespace testsupport
