#pragma once
// Inflates the MSZIP body of a compressed X file ("tzip"/"bzip").
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "ReadResult.h"

namespace blix::assets {

// `file` is the whole file, header included. On success the result is the
// inflated body that follows the 16-byte header. Messages start with the field
// at fault ("block 2: ..."); the caller prefixes the file name.
ReadResult<std::vector<std::uint8_t>> inflate_mszip(std::span<const std::uint8_t> file);

} // namespace blix::assets
