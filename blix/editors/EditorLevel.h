// What the editors need of the level that is running, told to them by the
// level set-up (the editors sit below the game and cannot ask it): the
// level's light and scene files and where the first player stands.
#pragma once

#include "Math.h"

#include <functional>
#include <string>

namespace blix {

struct EditorLevel {
    // Full paths and bare file names of the running level's light and scene
    // files; empty before a level was set up.
    std::string light_file, light_name;
    std::string scene_file, scene_name;
    // The first player's position ("Pridaj svetlo" puts new lights at his
    // feet); the origin when unset.
    std::function<Vector3()> first_player_position;
};

// The program's one record, filled by the level set-up.
EditorLevel& Editor_Level();

// Puts what the last loads of light and scene files left out into the light
// and object editors' status lines (done each time the windows are shown).
void Show_Left_Out_Notices();

} // namespace blix
