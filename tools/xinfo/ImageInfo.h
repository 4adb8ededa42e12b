// xinfo on a texture image (BMP, JPEG or DDS), read by the same code the
// texture manager uses:
//   size W H      in pixels
//   format NAME   BMP, JPEG or DDS
#pragma once

#include <string>

namespace xinfo {

// True when the file's first bytes or its ending make it an image to show.
bool looks_like_image(const std::string& path);
// Prints the facts; a damaged file gives one line on stderr and 1.
int show_image(const std::string& path);

} // namespace xinfo
