// xinfo's listing of a scene file (.scena) and a light file (.light).
#pragma once

#include <string>

namespace xinfo {

// True when `path` names a scene or light file by its extension.
bool is_world_file(const std::string& path);
// Prints one line per record and a count line; a file it cannot read gives a
// one-line reason on stderr. Returns the exit status (0 or 1).
int show_world_file(const std::string& path);

} // namespace xinfo
