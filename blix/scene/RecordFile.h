// Pieces the scene and light files share: both start with a float holding the
// number of records minus 1, then fixed-size little-endian records with
// 25-byte texts. The programs load either file whole before they replace what
// they hold with it, and save it through a temporary file.
#pragma once

#include "ByteCursor.h"
#include "FileOutcome.h"
#include "ReadResult.h"
#include "SafeFile.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <span>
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

// Reads the header and the records it announces, each of `record_size` bytes
// with `read_record(in)`, and stores those `keep(record)` accepts (every one
// when `keep` is empty). A file shorter than the header gives no records; one
// that announces more than the bytes hold gives the whole records there are.
// Either way `error` names `label`. `Data` holds `header`, `records` and
// `error`, as the scene and light file data do.
template <class Data, class ReadRecord, class Keep>
Data read_records(std::span<const std::uint8_t> bytes, std::size_t record_size, const std::string& label,
                  ReadRecord read_record, const Keep& keep)
{
    Data data;
    assets::ByteCursor in(bytes);
    data.header = in.f32();
    if (in.failed()) {
        data.error = label + ": header: the file is shorter than 4 bytes";
        return data;
    }
    const std::size_t whole = in.remaining() / record_size;
    bool short_file = false;
    const std::size_t count = announced_records(data.header, whole, short_file);
    // Grown as needed beyond that: a header is no reason to allocate.
    data.records.reserve(std::min<std::size_t>(count, 4096));
    for (std::size_t k = 0; k < count; ++k) {
        auto record = read_record(in);
        if (!keep || keep(record))
            data.records.push_back(std::move(record));
    }
    if (short_file)
        data.error = short_file_message(label, whole, in.remaining());
    return data;
}

// The file bytes for `records`: the header, then each record written with
// `put_record(out, record)` in `record_size` bytes.
template <class Record, class PutRecord>
std::vector<std::uint8_t> write_records(const std::vector<Record>& records, std::size_t header_size,
                                        std::size_t record_size, PutRecord put_record)
{
    std::vector<std::uint8_t> out;
    out.reserve(header_size + records.size() * record_size);
    put_f32(out, float(records.size()) - 1.0f);
    for (const Record& r : records)
        put_record(out, r);
    return out;
}

// What a loader takes of a file at most: the first `count` playable records.
// `what` names them in the message ("scene records", "lights").
struct RecordLimit {
    std::size_t count;
    const char* what;
};

// What a loader keeps of a file's records, one by one as they are read:
// those `playable` accepts (no number that is not finite), up to the first
// `limit.count` of them. It counts what it leaves out.
template <class Record, class Playable>
struct RecordKeeper {
    RecordLimit limit;
    Playable playable;
    std::size_t read = 0, kept = 0, not_finite = 0, over = 0;

    bool operator()(const Record& record)
    {
        ++read;
        if (!playable(record)) {
            ++not_finite;
            return false;
        }
        if (kept == limit.count) {
            ++over;
            return false;
        }
        ++kept;
        return true;
    }

    // Naming `label`, how many were left out and why; empty when none was.
    std::string message(const std::string& label) const
    {
        if (not_finite + over == 0)
            return {};
        std::string why;
        if (over)
            why = std::to_string(over) + " beyond the first " + std::to_string(limit.count) + " " + limit.what;
        if (not_finite)
            why += (why.empty() ? "" : ", ") + std::to_string(not_finite) + " with a number that is not finite";
        return label + ": " + std::to_string(not_finite + over) + " of " + std::to_string(read) +
               " records left out (" + why + ")";
    }
};

// The last few "left out" lines the loaders told, for the editors to show in
// their status lines when a level opens; the editors take them.
inline std::vector<std::string>& Left_Out_Notices()
{
    static std::vector<std::string> notices;
    return notices;
}

// A loader's way with a file: it must be listed under exactly `bare_name`,
// and it is read whole and parsed with `parse(bytes, label, keep)`, which
// leaves out the records `playable` refuses and those beyond `limit` (said on
// stderr, as the programs' messages are), before `replace(records)` puts the
// rest in place of what was held, so a file that is missing or cannot be read
// changes nothing. The outcome counts the records taken and carries what the
// parse found wrong and what was left out.
template <class Parse, class Replace, class Playable>
FileOutcome load_records(const std::string& path, const std::string& bare_name, Parse parse, Replace replace,
                         RecordLimit limit, Playable playable)
{
    const std::string label = assets::file_label(path);
    FileOutcome out;
    if (!listed_as(path, bare_name)) {
        out.ok = false;
        out.found = false;
        out.message = label + ": no such file (as \"" + bare_name + "\")";
        return out;
    }
    auto bytes = assets::read_file_bytes(path);
    if (!bytes) {
        out.ok = false;
        out.message = bytes.error();
        return out;
    }
    using Data = decltype(parse(bytes.value(), label, {}));
    using Record = typename decltype(Data::records)::value_type;
    RecordKeeper<Record, Playable> keeper{limit, playable};
    const auto data = parse(bytes.value(), label, [&keeper](const Record& r) { return keeper(r); });
    const std::string left_out = keeper.message(label);
    if (!left_out.empty()) {
        std::fprintf(stderr, "%s\n", left_out.c_str());
        auto& notices = Left_Out_Notices();
        if (notices.size() >= 4)
            notices.erase(notices.begin());
        notices.push_back(left_out);
    }
    replace(data.records);
    out.records = data.records.size();
    if (!data.error.empty() || !left_out.empty()) {
        out.ok = false;
        out.message = data.error.empty() ? left_out : left_out.empty() ? data.error : data.error + "; " + left_out;
    }
    return out;
}

// A save: `bytes` replace the file at `path` only once they are wholly on
// disk; the outcome counts the `records` written.
inline FileOutcome save_records(const std::string& path, std::span<const std::uint8_t> bytes, std::size_t records)
{
    FileOutcome out = replace_file(path, bytes);
    if (out)
        out.records = records;
    return out;
}

} // namespace blix::record_file
