// Built into the blix program itself: plugs the 2D overlays and the front-end
// screens into the shell's hooks before main runs.
#include "FrontEndScreens.h"

namespace {
const bool installed = (blix::Install_Overlay_Hooks(), true);
} // namespace
