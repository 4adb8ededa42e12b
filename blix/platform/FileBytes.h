// Reading a whole data file (texture, mesh, model, sound) into memory: the one
// way the engine opens its media. The file is opened without blocking and
// anything that is not a regular file (a FIFO, a device, a folder) is refused
// before a byte is read, so a planted FIFO cannot hang the program.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace blix {

// True with the file's bytes in `out`; false with a one-line reason in `error`
// ("cannot open: No such file or directory", "not a regular file", ...). The
// reason does not name the file: callers put their own label in front.
bool read_regular_file(const std::string& path, std::vector<std::uint8_t>& out, std::string& error);

} // namespace blix
