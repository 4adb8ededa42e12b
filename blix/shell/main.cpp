// blix entry: binds the collision library below the program's own folder,
// opens the window and runs the game.
#include "QuarvikLibrary.h"
#include "SdlWindow.h"
#include "SubMain.h"

#include <cstdio>

int main(int argc, char** argv)
{
    std::string error;
    const std::string folder = blix::executable_folder();
    const std::string path = folder + "dll/Quarvik_C_dll.so";
    if (!blix::load_quarvik(path, blix::quarvik(), error)) {
        std::fprintf(stderr, "blix: %s\n", error.c_str());
        return 1;
    }
    std::string command_line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            command_line += ' ';
        command_line += argv[i];
    }
    std::unique_ptr<blix::Window> window = blix::create_sdl_window(error);
    if (!window) {
        // No display: the start-up log is still written, then the failure is told.
        blix::quarvik().DozovLOG();
        std::fprintf(stderr, "blix: %s\n%s: %s\n", error.c_str(), blix::kCaption, blix::kStartupFailure);
        return 1;
    }
    return blix::Main(*window, command_line, folder);
}
