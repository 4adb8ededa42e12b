// blix entry: binds the collision library and starts its log.
#include "QuarvikLibrary.h"

#include <cstdio>

int main(int argc, char** argv)
{
    std::string error;
    const std::string path = blix::executable_folder() + "dll/Quarvik_C_dll.so";
    if (!blix::load_quarvik(path, blix::quarvik(), error)) {
        std::fprintf(stderr, "blix: %s\n", error.c_str());
        return 1;
    }
    blix::quarvik().DozovLOG();
    return 0;
}
