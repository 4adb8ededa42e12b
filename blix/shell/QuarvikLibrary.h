// The collision library as blix sees it: loaded at start-up from
// dll/Quarvik_C_dll.so below the program's own folder, its twelve exports bound
// by name. blix never links the library.
#pragma once

#include "Quarvik_C_dll.h"

#include <string>

namespace blix {

struct QuarvikLibrary {
    DozovLOG_fn DozovLOG = nullptr;
    DatabazaVertexovSET_fn DatabazaVertexovSET = nullptr;
    DatabazaVertexovADD_fn DatabazaVertexovADD = nullptr;
    DatabazaVertexovKolizia_fn DatabazaVertexovKolizia = nullptr;
    Kolizia_fn Kolizia = nullptr;
    DatabazaBBoxuSET_fn DatabazaBBoxuSET = nullptr;
    DatabazaBBoxuADD_fn DatabazaBBoxuADD = nullptr;
    DatabazaBBoxuDetekcia_fn DatabazaBBoxuDetekcia = nullptr;
    DatabazaBBoxuMinY_fn DatabazaBBoxuMinY = nullptr;
    DatabazaBBoxuMaxY_fn DatabazaBBoxuMaxY = nullptr;
    Rotacia_Okolo_Y_fn Rotacia_Okolo_Y = nullptr;
    AnimateLinearDLL_fn AnimateLinearDLL = nullptr;

    void* handle = nullptr;
};

// The folder that holds the running executable (from /proc/self/exe), with a
// trailing '/'. Empty when it cannot be found.
std::string executable_folder();

// Opens the library at `path` and binds all twelve exports. On failure returns
// false, leaves `library` unbound and puts a one-line reason into `error`.
bool load_quarvik(const std::string& path, QuarvikLibrary& library, std::string& error);

// The process-wide binding used by the game, filled once at start-up.
QuarvikLibrary& quarvik();

} // namespace blix
