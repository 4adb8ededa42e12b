// Any bytes through the light file reader; what it accepts must write back and
// read again to the same records.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "LightFile.h"

namespace {

// Compares two records field by field. Numeric and vector fields go through memcmp of their bytes,
// so a NaN read from the input still equals itself after the round trip and -0 is told apart from
// +0; names, flag and type use ==.
bool same(const blix::LightFileRecord& a, const blix::LightFileRecord& b)
{
    const auto bits = [](const auto& x, const auto& y) { return std::memcmp(&x, &y, sizeof x) == 0; };
    return a.name == b.name && a.enabled == b.enabled && a.type == b.type && bits(a.position, b.position) &&
           bits(a.direction, b.direction) && bits(a.ambient, b.ambient) && bits(a.diffuse, b.diffuse) &&
           bits(a.specular, b.specular) && bits(a.range, b.range) && bits(a.phi, b.phi) && bits(a.theta, b.theta) &&
           bits(a.attenuation0, b.attenuation0) && bits(a.attenuation1, b.attenuation1) &&
           bits(a.attenuation2, b.attenuation2) && bits(a.falloff, b.falloff);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Whatever the parser accepts, possibly nothing, must not claim more whole records than the
    // input has bytes for (size / kLightRecordSize).
    const blix::LightFileData first = blix::parse_light_file(std::span<const std::uint8_t>(data, size), "f.light");
    if (first.records.size() > size / blix::kLightRecordSize)
        std::abort();
    // The accepted records are encoded and parsed again; this second parse must report no error
    // and give exactly as many records.
    const std::vector<std::uint8_t> bytes = blix::encode_light_file(first.records);
    const blix::LightFileData second = blix::parse_light_file(bytes, "f.light");
    if (!second.error.empty() || second.records.size() != first.records.size())
        std::abort();
    // Each record must come back unchanged, and every accepted name must be exactly kLightNameSize
    // characters long, whatever bytes the input held there.
    for (std::size_t i = 0; i < first.records.size(); ++i)
        if (!same(first.records[i], second.records[i]) || first.records[i].name.size() != blix::kLightNameSize)
            std::abort();
    return 0;
}
