/*
 * Splits the body of an X file into tokens, in either the text or the binary encoding. scan picks
 * the encoding, next and peek give one token of lookahead, and fast_number lets a caller read
 * plain text numbers and their separators without building tokens. Name, string, GUID and list
 * tokens point into the body instead of copying it, so the body must outlive them. Errors are
 * sticky: fail keeps the first message and moves to the end, and every later scan returns an Error
 * token.
 */
#include "XTokenizer.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

namespace blix::assets {
namespace {

// Character classes by table: the text scanner asks for them on every byte.
enum : std::uint8_t { kSpace = 1, kDelim = 2, kDigit = 4 };
// NUL and the usual whitespace count as both space and delimiter, so they end a bare word. '#' and
// '/' are not delimiters; they are checked separately wherever a comment may start.
constexpr auto kCharClass = [] {
    std::array<std::uint8_t, 256> table{};
    for (unsigned char c : {' ', '\t', '\r', '\n', '\0', '\f', '\v'}) table[c] = kSpace | kDelim;
    for (unsigned char c : {'{', '}', '[', ']', '(', ')', ',', ';', '<', '>', '"'}) table[c] = kDelim;
    for (int c = '0'; c <= '9'; ++c) table[std::size_t(c)] = kDigit;
    return table;
}();
inline bool is_space(std::uint8_t c) { return kCharClass[c] & kSpace; }
inline bool is_delim(std::uint8_t c) { return kCharClass[c] & kDelim; }
inline bool is_digit(std::uint8_t c) { return kCharClass[c] & kDigit; }
// Used only to recognize GUIDs between angle brackets.
bool is_hex(std::uint8_t c) { return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// ASCII case folding only: lowercase letters are shifted by 32 to upper case and all other bytes
// compare unchanged, so "Dword" matches "DWORD".
bool iequal(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = char(x - 32);
        if (y >= 'a' && y <= 'z') y = char(y - 32);
        if (x != y) return false;
    }
    return true;
}

struct Keyword { std::string_view text; XTok kind; XPrim prim; };
// Keywords match without regard to case; LPSTR reads as STRING and BYTE as UCHAR.
constexpr Keyword kKeywords[] = {
    {"template", XTok::Template, XPrim::Void}, {"array", XTok::Array, XPrim::Void},
    {"WORD", XTok::Type, XPrim::Word},         {"DWORD", XTok::Type, XPrim::Dword},
    {"FLOAT", XTok::Type, XPrim::Float},       {"DOUBLE", XTok::Type, XPrim::Double},
    {"CHAR", XTok::Type, XPrim::Char},         {"UCHAR", XTok::Type, XPrim::Uchar},
    {"SWORD", XTok::Type, XPrim::Sword},       {"SDWORD", XTok::Type, XPrim::Sdword},
    {"STRING", XTok::Type, XPrim::String},     {"LPSTR", XTok::Type, XPrim::String},
    {"UNICODE", XTok::Type, XPrim::Unicode},   {"CSTRING", XTok::Type, XPrim::Cstring},
    {"BYTE", XTok::Type, XPrim::Uchar},
};

} // namespace

// Any float_bits other than 64 means 4-byte elements in binary float lists.
XTokenizer::XTokenizer(std::span<const std::uint8_t> body, bool binary, int float_bits)
    : data_(body.data()), size_(body.size()), binary_(binary), float_bytes_(float_bits == 64 ? 8 : 4) {}

// peek scans at most once until next consumes the token; peek_start_ keeps the position where that
// scan began.
const XToken& XTokenizer::peek() {
    if (!has_peek_) {
        peek_start_ = pos_;
        peeked_ = scan();
        has_peek_ = true;
    }
    return peeked_;
}

bool XTokenizer::fast_number(double& real, bool& integral) {
    // Refused in binary, after an error, and while a peeked token is pending, since pos_ already
    // lies past that token. A refusal changes no state, so the caller can fall back to next().
    if (binary_ || has_peek_ || !error_.empty()) return false;
    std::size_t p = pos_, line = line_;
    for (;;) {
        while (p < size_ && is_space(data_[p])) {
            if (data_[p] == '\n') ++line;
            ++p;
        }
        if (p >= size_) return false;
        std::uint8_t c = data_[p];
        // Commas and semicolons between numbers are taken as separators; the one after the last
        // number is consumed by the next call.
        if (c == ',' || c == ';') { ++p; continue; }
        if (c == '#' || (c == '/' && p + 1 < size_ && data_[p + 1] == '/')) {
            while (p < size_ && data_[p] != '\n') ++p;
            continue;
        }
        break;
    }
    std::size_t start = p;
    bool neg = false;
    if (data_[p] == '-' || data_[p] == '+') { neg = data_[p] == '-'; ++p; }
    std::uint64_t mantissa = 0;
    int digits = 0, fraction = 0;
    bool dot = false;
    // At most 18 digits in all keep the mantissa below 10^18, well inside 64 bits; longer numbers
    // go to the general scanner.
    while (p < size_ && is_digit(data_[p])) {
        if (++digits > 18) return false;
        mantissa = mantissa * 10 + (data_[p++] - '0');
    }
    if (p < size_ && data_[p] == '.') {
        dot = true;
        ++p;
        while (p < size_ && is_digit(data_[p])) {
            if (++digits > 18) return false;
            mantissa = mantissa * 10 + (data_[p++] - '0');
            ++fraction;
        }
    }
    if (digits == 0) return false;
    // The number must end at a delimiter or a comment, so forms such as 1e5 or 1.#IND00 return
    // false here and are left to scan_text.
    if (p < size_ && !is_delim(data_[p]) && !(data_[p] == '/' && p + 1 < size_ && data_[p + 1] == '/')) return false;
    static constexpr double kPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10,
                                        1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};
    // Without a dot the value must fit in 32 bits, like scan_text's integer path. A mantissa above
    // 2^53 could not be held exactly as a double.
    if (!dot && mantissa > 0xffffffffull) return false;
    if (mantissa > (1ull << 53)) return false;
    // Both operands are exact, so the quotient is the correctly rounded value.
    real = double(mantissa) / kPow10[fraction];
    // Example: -12.50 gives mantissa 1250 and fraction 2, so 1250 / 100 = 12.5, then -12.5 with
    // integral false.
    if (neg) real = -real;
    integral = !dot;
    // On success the number counts as the current token, so where() reports its line.
    token_line_ = line;
    token_pos_ = start;
    pos_ = p;
    line_ = line;
    return true;
}

