// blix_showcase entry: binds the collision library below the program's own
// folder (as blix does), opens the window and runs the showcase.
#include "QuarvikLibrary.h"
#include "SdlWindow.h"
#include "Showcase.h"

#include <cstdio>

int main()
{
    std::string error;
    const std::string folder = blix::executable_folder();
    if (!blix::load_quarvik(folder + "dll/Quarvik_C_dll.so", blix::quarvik(), error)) {
        std::fprintf(stderr, "blix_showcase: %s\n", error.c_str());
        return 1;
    }
    std::unique_ptr<blix::Window> window = blix::create_sdl_window(error);
    if (!window) {
        std::fprintf(stderr, "blix_showcase: %s\n", error.c_str());
        return 1;
    }
    return blix::Run_Showcase(*window, folder);
}
