/*
 * Builds small X files in memory for the reader tests. BinaryX appends 16-bit token ids and their
 * payloads, low byte first, to one buffer through chained calls. body() returns the bare token
 * stream, and file() puts the 16-byte binary header with the chosen float size in front of it.
 * ms_zip wraps any body, binary or text, in compressed framing: a 16-byte header, a 4-byte total
 * size, then for each block two 16-bit sizes, the 'CK' signature and raw deflate data. Tests
 * corrupt bytes at these fixed offsets directly.
 */
#pragma once
// Small X files built in memory: a text writer is plain text; the binary writer
// emits the token stream, and msZip() packs either body into MSZIP blocks.
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

namespace fixtures {

using Bytes = std::vector<std::uint8_t>;

// Copies the characters as bytes, with no terminator.
inline Bytes bytes_of(const std::string& s) { return Bytes(s.begin(), s.end()); }

class BinaryX {
public:
    // float_bits picks 4- or 8-byte floats in floats() and the size text in the header.
    explicit BinaryX(int float_bits = 32) : float_bits_(float_bits) {}

    BinaryX& tok(std::uint16_t id) { put16(id); return *this; }
    // A name is token 1, a 32-bit length and the bytes, with no terminator.
    BinaryX& name(const std::string& s) { put16(1); put32(std::uint32_t(s.size())); raw(s); return *this; }
    // A string is token 2, a length and the bytes, followed by token 20.
    BinaryX& str(const std::string& s) { put16(2); put32(std::uint32_t(s.size())); raw(s); put16(20); return *this; }
    BinaryX& integer(std::uint32_t v) { put16(3); put32(v); return *this; }
    // The 16 payload bytes are just the counting sequence 0 to 15.
    BinaryX& guid() { put16(5); for (int i = 0; i < 16; ++i) out_.push_back(std::uint8_t(i)); return *this; }
    // A list token is followed by a 32-bit count and then each value.
    BinaryX& ints(std::initializer_list<std::uint32_t> v) {
        put16(6);
        put32(std::uint32_t(v.size()));
        for (auto x : v) put32(x);
        return *this;
    }
    BinaryX& floats(std::initializer_list<double> v) {
        put16(7);
        put32(std::uint32_t(v.size()));
        for (double d : v) {
            // A double is written as its low 32 bits, then its high 32 bits.
            if (float_bits_ == 64) {
                std::uint64_t bits;
                std::memcpy(&bits, &d, 8);
                put32(std::uint32_t(bits));
                put32(std::uint32_t(bits >> 32));
            } else {
                // In 32-bit mode each value is narrowed to float before its bits are copied.
                float f = float(d);
                std::uint32_t bits;
                std::memcpy(&bits, &f, 4);
                put32(bits);
            }
        }
        return *this;
    }
    BinaryX& open() { return tok(10); }
    BinaryX& close() { return tok(11); }
    const Bytes& body() const { return out_; }
    Bytes file() const {
        // "xof 0303bin " plus four digits makes exactly 16 header bytes.
        std::string head = std::string("xof 0303bin ") + (float_bits_ == 64 ? "0064" : "0032");
        Bytes f(head.begin(), head.end());
        f.insert(f.end(), out_.begin(), out_.end());
        return f;
    }
    // put16 and put32 are public so tests can write raw counts and lengths with no payload behind
    // them.
    void put16(std::uint16_t v) { out_.push_back(std::uint8_t(v)); out_.push_back(std::uint8_t(v >> 8)); }
    void put32(std::uint32_t v) { for (int i = 0; i < 4; ++i) out_.push_back(std::uint8_t(v >> (8 * i))); }

private:
    void raw(const std::string& s) { out_.insert(out_.end(), s.begin(), s.end()); }
    int float_bits_;
    Bytes out_;
};

// Packs `body` into MSZIP blocks of at most `block` bytes, each deflated with the
// previous block as its dictionary, behind a header naming `format` ("tzip"/"bzip").
inline Bytes ms_zip(std::span<const std::uint8_t> body, const std::string& format, std::size_t block = 32768) {
    // The format must be four characters to keep the header at 16 bytes.
    std::string head = "xof 0303" + format + "0032";
    Bytes out(head.begin(), head.end());
    // The total counts the 16 header bytes on top of the uncompressed body.
    std::uint32_t total = std::uint32_t(body.size() + 16);
    for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(total >> (8 * i)));
    for (std::size_t at = 0; at < body.size(); at += block) {
        std::size_t n = std::min(block, body.size() - at);
        z_stream zs{};
        // Negative window bits give raw deflate, with no zlib header or checksum around each
        // block.
        deflateInit2(&zs, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
        if (at > 0) {
            // The dictionary is up to 32768 bytes of the uncompressed body just before the block.
            // With small blocks this spans several earlier blocks, so the reader must carry
            // history across them.
            std::size_t dict = std::min<std::size_t>(at, 32768);
            deflateSetDictionary(&zs, body.data() + at - dict, uInt(dict));
        }
        // deflateBound plus headroom lets one Z_FINISH call finish the whole block.
        Bytes packed(deflateBound(&zs, uLong(n)) + 16);
        zs.next_in = const_cast<Bytef*>(body.data() + at);
        zs.avail_in = uInt(n);
        zs.next_out = packed.data();
        zs.avail_out = uInt(packed.size());
        deflate(&zs, Z_FINISH);
        std::size_t used = packed.size() - zs.avail_out;
        deflateEnd(&zs);
        // The stored compressed size counts the two 'CK' bytes. Both sizes fit 16 bits only while
        // blocks stay at or below 65535 bytes.
        std::uint16_t raw = std::uint16_t(n), comp = std::uint16_t(used + 2);
        out.push_back(std::uint8_t(raw)); out.push_back(std::uint8_t(raw >> 8));
        out.push_back(std::uint8_t(comp)); out.push_back(std::uint8_t(comp >> 8));
        out.push_back('C'); out.push_back('K');
        out.insert(out.end(), packed.begin(), packed.begin() + std::ptrdiff_t(used));
    }
    return out;
}

} // namespace fixtures
