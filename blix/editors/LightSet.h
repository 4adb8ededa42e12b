// The light set: the program-wide table of the scene's lights. Each light is
// held twice, as a record here and as a numbered light of the device, the
// light number being the record's index. Records are never removed one by
// one: a deleted light stays as an inactive, switched-off record until
// Clear_Lights.
//
// The set uses the shell's device when it exists; without one it still keeps
// its records (tests and tools).
#pragma once

#include "FileOutcome.h"
#include "Globals.h"
#include "Math.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace blix {

struct Light_Record {
    std::string name;            // 25 characters
    float number = 0;            // with `name`, the key the accessors select by
    std::int32_t type = 0;       // 1 point, 2 spot, 3 directional
    ColorValue diffuse{};        // alpha stays 0
    ColorValue specular{};
    ColorValue ambient{};
    Vector3 position{};
    Vector3 direction{};
    float range = 0;
    float falloff = 0;
    float attenuation0 = 0, attenuation1 = 0, attenuation2 = 0;
    float theta = 0;             // radians
    float phi = 0;               // radians
    std::uint8_t enabled = 0;    // nonzero is on: 255 when added on, 1 or 0 when set through Nastav_Svetlo
    Truth active = kFalse;       // false once the light editor deleted it

    // The description handed to the device (type to phi).
    Light description() const;
};

// The table (index = device light number) and its count.
const std::vector<Light_Record>& Light_Table();
float Light_Count();

// Appends a light (angles in degrees, stored in radians; colour alphas 0)
// and hands it to the device; `name` receives its 25-character form. Returns
// the new index.
float Add_Light(std::string& name, float number, Truth on, std::int32_t type, float pos_x, float pos_y, float pos_z,
                float dir_x, float dir_y, float dir_z, float ambient_r, float ambient_g, float ambient_b,
                float diffuse_r, float diffuse_g, float diffuse_b, float specular_r, float specular_g,
                float specular_b, float range, float phi, float theta, float attenuation0, float attenuation1,
                float attenuation2, float falloff);
// Switches every light off on the device (described again first) and empties the table.
void Clear_Lights();

// Replaces the set with the lights of the light file at `path`, when it
// exists and its folder lists it under exactly `bare_name`; otherwise the
// current lights stay. Each loaded light's number equals its index; in
// editor mode each gets a gizmo (see Light_Gizmo_Hooks). A damaged file
// keeps the lights read before the damage.
FileOutcome Load_Light_File(const std::string& path, const std::string& bare_name);
// Writes the active lights to `path` through a temporary file beside it,
// renamed over the old one; a failure leaves the old file.
FileOutcome Save_Light_File(const std::string& path);

// Lights 2 and up: on (255) when their position lies less than 30 units from
// the first player's along x and along z and they are active, otherwise off.
// Lights 0 and 1 are never touched.
void Update_Light_Culling(const Vector3& first_player);

// What the loader asks of the light editor's gizmos; set by the editor.
struct Light_Gizmo_Hooks {
    std::function<void()> Resetuj_Svela;                                  // forget every gizmo
    std::function<void(float index, const Vector3& position)> pridaj_svetlo; // a gizmo for light `index`
};
Light_Gizmo_Hooks& light_gizmo_hooks();

} // namespace blix
