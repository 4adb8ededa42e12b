// Built into the blix program itself: plugs the editor mode into the shell's
// hooks before main runs (windows, their event pump, the frame's overlays),
// lets the light loader rebuild the gizmos, and tells the editors which
// level runs when their windows are shown at a round start.
#include "EditorLevel.h"
#include "EditorOverlays.h"
#include "EditorWindows.h"
#include "GameHooks.h"
#include "GameRules.h"
#include "Level.h"

namespace {

void show_editors()
{
    blix::EditorLevel& level = blix::Editor_Level();
    const std::string level_name = blix::Level_Name(blix::Selected_Level);
    level.light_name = blix::Light_File_Name(level_name);
    level.light_file = blix::Media_Paths.Light + level.light_name;
    level.scene_name = blix::Scene_File_Name(level_name);
    level.scene_file = blix::Media_Paths.Scena + level.scene_name;
    level.first_player_position = [] { return blix::Players[0].position; };
    blix::Show_Editor_Windows();
}

void install()
{
    blix::GameHooks& hooks = blix::game_hooks();
    hooks.Show_Editors = show_editors;
    hooks.Pump_Editor_Windows = blix::Pump_Editor_Windows;
    hooks.Editor_Overlays = [] { blix::Editor_Overlays(); };
    hooks.Close_Editors = blix::Close_Editor_Windows;
    blix::Install_Light_Gizmo_Hooks();
}

const bool installed = (install(), true);

} // namespace