XToken XTokenizer::next() {
    if (has_peek_) {
        has_peek_ = false;
        return peeked_;
    }
    return scan();
}

std::string XTokenizer::where() const {
    // The body starts after the 16-byte file header, so adding 16 reports positions within the
    // whole file.
    if (binary_) return "byte " + std::to_string(token_pos_ + 16);
    return "line " + std::to_string(token_line_);
}

XToken XTokenizer::fail(std::string message) {
    if (error_.empty()) error_ = std::move(message);
    // Moving to the end and keeping only the first message makes every later scan return Error
    // with the original reason.
    pos_ = size_;
    XToken t;
    t.kind = XTok::Error;
    return t;
}

XToken XTokenizer::scan() {
    if (!error_.empty()) {
        XToken t;
        t.kind = XTok::Error;
        return t;
    }
    return binary_ ? scan_binary() : scan_text();
}

XToken XTokenizer::scan_text() {
    // Whitespace and comments.
    for (;;) {
        while (pos_ < size_ && is_space(data_[pos_])) {
            if (data_[pos_] == '\n') ++line_;
            ++pos_;
        }
        if (pos_ >= size_) break;
        std::uint8_t c = data_[pos_];
        if (c == '#' || (c == '/' && pos_ + 1 < size_ && data_[pos_ + 1] == '/')) {
            while (pos_ < size_ && data_[pos_] != '\n') ++pos_;
            continue;
        }
        break;
    }
    // The token's start is recorded after whitespace and comments are skipped, for where().
    token_line_ = line_;
    token_pos_ = pos_;
    XToken t;
    if (pos_ >= size_) {
        t.kind = XTok::End;
        return t;
    }
    std::uint8_t c = data_[pos_];
    auto single = [&](XTok kind) {
        ++pos_;
        t.kind = kind;
        return t;
    };
    switch (c) {
    case '{': return single(XTok::LBrace);
    case '}': return single(XTok::RBrace);
    case '[': return single(XTok::LBracket);
    case ']': return single(XTok::RBracket);
    case '(': return single(XTok::LParen);
    case ')': return single(XTok::RParen);
    case ',': return single(XTok::Comma);
    case ';': return single(XTok::Semicolon);
    case '>': return single(XTok::RAngle);
    // A string runs to the next quote with no escapes and may span lines; its text excludes the
    // quotes.
    case '"': {
        std::size_t start = pos_ + 1;
        std::size_t end = start;
        while (end < size_ && data_[end] != '"') {
            if (data_[end] == '\n') ++line_;
            ++end;
        }
        if (end >= size_) return fail("string without closing quote");
        t.kind = XTok::String;
        t.text = std::string_view(reinterpret_cast<const char*>(data_ + start), end - start);
        pos_ = end + 1;
        return t;
    }
    // A '<' followed by 1 to 40 hex digits and dashes and then a '>' is a GUID whose text excludes
    // the brackets; anything else is a lone LAngle.
    case '<': {
        std::size_t end = pos_ + 1;
        while (end < size_ && end - pos_ <= 40 && (is_hex(data_[end]) || data_[end] == '-')) ++end;
        if (end < size_ && data_[end] == '>' && end - pos_ > 1) {
            t.kind = XTok::Guid;
            t.text = std::string_view(reinterpret_cast<const char*>(data_ + pos_ + 1), end - pos_ - 1);
            pos_ = end + 1;
            return t;
        }
        return single(XTok::LAngle);
    }
    default:
        break;
    }
    // A '.' not followed by a digit is a Dot, while ".5" goes on to the number path.
    if (c == '.' && (pos_ + 1 >= size_ || !is_digit(data_[pos_ + 1]))) return single(XTok::Dot);

    // A word is tried as a number when it starts with a digit, or with a sign or dot followed by a
    // digit or a dot.
    bool numeric = is_digit(c) || ((c == '-' || c == '+' || c == '.') && pos_ + 1 < size_ &&
                                   (is_digit(data_[pos_ + 1]) || data_[pos_ + 1] == '.'));
    std::size_t start = pos_;
    std::size_t end = pos_;
    // A bare word runs to the next delimiter, so a name such as 3DSMesh_1 stays in one piece.
    while (end < size_ && !is_delim(data_[end])) {
        // '#' belongs to a number only in the 1.#IND00 / 1.#QNAN0 forms; elsewhere it starts a comment.
        if (data_[end] == '#' && (!numeric || end == start || data_[end - 1] != '.')) break;
        if (data_[end] == '/' && end + 1 < size_ && data_[end + 1] == '/') break;
        ++end;
    }
    if (end == start) return fail("unexpected character");
    pos_ = end;
    const char* s = reinterpret_cast<const char*>(data_ + start);
    std::size_t n = end - start;
    t.text = std::string_view(s, n);
    if (numeric) {
        const char* p = s;
        const char* e = s + n;
        bool neg = false;
        if (*p == '+' || *p == '-') { neg = *p == '-'; ++p; }
        // Whole numbers of up to nine digits are the common case: read them directly.
        const char* q = p;
        std::uint64_t v = 0;
        while (q < e && is_digit(static_cast<std::uint8_t>(*q)) && q - p < 10) v = v * 10 + std::uint64_t(*q++ - '0');
        if (q == e && q != p && v <= 0xffffffffull) {
            t.kind = XTok::Integer;
            // A negative integer keeps its two's-complement 32-bit pattern in integer, so -5 gives
            // 4294967291 while real holds -5.
            t.integer = neg ? std::uint32_t(0u - std::uint32_t(v)) : std::uint32_t(v);
            t.real = neg ? -double(v) : double(v);
            return t;
        }
        // Broken exporters write 1.#IND00, -1.#QNAN0 and the like; read them as 0.
        if (std::string_view(s, n).find('#') != std::string_view::npos) {
            t.kind = XTok::Float;
            t.real = 0.0;
            return t;
        }
        double d = 0.0;
        // The sign was removed first because from_chars does not accept a leading '+'; general
        // accepts both fixed and exponent forms.
        auto r = std::from_chars(p, e, d, std::chars_format::general);
        if (r.ec == std::errc() && r.ptr == e) {
            t.kind = XTok::Float;
            t.real = neg ? -d : d;
            return t;
        }
        // A magnitude beyond the range of double reads as 0 instead of failing.
        if (r.ec == std::errc::result_out_of_range) {
            t.kind = XTok::Float;
            t.real = 0.0;
            return t;
        }
        // Not a number after all (a name such as 3DSMesh_1).
    }
    // A word that is not a number is looked up among the keywords; anything else, including a word
    // that failed as a number, is a Name.
    for (const Keyword& k : kKeywords) {
        if (t.text.size() == k.text.size() && iequal(t.text, k.text)) {
            t.kind = k.kind;
            t.prim = k.prim;
            return t;
        }
    }
    t.kind = XTok::Name;
    return t;
}

