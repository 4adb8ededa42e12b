/*
 * Turns light-file bytes into LightFileRecord lists and back. read_record and put_record walk the
 * fields in the same order, so a written record reads back unchanged in layout. The record_file
 * helpers handle the header, the record count and the fixed record size.
 */
#include "LightFile.h"

#include "RecordFile.h"

#include <cmath>

namespace blix {

using namespace record_file;

namespace {

Vector3 read_vector(assets::ByteCursor& in)
{
    Vector3 v;
    v.x = in.f32();
    v.y = in.f32();
    v.z = in.f32();
    return v;
}

void read_colour(assets::ByteCursor& in, float (&c)[3])
{
    for (float& x : c)
        x = in.f32();
}

void put_vector(std::vector<std::uint8_t>& out, const Vector3& v)
{
    put_f32(out, v.x);
    put_f32(out, v.y);
    put_f32(out, v.z);
}

void put_colour(std::vector<std::uint8_t>& out, const float (&c)[3])
{
    for (float x : c)
        put_f32(out, x);
}

// The field order here must match put_record and the 118-byte layout. It adds up as 25 (name) + 1
// (on/off) + 4 (type) + 15 × 4 (two vectors and three colours) + 7 × 4 (the remaining floats) =
// 118.
LightFileRecord read_record(assets::ByteCursor& in)
{
    LightFileRecord r;
    r.name = read_text(in);
    r.enabled = in.u8();
    r.type = in.i32();
    r.position = read_vector(in);
    r.direction = read_vector(in);
    read_colour(in, r.ambient);
    read_colour(in, r.diffuse);
    read_colour(in, r.specular);
    r.range = in.f32();
    // Phi comes before theta in the file, and reading them in the other order would swap the spot
    // angles.
    r.phi = in.f32();
    r.theta = in.f32();
    r.attenuation0 = in.f32();
    r.attenuation1 = in.f32();
    r.attenuation2 = in.f32();
    r.falloff = in.f32();
    return r;
}

void put_record(std::vector<std::uint8_t>& out, const LightFileRecord& r)
{
    put_text(out, r.name);
    put_u8(out, r.enabled);
    // The cast to unsigned keeps the same 32 bits, so the type is written as the stored bit
    // pattern.
    put_u32(out, std::uint32_t(r.type));
    put_vector(out, r.position);
    put_vector(out, r.direction);
    put_colour(out, r.ambient);
    put_colour(out, r.diffuse);
    put_colour(out, r.specular);
    put_f32(out, r.range);
    put_f32(out, r.phi);
    put_f32(out, r.theta);
    put_f32(out, r.attenuation0);
    put_f32(out, r.attenuation1);
    put_f32(out, r.attenuation2);
    put_f32(out, r.falloff);
}

} // namespace

LightFileData parse_light_file(std::span<const std::uint8_t> bytes, const std::string& label,
                               const std::function<bool(const LightFileRecord&)>& keep)
{
    // read_records reads the header and steps through kLightRecordSize-byte records. Only records
    // that `keep` accepts are stored.
    return read_records<LightFileData>(bytes, kLightRecordSize, label, read_record, keep);
}

bool light_record_finite(const LightFileRecord& r)
{
    // Covers all 22 floating-point fields. The name, on/off byte and type are integers or text and
    // need no check.
    const float numbers[] = {r.position.x, r.position.y, r.position.z, r.direction.x, r.direction.y, r.direction.z,
                             r.ambient[0], r.ambient[1], r.ambient[2], r.diffuse[0], r.diffuse[1], r.diffuse[2],
                             r.specular[0], r.specular[1], r.specular[2], r.range, r.phi, r.theta,
                             r.attenuation0, r.attenuation1, r.attenuation2, r.falloff};
    // Returns false at the first NaN or infinity.
    for (const float v : numbers)
        if (!std::isfinite(v))
            return false;
    return true;
}

std::vector<std::uint8_t> encode_light_file(const std::vector<LightFileRecord>& records)
{
    // write_records writes the 4-byte header and then one kLightRecordSize record per entry, in
    // order.
    return write_records(records, kLightHeaderSize, kLightRecordSize, put_record);
}

} // namespace blix
