// blix_showcase entry: binds the collision library below the program's own
// folder (as blix does), works in the same data folder as blix (so the
// library's "log.txt" never lands in the folder it was started from), opens
// the window and runs the showcase. The showcase draws its own scenes through
// its own loop: it plugs nothing into the shell's hooks.
#include "DataFolder.h"
#include "QuarvikLibrary.h"
#include "SdlWindow.h"
#include "Showcase.h"

#include <unistd.h>

#include <cstdio>

int main()
{
    std::string error;
    const std::string folder = blix::executable_folder();
    if (folder.empty()) {
        std::fprintf(stderr, "blix_showcase: cannot find the program's own folder\n");
        return 1;
    }
    if (!blix::load_quarvik(folder + "dll/Quarvik_C_dll.so", blix::quarvik(), error)) {
        std::fprintf(stderr, "blix_showcase: %s\n", error.c_str());
        return 1;
    }
    const std::string home = blix::media_home(folder);
    const std::string data = blix::choose_data_folder(home, blix::user_data_folder("blix"));
    blix::Set_Data_Folders(home, data.empty() ? home : data);
    if (chdir(blix::Data_Folder().c_str()) != 0) {
        std::fprintf(stderr, "blix_showcase: cannot enter the folder %s\n", blix::Data_Folder().c_str());
        return 1;
    }
    std::unique_ptr<blix::Window> window = blix::create_sdl_window(error);
    if (!window) {
        std::fprintf(stderr, "blix_showcase: %s\n", error.c_str());
        return 1;
    }
    return blix::Run_Showcase(*window, home);
}
