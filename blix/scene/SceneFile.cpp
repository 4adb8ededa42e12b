#include "SceneFile.h"

#include "RecordFile.h"

namespace blix {

using namespace record_file;

std::string fit_text25(const std::string& text)
{
    return fit(text);
}

SceneFileData parse_scene_file(std::span<const std::uint8_t> bytes, const std::string& label)
{
    SceneFileData data;
    assets::ByteCursor in(bytes);
    data.header = in.f32();
    if (in.failed()) {
        data.error = label + ": header: the file is shorter than 4 bytes";
        return data;
    }
    const std::size_t whole = in.remaining() / kSceneRecordSize;
    bool short_file = false;
    const std::size_t count = announced_records(data.header, whole, short_file);
    data.records.reserve(count);
    for (std::size_t k = 0; k < count; ++k) {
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
        data.records.push_back(std::move(r));
    }
    if (short_file)
        data.error = short_file_message(label, whole, in.remaining());
    return data;
}

std::vector<std::uint8_t> encode_scene_file(const std::vector<SceneFileRecord>& records)
{
    std::vector<std::uint8_t> out;
    out.reserve(kSceneHeaderSize + records.size() * kSceneRecordSize);
    put_f32(out, float(records.size()) - 1.0f);
    for (const SceneFileRecord& r : records) {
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
    return out;
}

} // namespace blix
