#pragma once
// Texture file names as model files write them ("misc\\Ground.BMP") turned into
// files inside the texture folder. Backslashes and slashes both separate folders,
// and a name whose letter case differs from the file on disk still finds it.
// A name never leads outside the folder: absolute names, drive letters and ".."
// resolve to nothing.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace blix::assets {

// The name as a relative path with '/' separators, or nothing when it would
// leave the folder or is empty.
std::optional<std::string> normalize_texture_name(std::string_view name);

// The existing regular file inside `folder` that `name` refers to, or nothing.
std::optional<std::filesystem::path> resolve_texture_path(const std::filesystem::path& folder, std::string_view name);

} // namespace blix::assets
