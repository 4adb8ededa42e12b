// blix entry: binds the collision library below the program's own folder,
// checks that the media are there, makes the data folder the working folder
// (so the library's "log.txt" lands there), opens the window and runs the game.
#include "DataFolder.h"
#include "EditorHooks.h"
#include "FrontEndScreens.h"
#include "GameHookTable.h"
#include "GameRules.h"
#include "GlDevice.h"
#include "Globals.h"
#include "Level.h"
#include "NetPlay.h"
#include "PlayerInput.h"
#include "QuarvikLibrary.h"
#include "SafeFile.h"
#include "SdlGamepads.h"
#include "SdlWindow.h"
#include "Settings.h"
#include "SubMain.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

// A start that cannot go on: told on stderr and, for a player who started
// the game from a desktop, in a message box.
int refuse_to_start(const std::string& reason)
{
    std::fprintf(stderr, "blix: %s\n", reason.c_str());
    if (!blix::message_boxes_to_stderr())
        blix::show_message_box(blix::kCaption, reason);
    return 1;
}

// The composition root: every module the program is made of plugs itself
// into the shell's hooks here, in this order, and nowhere before main.
void install_modules()
{
    blix::Install_Overlay_Hooks();
    blix::Install_Game_Hooks();
    blix::Install_Player_Hooks();
    // The editors sit below the game: the game tells them which level runs.
    blix::Install_Editor_Hooks([](blix::EditorLevel& level) {
        const std::string level_name = blix::Level_Name(blix::Selected_Level);
        level.light_name = blix::Light_File_Name(level_name);
        level.light_file = blix::Media_Paths.Light + level.light_name;
        level.scene_name = blix::Scene_File_Name(level_name);
        level.scene_file = blix::Media_Paths.Scena + level.scene_name;
        level.first_player_position = [] { return blix::Players[0].position; };
    });
}

} // namespace

int main(int argc, char** argv)
{
    std::string error;
    const std::string folder = blix::executable_folder();
    if (folder.empty())
        return refuse_to_start("cannot find the program's own folder");
    install_modules();
    const std::string path = folder + "dll/Quarvik_C_dll.so";
    if (!blix::load_quarvik(path, blix::quarvik(), error))
        return refuse_to_start(error);
    const std::string home = blix::media_home(folder);
    std::error_code missing;
    if (!std::filesystem::is_directory(home + "media", missing))
        return refuse_to_start("the media folder " + home + "media/ is missing");

    // The folder of the media, or the user's data folder when it is read-only;
    // never the folder blix happened to be started from.
    const std::string data = blix::choose_data_folder(home, blix::user_data_folder("blix"));
    blix::Set_Data_Folders(home, data.empty() ? home : data);
    if (chdir(blix::Data_Folder().c_str()) != 0)
        return refuse_to_start("cannot enter the folder " + blix::Data_Folder());
    // What an editor's save killed half-way left in the folders the editors save to.
    for (const std::string& base : {home, blix::Data_Folder()})
        for (const char* files : {"media/Light/", "media/Scena/"})
            blix::remove_stale_temporary_files(base + files, {".light", ".scena"});

    // The player's choices; without a settings file the game plays as it always has.
    blix::Load_Settings(blix::Settings_Path());

    std::string command_line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            command_line += ' ';
        command_line += argv[i];
    }
    // "--host [PORT]" and "--join HOST[:PORT]": network play, on top of the game's hooks.
    blix::Install_Net_Hooks(command_line);
    blix::draw_software_frames_on_this_thread();
    std::unique_ptr<blix::Window> window = blix::create_sdl_window(error);
    if (!window) {
        // No display: the start-up log is still written, then the failure is told.
        blix::quarvik().DozovLOG();
        std::fprintf(stderr, "blix: %s\n%s: %s\n", error.c_str(), blix::kCaption, blix::kStartupFailure);
        return 1;
    }
    // Without pads (or without SDL's game-controller support) the keyboard plays alone.
    std::string pad_error;
    const std::unique_ptr<blix::Gamepads> pads = blix::create_sdl_gamepads(pad_error);
    blix::set_active_gamepads(pads.get());
    const int status = blix::Main(*window, command_line, home);
    blix::set_active_gamepads(nullptr);
    return status;
}
