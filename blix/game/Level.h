// Level: what the player sees outside the running game and what a level needs
// before its first frame: the shared game assets (loaded once), the intro and
// authors screens, and the set-up of one of the three arenas.
#pragma once

#include <string>

namespace blix {

// Once per run: collision stores sized, the loading picture, the ten shared
// textures and both characters.
void Load_Game_Assets();
void Show_Intro();
void Show_Authors();
// Builds level 1..3 (any other number builds level 1): collision stores,
// lights, the light pool, the floor and walls with their boxes, the models,
// the crates of the level's scene file, both players on their start cells.
// Runs before every round.
void Setup_Level(int level);
// Leaving a game: lights, level mesh, bomb scene, floor and the light pool.
void Release_Level();
// Release_All: the level mesh and the characters (textures go with the overlays).
void Release_Game_Assets();

// "level0n.x" for level n, and the light and scene file names made from it by
// replacing its last character ("level01.light", "level01.scena").
std::string Level_Name(int level);
std::string Light_File_Name(const std::string& level_name);
std::string Scene_File_Name(const std::string& level_name);

} // namespace blix
