// File helpers the scene and light files share: a save that replaces a file
// only once the new bytes are wholly on disk, and the loaders' look-up of a
// file by its exact listed name.
#pragma once

#include "FileOutcome.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace blix {

// Writes `bytes` to a temporary file in the folder of `path` and renames it
// over `path`. On any failure the temporary file is removed, `path` is left
// as it was and the outcome says why (naming the file).
FileOutcome replace_file(const std::string& path, std::span<const std::uint8_t> bytes);

// Removes from `folder` what a save killed half-way left behind: regular
// files named as replace_file names its temporary files (".NAME.XXXXXX",
// six letters or digits at the end) for a NAME ending in one of `extensions`
// (".scena"...), last changed more than a minute ago. Nothing else is
// touched: no other name, no link, no folder, no fresh file (a save may be
// under way). Returns how many were removed.
std::size_t remove_stale_temporary_files(const std::string& folder, const std::vector<std::string>& extensions);

// True when a regular file exists at `path` and the folder lists it under
// exactly `bare_name` (case-sensitive; a name with a folder in it never matches).
bool listed_as(const std::string& path, const std::string& bare_name);

} // namespace blix
