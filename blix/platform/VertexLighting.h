// The colours lighting gives each vertex of a lit draw, worked out on the CPU
// the way the OpenGL device lights vertices: in eye space with a local
// viewer, separate specular, point and spot lights cut at their range, the
// spot cone between theta and phi, each sum clamped to 0..1.
//
// The device compares them from frame to frame: a triangle whose vertices
// come out with the same colours is drawn with the same pixels, so only the
// others need drawing again. Clamping matters there: under a light strong
// enough to saturate a channel, moving it changes nothing but the vertices
// crossing its range.
#pragma once

#include "Device.h"

#include <vector>

namespace blix {

// Per vertex of `call`, kLitValues floats: primary red, green, blue, alpha,
// then secondary (specular) red, green, blue. `state` is the draw's state
// (lighting on). Disabled lights and lights past the device's active ones
// (kMaxActiveLights) give nothing.
constexpr int kLitValues = 7;
void light_vertices(const DrawCall& call, const DeviceState& state, std::vector<float>& out);

// Everything of two light sets but the lights' positions and directions
// (what light_vertices follows): the same lights enabled, with the same
// colours, range, attenuation and cone.
bool same_lights_but_placement(const DeviceState& a, const DeviceState& b);

} // namespace blix
