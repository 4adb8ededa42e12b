// Scena_3D's save and load through the scene file.
#include "Scena_3D.h"

#include "Manazer_Objektov_3D.h"
#include "RecordFile.h"
#include "SceneFile.h"

namespace blix {

FileOutcome Scena_3D::Uloz_databazu_sceny(const std::string& FileName) const
{
    // Deleted instances are left out, so the file holds the existing ones
    // packed in index order.
    std::vector<SceneFileRecord> records;
    for (const Scene_Instance& o : objects_) {
        if (o.exists == 0)
            continue;
        SceneFileRecord r;
        r.name = o.name;
        r.model_name = o.model_name;
        r.model_id = o.model_id;
        r.id2 = o.id2;
        r.spare_flag = o.spare_flag;
        r.render_flag = o.render_flag;
        r.position = o.position;
        r.rotation_x = o.rotation_x;
        r.rotation_y = o.rotation_y;
        r.rotation_z = o.rotation_z;
        r.scale = o.scale;
        r.exists = o.exists;
        r.event = o.event;
        r.efficiency = o.efficiency;
        r.wear = o.wear;
        records.push_back(std::move(r));
    }
    return record_file::save_records(FileName, encode_scene_file(records), records.size());
}

FileOutcome Scena_3D::Nacitaj_databazu_sceny(const std::string& FileName, const std::string& hladaj,
                                             Manazer_Objektov_3D& Zoznam)
{
    const auto replace_scene = [&](const std::vector<SceneFileRecord>& records) {
        Resetuj_Scenu();
        objects_.reserve(records.size());
        for (std::size_t k = 0; k < records.size(); ++k) {
            const SceneFileRecord& r = records[k];
            // The stored model id, id2 and flags are not used: the model is
            // looked up afresh by name and id2 is the place in the file.
            std::string model = r.model_name;
            Pridaj_objekt(model, r.name, float(k), r.position, r.rotation_x, r.rotation_y, r.rotation_z, r.scale,
                          Zoznam);
            Pridaj_vlastnosti(r.event, r.efficiency, r.wear);
        }
    };
    // The whole file is read before the scene is touched: a file that cannot
    // be read leaves the scene as it was.
    return record_file::load_records(FileName, hladaj, parse_scene_file, replace_scene,
                                     {kSceneRecordLimit, "scene records"}, scene_record_finite);
}

} // namespace blix
