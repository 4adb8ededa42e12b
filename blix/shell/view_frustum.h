// Vectors, world matrices, headings and the screen-space visibility tests.
#pragma once

#include "Math.h"

#include <array>

namespace blix {

// Visibility codes of Point_Visibility.
constexpr int kVisible = 1, kLeftOfView = 3, kRightOfView = 4, kAboveView = 5, kBelowView = 6, kBeyondFar = 7;

Vector3 Make_Vector(float x, float y, float z);
// Moves `position` by `distance` along the heading (degrees): yaw 0 is +z,
// yaw 90 is +x.
Vector3 Point_Ahead(const Vector3& position, float yaw, float pitch, float distance);
// Turn about z, then x, then y (radians; a zero angle is skipped), then a
// uniform scale, then the move.
Matrix Build_World_Matrix(float x, float y, float z, float angle_x, float angle_y, float angle_z, float scale);
void Reset_World();
int Point_Visibility(const Vector3& point, bool identity_world);
// 1 all corners visible, 2 all beyond the same border, 0 otherwise.
int Corners_Visibility(const std::array<Vector3, 8>& corners, bool identity_world);
bool Vertex_Visible(const Vector3& point, bool identity_world);
bool Box_Visible(const Vector3& low, const Vector3& high);

} // namespace blix
