// The light set's save and load through the light file.
#include "LightSet.h"

#include "LightFile.h"
#include "LightTable.h"
#include "RecordFile.h"

namespace blix {

namespace {

// The file holds the spot angles in degrees; the set holds radians.
float to_degrees(float radians) { return radians / kDegreesToRadians; }

// The set and the editor's gizmos become the lights of a file.
void replace_lights(const std::vector<LightFileRecord>& records)
{
    Clear_Lights();
    Light_Gizmo_Hooks& gizmos = light_gizmo_hooks();
    if (gizmos.Resetuj_Svela)
        gizmos.Resetuj_Svela();
    bool on = false;
    for (std::size_t k = 0; k < records.size(); ++k) {
        const LightFileRecord& r = records[k];
        // 255 on, 0 off; any other byte repeats the previous record's state.
        if (r.enabled == 255)
            on = true;
        else if (r.enabled == 0)
            on = false;
        std::string name = r.name;
        const float index =
            Add_Light(name, Light_Count(), to_truth(on), r.type, r.position.x, r.position.y, r.position.z,
                      r.direction.x, r.direction.y, r.direction.z, r.ambient[0], r.ambient[1], r.ambient[2],
                      r.diffuse[0], r.diffuse[1], r.diffuse[2], r.specular[0], r.specular[1], r.specular[2], r.range,
                      r.phi, r.theta, r.attenuation0, r.attenuation1, r.attenuation2, r.falloff);
        // The first two (the players' lights) get their gizmos far outside the scene.
        if (Editor_Mode == kTrue && gizmos.pridaj_svetlo)
            gizmos.pridaj_svetlo(index, k < 2 ? Vector3{0, 100000, 0} : r.position);
    }
}

} // namespace

FileOutcome Save_Light_File(const std::string& path)
{
    std::vector<LightFileRecord> records;
    for (const Light_Record& l : Light_Table()) {
        if (l.active != kTrue)
            continue;
        LightFileRecord r;
        r.name = l.name;
        // Stored as 255 or 0 whatever nonzero value the set holds, so a light
        // switched on in the editor (1) reloads as on.
        r.enabled = l.enabled ? 255 : 0;
        r.type = l.type;
        r.position = l.position;
        r.direction = l.direction;
        r.ambient[0] = l.ambient.r, r.ambient[1] = l.ambient.g, r.ambient[2] = l.ambient.b;
        r.diffuse[0] = l.diffuse.r, r.diffuse[1] = l.diffuse.g, r.diffuse[2] = l.diffuse.b;
        r.specular[0] = l.specular.r, r.specular[1] = l.specular.g, r.specular[2] = l.specular.b;
        r.range = l.range;
        r.phi = to_degrees(l.phi);
        r.theta = to_degrees(l.theta);
        r.attenuation0 = l.attenuation0;
        r.attenuation1 = l.attenuation1;
        r.attenuation2 = l.attenuation2;
        r.falloff = l.falloff;
        records.push_back(std::move(r));
    }
    return record_file::save_records(path, encode_light_file(records), records.size());
}

FileOutcome Load_Light_File(const std::string& path, const std::string& bare_name)
{
    // Read whole before the set is touched: an unreadable file changes nothing.
    return record_file::load_records(path, bare_name, parse_light_file, replace_lights,
                                     {kLightRecordLimit, "lights"}, light_record_finite);
}

} // namespace blix
