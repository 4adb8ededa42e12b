// Any bytes through the scene file reader; what it accepts must write back and
// read again to the same records.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "SceneFile.h"

namespace {

// Compares two records field by field. Numeric and vector fields go through memcmp of their bytes,
// so NaN and signed zero must survive bit for bit; names, event and the flags use ==.
bool same(const blix::SceneFileRecord& a, const blix::SceneFileRecord& b)
{
    const auto bits = [](const auto& x, const auto& y) { return std::memcmp(&x, &y, sizeof x) == 0; };
    return a.name == b.name && a.model_name == b.model_name && a.event == b.event && bits(a.model_id, b.model_id) &&
           bits(a.id2, b.id2) && a.spare_flag == b.spare_flag && a.render_flag == b.render_flag &&
           bits(a.position, b.position) && bits(a.rotation_x, b.rotation_x) && bits(a.rotation_y, b.rotation_y) &&
           bits(a.rotation_z, b.rotation_z) && bits(a.scale, b.scale) && a.exists == b.exists &&
           bits(a.efficiency, b.efficiency) && bits(a.wear, b.wear);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Whatever the parser accepts, possibly nothing, must not claim more whole records than the
    // input has bytes for (size / kSceneRecordSize).
    const blix::SceneFileData first = blix::parse_scene_file(std::span<const std::uint8_t>(data, size), "f.scena");
    if (first.records.size() > size / blix::kSceneRecordSize)
        std::abort();
    // The accepted records are encoded and parsed again; this second parse must report no error
    // and give exactly as many records.
    const std::vector<std::uint8_t> bytes = blix::encode_scene_file(first.records);
    const blix::SceneFileData second = blix::parse_scene_file(bytes, "f.scena");
    if (!second.error.empty() || second.records.size() != first.records.size())
        std::abort();
    // Each record must come back unchanged, and every accepted name must be exactly kSceneTextSize
    // characters long, whatever the input held there.
    for (std::size_t i = 0; i < first.records.size(); ++i)
        if (!same(first.records[i], second.records[i]) || first.records[i].name.size() != blix::kSceneTextSize)
            std::abort();
    return 0;
}
