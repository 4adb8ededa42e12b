#pragma once
// Inflates the MSZIP body of a compressed X file ("tzip"/"bzip").
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "ReadResult.h"

namespace blix::assets {

// A compressed X file may inflate to this much and no more (the same bound as
// an MD2 model's expanded keyframes).
inline constexpr std::size_t kMaxInflatedSize = std::size_t(256) << 20;

// `file` is the whole file, header included. On success the result is the
// inflated body that follows the 16-byte header. Messages start with the field
// at fault ("block 2: ..."); the caller prefixes the file name.
ReadResult<std::vector<std::uint8_t>> inflate_mszip(std::span<const std::uint8_t> file);

} // namespace blix::assets
