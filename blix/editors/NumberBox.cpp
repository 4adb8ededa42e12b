/*
 * Parses number-box text into a float and gives a box back its reset text when the text does not
 * parse. It also builds the message that refuses values beyond kEditorValueLimit.
 */
#include "NumberBox.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace blix {

std::optional<float> Read_Number(const std::string& text)
{
    std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::nullopt;
    std::size_t last = text.find_last_not_of(" \t");
    // Only spaces and tabs are trimmed: " 1,5\t" becomes "1,5", then "1.5" below, and reads as
    // 1.5.
    std::string number = text.substr(first, last - first + 1);
    int marks = 0;
    for (char& c : number) {
        if (c == ',')
            c = '.';
        if (c == '.')
            ++marks;
    }
    if (marks > 1)
        return std::nullopt;
    // from_chars takes no leading '+'; a typed "+2" is still a number.
    const char* begin = number.data();
    const char* end = begin + number.size();
    // A lone "+", or "+-", keeps its plus and so fails in from_chars.
    if (*begin == '+' && end - begin > 1 && begin[1] != '-')
        ++begin;
    // Only digits, one mark, a sign and an exponent: no "inf", "nan" or hex.
    for (const char* p = begin; p != end; ++p) {
        const char c = *p;
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
            return std::nullopt;
    }
    float value = 0;
    const auto [ptr, error] = std::from_chars(begin, end, value, std::chars_format::general);
    // The whole text must be consumed; an exponent too large, as in "1e50", fails as out of range.
    if (error != std::errc() || ptr != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<float> Read_Step_Box(std::string& box_text, const std::string& reset_text)
{
    std::optional<float> value = Read_Number(box_text);
    if (!value)
        box_text = reset_text;
    return value;
}

std::string Refuse_Editor_Value(const std::string& what, float value)
{
    // The limit itself passes: 10000 gives an empty string, while 10000.5 gives a message.
    if (std::isfinite(value) && std::fabs(value) <= kEditorValueLimit)
        return {};
    // snprintf cuts off a message longer than the buffer.
    char text[160];
    std::snprintf(text, sizeof text, "%s refused: it would give %g, beyond +-%g", what.c_str(), double(value),
                  double(kEditorValueLimit));
    return text;
}

} // namespace blix
