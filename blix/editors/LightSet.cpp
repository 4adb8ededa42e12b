/*
 * Keeps the scene's lights in one shared vector whose index is also the device light number, and
 * mirrors records onto The_Device when it is set. Adding a light describes it to the device at
 * once. Clearing switches every device light off before emptying the vector. Culling turns lights
 * from index 2 up on or off by their distance from the player.
 */
#include "LightSet.h"

#include "LightTable.h"
#include "Manazer_Objektov_3D.h"

#include <cmath>

namespace blix {

namespace light_set {

std::vector<Light_Record>& table()
{
    // Function-local static: it is built on the first call, and every caller gets the same table.
    static std::vector<Light_Record> lights;
    return lights;
}

Light_Record* at(float index)
{
    // Rounds to the nearest integer, ties to even under the default rounding mode: 1.4 selects 1
    // and 2.5 selects 2, while -0.3 gives -0 and selects 0.
    const float r = std::nearbyint(index);
    std::vector<Light_Record>& t = table();
    // The test is written negated so that a NaN index, which fails both comparisons, also returns
    // null.
    if (!(r >= 0.0f && r < float(t.size())))
        return nullptr;
    return &t[std::size_t(r)];
}

long find(const std::string& name, float number)
{
    const std::vector<Light_Record>& t = table();
    // A linear scan that compares number with exact float equality; among duplicate keys the first
    // one wins.
    for (std::size_t i = 0; i < t.size(); ++i)
        if (t[i].name == name && t[i].number == number)
            return long(i);
    return -1;
}

void describe(std::size_t index, bool described_first)
{
    if (!The_Device || index >= table().size())
        return;
    const Light_Record& r = table()[index];
    const auto n = std::uint32_t(index);
    // Callers rely on the order: Add_Light describes and then switches, while
    // Nastav_Svetlo_Aktivuj_Zmeny switches first and describes after.
    if (described_first) {
        The_Device->set_light(n, r.description());
        The_Device->enable_light(n, r.enabled != 0);
    } else {
        The_Device->enable_light(n, r.enabled != 0);
        The_Device->set_light(n, r.description());
    }
}

} // namespace light_set

Light Light_Record::description() const
{
    Light l;
    l.type = static_cast<LightType>(type);
    l.diffuse = diffuse;
    l.specular = specular;
    l.ambient = ambient;
    l.position = position;
    l.direction = direction;
    l.range = range;
    l.falloff = falloff;
    l.attenuation0 = attenuation0;
    l.attenuation1 = attenuation1;
    l.attenuation2 = attenuation2;
    l.theta = theta;
    l.phi = phi;
    return l;
}

const std::vector<Light_Record>& Light_Table() { return light_set::table(); }

float Light_Count() { return float(light_set::table().size()); }

float Add_Light(std::string& name, float number, Truth on, std::int32_t type, float pos_x, float pos_y, float pos_z,
                float dir_x, float dir_y, float dir_z, float ambient_r, float ambient_g, float ambient_b,
                float diffuse_r, float diffuse_g, float diffuse_b, float specular_r, float specular_g,
                float specular_b, float range, float phi, float theta, float attenuation0, float attenuation1,
                float attenuation2, float falloff)
{
    name = Fit_Name(name);
    Light_Record r;
    r.name = name;
    r.number = number;
    // Only the low byte of on's value is kept.
    r.enabled = std::uint8_t(std::uint16_t(on) & 0xFF);
    r.type = type;
    r.position = {pos_x, pos_y, pos_z};
    r.direction = {dir_x, dir_y, dir_z};
    r.ambient = {ambient_r, ambient_g, ambient_b, 0};
    r.diffuse = {diffuse_r, diffuse_g, diffuse_b, 0};
    r.specular = {specular_r, specular_g, specular_b, 0};
    r.range = range;
    r.phi = phi * kDegreesToRadians;
    r.theta = theta * kDegreesToRadians;
    r.attenuation0 = attenuation0;
    r.attenuation1 = attenuation1;
    r.attenuation2 = attenuation2;
    r.falloff = falloff;
    r.active = kTrue;
    std::vector<Light_Record>& t = light_set::table();
    t.push_back(std::move(r));
    // The new light reaches the device at once, its description before its on/off value.
    light_set::describe(t.size() - 1);
    return float(t.size() - 1);
}

void Clear_Lights()
{
    std::vector<Light_Record>& t = light_set::table();
    if (The_Device)
        for (std::size_t i = 0; i < t.size(); ++i) {
            The_Device->set_light(std::uint32_t(i), t[i].description());
            The_Device->enable_light(std::uint32_t(i), false);
        }
    // Only the records are dropped; the device keeps its last descriptions, all switched off.
    t.clear();
}

void Update_Light_Culling(const Vector3& first_player)
{
    const float px = first_player.x, pz = first_player.z;
    // The bounds are 30 units to each side, ends excluded: with the player at x = 10, a light
    // needs -20 < x < 40, and y is never checked.
    const float high_x = px + 35.0f - 5.0f, low_x = px - 35.0f + 5.0f;
    const float high_z = pz + 35.0f - 5.0f, low_z = pz - 35.0f + 5.0f;
    std::vector<Light_Record>& t = light_set::table();
    for (std::size_t i = 2; i < t.size(); ++i) {
        Light_Record& r = t[i];
        const bool near = low_x < r.position.x && r.position.x < high_x && low_z < r.position.z &&
                          r.position.z < high_z && r.active == kTrue;
        // Culling overwrites enabled, so an on/off set through Nastav_Svetlo lasts only until the
        // next call; inactive lights stay off even when near.
        r.enabled = near ? 255 : 0;
        if (The_Device)
            The_Device->enable_light(std::uint32_t(i), near);
    }
}

Light_Gizmo_Hooks& light_gizmo_hooks()
{
    // One hook set for the whole program; its functions stay empty until the editor fills them,
    // and the loader checks each one before calling it.
    static Light_Gizmo_Hooks hooks;
    return hooks;
}

} // namespace blix