XToken XTokenizer::scan_binary() {
    // A binary token begins with a 2-byte little-endian id; for punctuation and keywords the id is
    // the whole token.
    token_pos_ = pos_;
    XToken t;
    if (pos_ >= size_) {
        t.kind = XTok::End;
        return t;
    }
    if (size_ - pos_ < 2) return fail("truncated token");
    std::uint16_t id = std::uint16_t(data_[pos_] | (data_[pos_ + 1] << 8));
    pos_ += 2;
    auto need = [&](std::size_t n) { return size_ - pos_ >= n; };
    auto read_u32 = [&]() {
        std::uint32_t v = std::uint32_t(data_[pos_]) | (std::uint32_t(data_[pos_ + 1]) << 8) |
                          (std::uint32_t(data_[pos_ + 2]) << 16) | (std::uint32_t(data_[pos_ + 3]) << 24);
        pos_ += 4;
        return v;
    };
    switch (id) {
    // A 4-byte length comes before the bytes, which carry no NUL. A STRING token is followed by a
    // 2-byte terminator, which is skipped.
    case 1: case 2: {  // NAME, STRING
        if (!need(4)) return fail("truncated name length");
        std::uint32_t len = read_u32();
        if (!need(len)) return fail("name length " + std::to_string(len) + " runs past the end");
        t.kind = id == 1 ? XTok::Name : XTok::String;
        t.text = std::string_view(reinterpret_cast<const char*>(data_ + pos_), len);
        pos_ += len;
        if (id == 2) {
            if (!need(2)) return fail("string without terminator");
            pos_ += 2;
        }
        return t;
    }
    case 3:  // INTEGER
        if (!need(4)) return fail("truncated integer");
        t.kind = XTok::Integer;
        t.integer = read_u32();
        t.real = double(t.integer);
        return t;
    case 5:  // GUID
        if (!need(16)) return fail("truncated GUID");
        t.kind = XTok::Guid;
        t.text = std::string_view(reinterpret_cast<const char*>(data_ + pos_), 16);
        pos_ += 16;
        return t;
    // List elements are not copied: list points into the body and count times element_size bytes
    // are skipped. Comparing count with the remaining bytes divided by the element size keeps
    // count * elem from overflowing.
    case 6: case 7: {  // INTEGER_LIST, FLOAT_LIST
        if (!need(4)) return fail("truncated list length");
        std::uint32_t count = read_u32();
        std::size_t elem = id == 6 ? 4 : std::size_t(float_bytes_);
        if (count > (size_ - pos_) / elem) return fail("list of " + std::to_string(count) + " values runs past the end");
        t.kind = id == 6 ? XTok::IntList : XTok::FloatList;
        t.list = data_ + pos_;
        t.count = count;
        t.element_size = std::uint8_t(elem);
        pos_ += std::size_t(count) * elem;
        return t;
    }
    case 10: t.kind = XTok::LBrace; return t;
    case 11: t.kind = XTok::RBrace; return t;
    case 12: t.kind = XTok::LParen; return t;
    case 13: t.kind = XTok::RParen; return t;
    case 14: t.kind = XTok::LBracket; return t;
    case 15: t.kind = XTok::RBracket; return t;
    case 16: t.kind = XTok::LAngle; return t;
    case 17: t.kind = XTok::RAngle; return t;
    case 18: t.kind = XTok::Dot; return t;
    case 19: t.kind = XTok::Comma; return t;
    case 20: t.kind = XTok::Semicolon; return t;
    case 31: t.kind = XTok::Template; return t;
    case 52: t.kind = XTok::Array; return t;
    default:
        // Ids 40 to 51 are the primitive type keywords in table order, so 42 is FLOAT and 48 maps
        // to Void.
        if (id >= 40 && id <= 51) {
            static constexpr XPrim prims[] = {XPrim::Word, XPrim::Dword, XPrim::Float, XPrim::Double,
                                              XPrim::Char, XPrim::Uchar, XPrim::Sword, XPrim::Sdword,
                                              XPrim::Void, XPrim::String, XPrim::Unicode, XPrim::Cstring};
            t.kind = XTok::Type;
            t.prim = prims[id - 40];
            return t;
        }
        return fail("unknown token id " + std::to_string(id));
    }
}

// Token kinds as they read in error messages.
const char* to_string(XTok kind) {
    switch (kind) {
    case XTok::End: return "end of file";
    case XTok::Error: return "error";
    case XTok::Name: return "name";
    case XTok::String: return "string";
    case XTok::Integer: return "integer";
    case XTok::Float: return "number";
    case XTok::Guid: return "GUID";
    case XTok::IntList: return "integer list";
    case XTok::FloatList: return "float list";
    case XTok::LBrace: return "'{'";
    case XTok::RBrace: return "'}'";
    case XTok::LParen: return "'('";
    case XTok::RParen: return "')'";
    case XTok::LBracket: return "'['";
    case XTok::RBracket: return "']'";
    case XTok::LAngle: return "'<'";
    case XTok::RAngle: return "'>'";
    case XTok::Dot: return "'.'";
    case XTok::Comma: return "','";
    case XTok::Semicolon: return "';'";
    case XTok::Template: return "'template'";
    case XTok::Array: return "'array'";
    case XTok::Type: return "type keyword";
    }
    return "token";
}

} // namespace blix::assets
