// File helpers the scene and light files share: a save that replaces a file
// only once the new bytes are wholly on disk, and the loaders' look-up of a
// file by its exact listed name.
#pragma once

#include "FileOutcome.h"

#include <cstdint>
#include <span>
#include <string>

namespace blix {

// Writes `bytes` to a temporary file in the folder of `path` and renames it
// over `path`. On any failure the temporary file is removed, `path` is left
// as it was and the outcome says why (naming the file).
FileOutcome replace_file(const std::string& path, std::span<const std::uint8_t> bytes);

// True when a regular file exists at `path` and the folder lists it under
// exactly `bare_name` (case-sensitive; a name with a folder in it never matches).
bool listed_as(const std::string& path, const std::string& bare_name);

} // namespace blix
