// The scene file: the placed objects of one level ("level01.scena" beside
// "level01.x"). Binary, little-endian, no padding: a 4-byte float holding the
// number of records minus 1 (-1.0 for none), then 125-byte records. Texts are
// 25 single bytes padded with spaces. Bytes after the last record are ignored.
//
// This part only turns bytes into records and back; Scena_3D does the rest.
// It needs no device, so the inspector and the fuzz build use it as it is.
#pragma once

#include "Math.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace blix {

constexpr std::size_t kSceneHeaderSize = 4;
constexpr std::size_t kSceneRecordSize = 125;
constexpr std::size_t kSceneTextSize = 25;
// The most records a level takes from its scene file (the first ones): twelve
// times the largest shipped level (84 crates), low enough that the game keeps
// its full pace (BM_GameFrameCrowded on one Mesa thread: about 0.015 ms of
// CPU per crate; 4,096 crates took a frame from 14 ms to 78 ms).
constexpr std::size_t kSceneRecordLimit = 1024;

// One record as stored (the cached world matrix and the model library are not).
struct SceneFileRecord {
    std::string name;        // 25 bytes
    std::string model_name;  // 25 bytes
    float model_id = 0;
    float id2 = 0;
    std::int16_t spare_flag = -1;
    std::int16_t render_flag = -1;
    Vector3 position{};
    float rotation_x = 0, rotation_y = 0, rotation_z = 0; // degrees
    float scale = 1;
    std::int16_t exists = -1;
    std::string event;       // 25 bytes
    float efficiency = 0;
    float wear = 0;
};

struct SceneFileData {
    float header = -1.0f;                  // as stored
    std::vector<SceneFileRecord> records;  // the whole records read, in file order
    std::string error;                     // empty when every announced record was read
};

// Reads the records the header announces. A header that is negative or NaN
// announces none; one that announces more than the bytes hold (infinite
// included) gives the whole records there are and an error naming `label`.
// Texts come back as 25 bytes with control bytes turned into spaces.
// With `keep`, only the records it accepts are stored (the loaders' limits).
SceneFileData parse_scene_file(std::span<const std::uint8_t> bytes, const std::string& label,
                               const std::function<bool(const SceneFileRecord&)>& keep = {});

// True when every number of the record is finite. A record with a NaN or
// infinite position, angle or scale could be neither drawn nor broken, so
// the loader leaves it out.
bool scene_record_finite(const SceneFileRecord& record);

// The file bytes for `records` (all of them, in order); texts are fitted to
// 25 bytes.
std::vector<std::uint8_t> encode_scene_file(const std::vector<SceneFileRecord>& records);

// A text as it is held and stored: cut or padded with spaces to 25 bytes.
std::string fit_text25(const std::string& text);

} // namespace blix
