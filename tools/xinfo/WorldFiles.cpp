// Scene file:  one line per record, then "records N":
//   object K name "Krabica" model "bedna" model_id 0 id2 0 position X Y Z rotation X Y Z scale S
//     exists -1 render -1 spare -1 event "None" efficiency E wear W
// Light file:  one line per record, then "lights N":
//   light K name "slnko" type directional on position X Y Z direction X Y Z ambient R G B
//     diffuse R G B specular R G B range R phi P theta T attenuation A0 A1 A2 falloff F
// Texts lose their padding spaces; other bytes outside printable ASCII show as \xNN.
#include "WorldFiles.h"

#include "LightFile.h"
#include "ReadResult.h"
#include "SceneFile.h"

#include <cstdio>

namespace xinfo {

namespace {

bool ends_with(const std::string& s, const std::string& tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

std::string quoted(const std::string& text)
{
    std::string t = text;
    while (!t.empty() && t.back() == ' ')
        t.pop_back();
    std::string out = "\"";
    for (unsigned char c : t) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20 || c >= 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}

std::string light_type(std::int32_t type)
{
    switch (type) {
    case 1: return "point";
    case 2: return "spot";
    case 3: return "directional";
    default: return "type(" + std::to_string(type) + ")";
    }
}

std::string on_off(std::uint8_t b)
{
    return b == 255 ? "on" : b == 0 ? "off" : "byte(" + std::to_string(b) + ")";
}

int show_scene(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    const blix::SceneFileData data = blix::parse_scene_file(bytes, blix::assets::file_label(path));
    if (!data.error.empty()) {
        std::fprintf(stderr, "%s\n", data.error.c_str());
        return 1;
    }
    for (std::size_t k = 0; k < data.records.size(); ++k) {
        const blix::SceneFileRecord& r = data.records[k];
        std::printf("object %zu name %s model %s model_id %.9g id2 %.9g position %.9g %.9g %.9g rotation %.9g %.9g "
                    "%.9g scale %.9g exists %d render %d spare %d event %s efficiency %.9g wear %.9g\n",
                    k, quoted(r.name).c_str(), quoted(r.model_name).c_str(), r.model_id, r.id2, r.position.x,
                    r.position.y, r.position.z, r.rotation_x, r.rotation_y, r.rotation_z, r.scale, r.exists,
                    r.render_flag, r.spare_flag, quoted(r.event).c_str(), r.efficiency, r.wear);
    }
    std::printf("records %zu\n", data.records.size());
    return 0;
}

int show_lights(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    const blix::LightFileData data = blix::parse_light_file(bytes, blix::assets::file_label(path));
    if (!data.error.empty()) {
        std::fprintf(stderr, "%s\n", data.error.c_str());
        return 1;
    }
    for (std::size_t k = 0; k < data.records.size(); ++k) {
        const blix::LightFileRecord& r = data.records[k];
        std::printf("light %zu name %s type %s %s position %.9g %.9g %.9g direction %.9g %.9g %.9g ambient %.9g %.9g "
                    "%.9g diffuse %.9g %.9g %.9g specular %.9g %.9g %.9g range %.9g phi %.9g theta %.9g "
                    "attenuation %.9g %.9g %.9g falloff %.9g\n",
                    k, quoted(r.name).c_str(), light_type(r.type).c_str(), on_off(r.enabled).c_str(), r.position.x,
                    r.position.y, r.position.z, r.direction.x, r.direction.y, r.direction.z, r.ambient[0],
                    r.ambient[1], r.ambient[2], r.diffuse[0], r.diffuse[1], r.diffuse[2], r.specular[0],
                    r.specular[1], r.specular[2], r.range, r.phi, r.theta, r.attenuation0, r.attenuation1,
                    r.attenuation2, r.falloff);
    }
    std::printf("lights %zu\n", data.records.size());
    return 0;
}

} // namespace

bool is_world_file(const std::string& path)
{
    return ends_with(path, ".scena") || ends_with(path, ".light");
}

int show_world_file(const std::string& path)
{
    auto bytes = blix::assets::read_file_bytes(path);
    if (!bytes) {
        std::fprintf(stderr, "%s\n", bytes.error().c_str());
        return 1;
    }
    return ends_with(path, ".scena") ? show_scene(path, bytes.value()) : show_lights(path, bytes.value());
}

} // namespace xinfo
