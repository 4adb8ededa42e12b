// A copy of the built blix whose level 1 holds only the crates a test or
// benchmark places, for matches that must end quickly: the program and its
// collision library copied (blix finds its media beside its own file), the
// build's other media linked, and a scene file of plain crates written.
#pragma once

#include "SceneFile.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

namespace testsupport {

// Makes `game` (below a test's own folder) from the build's program folder
// `build`; level 1 holds a crate at each (x, z) of `crates`. The program's path.
inline std::filesystem::path copy_game_with_crates(const std::filesystem::path& build,
                                                   const std::filesystem::path& game,
                                                   const std::vector<std::pair<float, float>>& crates)
{
    namespace fs = std::filesystem;
    fs::create_directories(game / "media/Scena");
    fs::copy(build / "blix", game / "blix");
    fs::copy(build / "dll", game / "dll", fs::copy_options::recursive);
    for (const auto& entry : fs::directory_iterator(build / "media"))
        if (entry.path().filename() != "Scena")
            fs::create_directory_symlink(entry.path(), game / "media" / entry.path().filename());
    std::vector<blix::SceneFileRecord> records;
    for (const auto& [x, z] : crates) {
        blix::SceneFileRecord r;
        r.name = "Krabica";
        r.model_name = "bedna";
        r.id2 = float(records.size());
        r.position = {x, 0, z};
        r.event = "None";
        records.push_back(r);
    }
    const std::vector<std::uint8_t> bytes = blix::encode_scene_file(records);
    std::ofstream(game / "media/Scena/level01.scena", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return game / "blix";
}

} // namespace testsupport
