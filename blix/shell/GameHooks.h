// The points where the game, its assets, overlays, particles and editors plug
// into the shell's loops. Each is empty until the module that owns it sets
// it; an empty hook does nothing. The defaults give a running shell with
// nothing to show: an empty overlay list, no level, no players.
#pragma once

#include <functional>
#include <string>

namespace blix {

// What the round-end sequence decided for the current pass.
enum class RoundEndOutcome {
    Continue,   // go on with this pass
    NewRound,   // the level was set up again: start a new round
    FrontEnd    // Return_To_Front_End was called: back to the menu
};

// What a pass of the settings page came to.
enum class SettingsPageOutcome { Same, Changed, Leave };

struct GameHooks {
    // Front end.
    std::function<void()> Load_Game_Assets;
    std::function<void()> Show_Intro;
    std::function<void()> Show_Authors;
    // 2D overlays.
    std::function<void()> Clear_Overlays;
    std::function<void()> Render_Overlays;
    std::function<void(const std::string& id, bool show)> Set_Overlay_Visible;
    std::function<void(float x, float y, float width, float height, bool show, const std::string& path,
                       const std::string& id)>
        Add_Overlay;
    // Menu keys beyond the menu's own (the computer opponent's "6"), read at
    // every key poll of the menu; true when the picture changed.
    std::function<bool()> Menu_Keys;
    // A text box over the menu (network play's address), read at every pass
    // of the menu before its keys: while it returns true it has the keyboard
    // and the menu's own keys (Escape too) are not read. `changed` asks for
    // the picture to be drawn again.
    std::function<bool(bool& changed)> Menu_Text_Box;
    // Unset or true: the match in play may pause ("P", the window's focus).
    // A match over the network never does: the other machine plays on.
    std::function<bool()> Match_Can_Pause;
    // The settings page (menu key "9"): built once when it opens; its keys,
    // read at every pass while it shows, tell whether it stays (and whether
    // its picture changed) or goes back to the menu; its text is drawn over
    // the overlays whenever the page is presented.
    std::function<void()> Show_Settings;
    std::function<SettingsPageOutcome()> Settings_Keys;
    std::function<void()> Draw_Settings;
    // Keys given by other devices than the keyboard (gamepads): true once per
    // press of what stands for the key of that name ("Quarvik_1"...).
    std::function<bool(const std::string& name)> Other_Key_Pressed;
    // Level and round.
    std::function<void()> Reset_Losses;      // both players' duel losses, at every menu key poll
    std::function<void(int level)> Setup_Level;
    std::function<void()> Reset_Statistics;  // per-player statistics, at every round start
    std::function<void()> Add_Bonus_Icons;   // the head-up display's icons, at every round start
    std::function<void()> Show_Editors;      // light and object editor windows
    // The editor windows out of sight while the end pictures show; the next
    // round start shows them again.
    std::function<void()> Hide_Editors;
    std::function<void(int player)> Update_Player;
    std::function<void()> Update_Round;
    // The players' lights and the camera as Update_Round places them, for
    // what is drawn before the characters.
    std::function<void()> Place_Camera_And_Lights;
    // Unset: an aborted match goes back to the menu, anything else continues.
    std::function<RoundEndOutcome()> Round_End_Sequence;
    std::function<void()> Draw_Main_Scene;
    std::function<void()> Draw_Level_Meshes; // walls (the level mesh), then the floor
    std::function<void()> Draw_Bomb_Scene;
    std::function<void(int player)> Draw_Floor_Light;
    // The flames on the floor where blasts reached, under the particles.
    std::function<void()> Draw_Blast_Flames;
    std::function<void()> Update_Particles;
    // The particles as they stand, not moved (a paused match).
    std::function<void()> Draw_Particles;
    std::function<void()> Editor_Overlays;
    // Runs the editor windows' waiting events, after the main window's.
    std::function<void()> Pump_Editor_Windows;
    std::function<void()> Draw_Head_Up_Display;
    // Return_To_Front_End: lights, level mesh, bomb scene, floor, 3D batch.
    std::function<void()> Release_Level;
    // Release_All: textures and the level mesh set; editor windows.
    std::function<void()> Release_Assets;
    std::function<void()> Close_Editors;
};

GameHooks& game_hooks();

// Calls a hook when it is set.
template <typename Hook, typename... Args>
void call_hook(const Hook& hook, Args&&... args)
{
    if (hook)
        hook(std::forward<Args>(args)...);
}

} // namespace blix
