// The light file: the lights of one level ("level01.light" beside
// "level01.x"). Binary, little-endian, no padding: a 4-byte float holding the
// number of records minus 1 (-1.0 for none), then 118-byte records:
//   name (25 bytes, padded with spaces), on/off byte (255 on, 0 off), type
//   (32-bit integer), position, direction, ambient, diffuse, specular (three
//   floats each), range, phi, theta, attenuation0, attenuation1,
//   attenuation2, falloff. The spot angles are in degrees.
// Bytes after the last record are ignored.
//
// This part only turns bytes into records and back; the light set does the
// rest. It needs no device, so the inspector and the fuzz build use it.
#pragma once

#include "Math.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace blix {

constexpr std::size_t kLightHeaderSize = 4;
constexpr std::size_t kLightRecordSize = 118;
constexpr std::size_t kLightNameSize = 25;
// The most lights a level takes from its light file (the first ones): far
// above any real level, low enough that the game and its editors keep pace.
constexpr std::size_t kLightRecordLimit = 256;

struct LightFileRecord {
    std::string name;           // 25 bytes
    std::uint8_t enabled = 255; // 255 on, 0 off; other values as stored
    std::int32_t type = 1;      // 1 point, 2 spot, 3 directional
    Vector3 position{};
    Vector3 direction{};
    float ambient[3] = {0, 0, 0};
    float diffuse[3] = {0, 0, 0};
    float specular[3] = {0, 0, 0};
    float range = 0;
    float phi = 0;              // degrees
    float theta = 0;            // degrees
    float attenuation0 = 0, attenuation1 = 0, attenuation2 = 0;
    float falloff = 0;
};

struct LightFileData {
    float header = -1.0f;                  // as stored
    std::vector<LightFileRecord> records;  // the whole records read, in file order
    std::string error;                     // empty when every announced record was read
};

// Reads the records the header announces. A header that is negative or NaN
// announces none; one that announces more than the bytes hold (infinite
// included) gives the whole records there are and an error naming `label`.
// Names come back as 25 bytes with control bytes turned into spaces.
// With `keep`, only the records it accepts are stored (the loaders' limits).
LightFileData parse_light_file(std::span<const std::uint8_t> bytes, const std::string& label,
                               const std::function<bool(const LightFileRecord&)>& keep = {});

// True when every number of the record is finite. One NaN colour would
// darken the whole arena, so the loader leaves such a light out.
bool light_record_finite(const LightFileRecord& record);

// The file bytes for `records` (all of them, in order); names are fitted to 25 bytes.
std::vector<std::uint8_t> encode_light_file(const std::vector<LightFileRecord>& records);

} // namespace blix
