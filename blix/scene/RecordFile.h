// Pieces the scene and light files share: both start with a float holding the
// number of records minus 1, then fixed-size little-endian records with
// 25-byte texts.
#pragma once

#include "ByteCursor.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace blix::record_file {

constexpr std::size_t kTextSize = 25;

// The programs read "k = 0, 1, ... while k <= header": a header h >= 0
// announces floor(h) + 1 records, a negative or NaN header none. The result is
// capped at `limit` (the whole records the bytes hold), so an absurd header
// neither allocates nor loops past the file; `short_file` tells it was capped.
inline std::size_t announced_records(float header, std::size_t limit, bool& short_file)
{
    short_file = false;
    if (!(header >= 0.0f))
        return 0;
    const double wanted = std::floor(double(header)) + 1.0;
    if (wanted > double(limit)) {
        short_file = true;
        return limit;
    }
    return std::size_t(wanted);
}

// A text cut or padded with spaces to 25 bytes.
inline std::string fit(const std::string& text)
{
    std::string s = text.substr(0, kTextSize);
    s.resize(kTextSize, ' ');
    return s;
}

// 25 single bytes; a control byte (NUL included) becomes a space, so the text
// stays printable and keeps its length. Other bytes are kept as they are.
inline std::string read_text(assets::ByteCursor& in)
{
    char raw[kTextSize];
    in.bytes(raw, kTextSize);
    std::string s(raw, kTextSize);
    for (char& c : s)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = ' ';
    return s;
}

inline void put_u8(std::vector<std::uint8_t>& out, std::uint8_t v) { out.push_back(v); }

inline void put_u16(std::vector<std::uint8_t>& out, std::uint16_t v)
{
    out.push_back(std::uint8_t(v & 0xFF));
    out.push_back(std::uint8_t(v >> 8));
}

inline void put_u32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(std::uint8_t(v >> (8 * i)));
}

inline void put_f32(std::vector<std::uint8_t>& out, float f)
{
    std::uint32_t u;
    std::memcpy(&u, &f, 4);
    put_u32(out, u);
}

inline void put_text(std::vector<std::uint8_t>& out, const std::string& text)
{
    const std::string fitted = fit(text);
    out.insert(out.end(), fitted.begin(), fitted.end());
}

// The message for a file that ends before the records its header announces.
inline std::string short_file_message(const std::string& label, std::size_t whole, std::size_t left_over)
{
    return label + ": record " + std::to_string(whole + 1) + ": the file ends " +
           (left_over ? "inside the record" : "before it") + " (the header announces more than " +
           std::to_string(whole) + " records)";
}

} // namespace blix::record_file
