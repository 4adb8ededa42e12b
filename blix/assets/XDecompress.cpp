#include "XDecompress.h"

#include <isa-l/igzip_lib.h>

#include <algorithm>
#include <memory>

#include "ByteCursor.h"

namespace blix::assets {

namespace {

ReadResult<std::vector<std::uint8_t>> inflate_blocks(std::span<const std::uint8_t> file) {
    using R = ReadResult<std::vector<std::uint8_t>>;
    constexpr std::size_t kBlockLimit = 32768;
    ByteCursor cur(file);
    cur.seek(16);
    std::uint32_t declared = cur.u32();
    if (cur.failed()) return R::fail("compressed size field missing");
    if (declared < 16) return R::fail("compressed size field " + std::to_string(declared) + " is smaller than the header");
    std::size_t expected = std::size_t(declared) - 16;
    if (expected > kMaxInflatedSize)
        return R::fail("compressed size field " + std::to_string(declared) + " is above the limit of " +
                       std::to_string(kMaxInflatedSize >> 20) + " MiB");
    // Every block of at least 6 bytes inflates to at most 32 KiB: a larger claim cannot be true.
    std::size_t possible = (cur.remaining() / 6 + 1) * kBlockLimit;
    if (expected > possible) return R::fail("compressed size field " + std::to_string(declared) + " is larger than the blocks can hold");

    // Nothing is reserved on the size field's word: the output grows block by
    // block, as the blocks inflate, so only data that is there takes memory.
    std::vector<std::uint8_t> out;
    // The inflate state is large (about 85 KiB): it lives on the heap, is left
    // uninitialised by new (isal_inflate_init sets what it needs) and is reset
    // for every block.
    std::unique_ptr<inflate_state> zs(new inflate_state);
    isal_inflate_init(zs.get());
    int block = 0;
    std::string error;
    while (!cur.at_end()) {
        std::uint16_t raw_size = cur.u16();
        std::uint16_t packed_size = cur.u16();
        std::uint8_t c = cur.u8(), k = cur.u8();
        std::string where = "block " + std::to_string(block);
        if (cur.failed()) { error = where + ": truncated block header"; break; }
        if (c != 'C' || k != 'K') { error = where + ": missing CK signature"; break; }
        if (packed_size < 2 || std::size_t(packed_size - 2) > cur.remaining()) {
            error = where + ": compressed size " + std::to_string(packed_size) + " runs past the end";
            break;
        }
        if (raw_size > kBlockLimit) { error = where + ": block size " + std::to_string(raw_size) + " above 32768"; break; }
        if (out.size() + raw_size > expected) { error = where + ": more data than the size field announces"; break; }
        isal_inflate_reset(zs.get());
        if (!out.empty()) {
            // Each block is a raw deflate stream whose dictionary is the output so far.
            std::size_t dict = std::min<std::size_t>(out.size(), kBlockLimit);
            if (isal_inflate_set_dict(zs.get(), out.data() + out.size() - dict, std::uint32_t(dict)) != COMP_OK) {
                error = where + ": inflate reset failed";
                break;
            }
        }
        // Inflate straight behind what is there.
        const std::size_t at = out.size();
        out.resize(at + raw_size);
        zs->next_in = const_cast<std::uint8_t*>(cur.data() + cur.position());
        zs->avail_in = std::uint32_t(packed_size - 2);
        zs->next_out = out.data() + at;
        zs->avail_out = std::uint32_t(raw_size);
        int rc = isal_inflate(zs.get());
        std::size_t produced = raw_size - zs->avail_out;
        bool finished = rc == ISAL_DECOMP_OK && zs->block_state == ISAL_BLOCK_FINISH;
        if (rc == ISAL_DECOMP_OK && !finished && zs->avail_out == 0) {
            // The stream may want to write more than the block header promises.
            std::uint8_t probe[64];
            zs->next_out = probe;
            zs->avail_out = sizeof probe;
            rc = isal_inflate(zs.get());
            produced += sizeof probe - zs->avail_out;
            finished = rc == ISAL_DECOMP_OK && zs->block_state == ISAL_BLOCK_FINISH;
        }
        if (!finished && produced <= raw_size) { error = where + ": corrupt deflate data"; break; }
        if (produced != raw_size) {
            error = where + ": inflates to " + (produced > raw_size ? "more than " + std::to_string(raw_size) : std::to_string(produced)) +
                    " bytes, header says " + std::to_string(raw_size);
            break;
        }
        cur.skip(packed_size - 2);
        ++block;
    }
    if (!error.empty()) return R::fail(error);
    if (out.size() != expected)
        return R::fail("inflated " + std::to_string(out.size()) + " bytes, size field says " + std::to_string(expected));
    return R::ok(std::move(out));
}

} // namespace

ReadResult<std::vector<std::uint8_t>> inflate_mszip(std::span<const std::uint8_t> file) {
    return without_abort("blocks", [&] { return inflate_blocks(file); });
}

} // namespace blix::assets
