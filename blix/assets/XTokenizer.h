#pragma once
// Splits the body of an X file (after its 16-byte header, already inflated when
// the file was compressed) into tokens. Text and binary bodies give the same
// token kinds, so the template walker above does not care which one it reads.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace blix::assets {

enum class XTok : std::uint8_t {
    End, Error,
    Name, String, Integer, Float, Guid,
    IntList, FloatList,           // binary only: a run of numbers in one token
    LBrace, RBrace, LParen, RParen, LBracket, RBracket, LAngle, RAngle,
    Dot, Comma, Semicolon,
    Template, Array, Type,        // keywords; Type carries prim
};

enum class XPrim : std::uint8_t { Word, Dword, Float, Double, Char, Uchar, Sword, Sdword, Void, String, Unicode, Cstring };

struct XToken {
    XTok kind = XTok::End;
    XPrim prim = XPrim::Dword;
    std::string_view text;        // Name, String, text Guid, keyword spelling; points into the body
    std::uint32_t integer = 0;    // Integer
    double real = 0.0;            // Float
    const std::uint8_t* list = nullptr;  // IntList / FloatList elements
    std::uint32_t count = 0;
    std::uint8_t element_size = 4;
};

class XTokenizer {
public:
    // float_bits (32 or 64) sets the width of binary FLOAT_LIST elements.
    XTokenizer(std::span<const std::uint8_t> body, bool binary, int float_bits);

    XToken next();
    const XToken& peek();
    // Text only: skips separators and reads a plain decimal number (no exponent)
    // without building a token. False, with nothing consumed, when something
    // else stands there; the caller then goes through next().
    bool fast_number(double& real, bool& integral);
    // Where the last token came from, for messages: "line 12" or "byte 340".
    std::string where() const;
    // Bytes not yet tokenised; bounds array sizes a file can claim.
    std::size_t remaining() const { return size_ - (has_peek_ ? peek_start_ : pos_); }
    const std::string& error() const { return error_; }
    bool binary() const { return binary_; }

private:
    XToken scan();
    XToken scan_text();
    XToken scan_binary();
    XToken fail(std::string message);

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
    std::size_t line_ = 1;
    std::size_t token_line_ = 1;
    std::size_t token_pos_ = 0;
    bool binary_;
    int float_bytes_;
    bool has_peek_ = false;
    std::size_t peek_start_ = 0;
    XToken peeked_;
    std::string error_;
};

const char* to_string(XTok kind);

} // namespace blix::assets
