/*
 * Converts scene file bytes to SceneFileRecord values and back. read_record and put_record handle
 * one record each, using the same fields in the same order, and the record_file helpers wrap them.
 * Those helpers handle the header, the record count and the `keep` filter for parse_scene_file,
 * and build the output buffer for encode_scene_file. scene_record_finite is a separate check a
 * caller can run on each parsed record.
 */
#include "SceneFile.h"

#include "RecordFile.h"

#include <cmath>

namespace blix {

using namespace record_file;

std::string fit_text25(const std::string& text)
{
    return fit(text);
}

namespace {

// The widths read here add up to kSceneRecordSize: three 25-byte texts (75), eleven 4-byte floats
// (44) and three 2-byte flags (6) make 125, so any field added or removed must change that
// constant too.
SceneFileRecord read_record(assets::ByteCursor& in)
{
    SceneFileRecord r;
    r.name = read_text(in);
    r.model_name = read_text(in);
    r.model_id = in.f32();
    r.id2 = in.f32();
    r.spare_flag = in.i16();
    r.render_flag = in.i16();
    r.position.x = in.f32();
    r.position.y = in.f32();
    r.position.z = in.f32();
    r.rotation_x = in.f32();
    r.rotation_y = in.f32();
    r.rotation_z = in.f32();
    r.scale = in.f32();
    r.exists = in.i16();
    r.event = read_text(in);
    r.efficiency = in.f32();
    r.wear = in.f32();
    return r;
}

// Must mirror read_record field for field. The signed flags are written through their unsigned
// 16-bit pattern, so the default -1 goes out as 0xFFFF.
void put_record(std::vector<std::uint8_t>& out, const SceneFileRecord& r)
{
    put_text(out, r.name);
    put_text(out, r.model_name);
    put_f32(out, r.model_id);
    put_f32(out, r.id2);
    put_u16(out, std::uint16_t(r.spare_flag));
    put_u16(out, std::uint16_t(r.render_flag));
    put_f32(out, r.position.x);
    put_f32(out, r.position.y);
    put_f32(out, r.position.z);
    put_f32(out, r.rotation_x);
    put_f32(out, r.rotation_y);
    put_f32(out, r.rotation_z);
    put_f32(out, r.scale);
    put_u16(out, std::uint16_t(r.exists));
    put_text(out, r.event);
    put_f32(out, r.efficiency);
    put_f32(out, r.wear);
}

} // namespace

SceneFileData parse_scene_file(std::span<const std::uint8_t> bytes, const std::string& label,
                               const std::function<bool(const SceneFileRecord&)>& keep)
{
    return read_records<SceneFileData>(bytes, kSceneRecordSize, label, read_record, keep);
}

bool scene_record_finite(const SceneFileRecord& r)
{
    // Only the eleven floats are checked; the three flags and the texts are whole values that
    // cannot be NaN or infinite.
    for (const float v : {r.model_id, r.id2, r.position.x, r.position.y, r.position.z, r.rotation_x, r.rotation_y,
                          r.rotation_z, r.scale, r.efficiency, r.wear})
        if (!std::isfinite(v))
            return false;
    return true;
}

std::vector<std::uint8_t> encode_scene_file(const std::vector<SceneFileRecord>& records)
{
    return write_records(records, kSceneHeaderSize, kSceneRecordSize, put_record);
}

} // namespace blix
