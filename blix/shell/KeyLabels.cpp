/*
 * Maps PC scan codes to the key labels players see and type, and back again. A 256-entry table,
 * built on first use, holds a label for each bindable code and an empty string elsewhere.
 * Key_Label indexes it directly. Key_Of_Label scans it with a comparison that ignores ASCII case.
 */
#include "KeyLabels.h"

#include <array>
#include <cctype>
#include <utility>

namespace blix {

namespace {

// One named key: its scan code and its label.
struct Label {
    std::uint8_t code;
    const char* text;
};

// Letters and digits are added from their rows below.
constexpr Label kLabels[] = {
    {0x01, "Escape"},      {0x0C, "-"},           {0x0D, "="},           {0x0E, "Backspace"},
    {0x0F, "Tab"},         {0x1A, "["},           {0x1B, "]"},           {0x1C, "Return"},
    {0x1D, "Left Ctrl"},   {0x27, ";"},           {0x28, "'"},           {0x29, "`"},
    {0x2A, "Left Shift"},  {0x2B, "\\"},          {0x33, ","},           {0x34, "."},
    {0x35, "/"},           {0x36, "Right Shift"}, {0x37, "Keypad *"},    {0x38, "Left Alt"},
    {0x39, "Space"},       {0x3A, "CapsLock"},    {0x3B, "F1"},          {0x3C, "F2"},
    {0x3D, "F3"},          {0x3E, "F4"},          {0x3F, "F5"},          {0x40, "F6"},
    {0x41, "F7"},          {0x42, "F8"},          {0x43, "F9"},          {0x44, "F10"},
    {0x45, "Numlock"},     {0x46, "ScrollLock"},  {0x47, "Keypad 7"},    {0x48, "Keypad 8"},
    {0x49, "Keypad 9"},    {0x4A, "Keypad -"},    {0x4B, "Keypad 4"},    {0x4C, "Keypad 5"},
    {0x4D, "Keypad 6"},    {0x4E, "Keypad +"},    {0x4F, "Keypad 1"},    {0x50, "Keypad 2"},
    {0x51, "Keypad 3"},    {0x52, "Keypad 0"},    {0x53, "Keypad ."},    {0x57, "F11"},
    {0x58, "F12"},         {0x9C, "Keypad Enter"}, {0x9D, "Right Ctrl"}, {0xB5, "Keypad /"},
    {0xB8, "Right Alt"},   {0xC5, "Pause"},       {0xC7, "Home"},        {0xC8, "Up"},
    {0xC9, "PageUp"},      {0xCB, "Left"},        {0xCD, "Right"},       {0xCF, "End"},
    {0xD0, "Down"},        {0xD1, "PageDown"},    {0xD2, "Insert"},      {0xD3, "Delete"},
    {0xDB, "Left GUI"},    {0xDC, "Right GUI"},   {0xDD, "Menu"},
};

const std::array<std::string, 256>& labels()
{
    // Built once, on the first call; function-local static initialisation is thread-safe.
    static const std::array<std::string, 256> table = [] {
        std::array<std::string, 256> t;
        for (const Label& l : kLabels)
            t[l.code] = l.text;
        // Writes one character per consecutive code from `first`. So row(0x02, "1234567890") puts
        // "1" at 0x02 and "0" at 0x0B.
        const auto row = [&t](std::uint8_t first, const char* keys) {
            for (std::uint8_t i = 0; keys[i]; ++i)
                t[static_cast<std::size_t>(first + i)] = std::string(1, keys[i]);
        };
        row(0x02, "1234567890");
        row(0x10, "QWERTYUIOP");
        row(0x1E, "ASDFGHJKL");
        row(0x2C, "ZXCVBNM");
        return t;
    }();
    return table;
}

bool same_label(const std::string& a, const std::string& b)
{
    // Different lengths never match, which also keeps the index below in range for both strings.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[i]);
        // Only ASCII letters fold: bytes of other characters must match exactly.
        const bool ascii = ca < 0x80 && cb < 0x80;
        if (ascii ? std::tolower(ca) != std::tolower(cb) : ca != cb)
            return false;
    }
    return true;
}

} // namespace

std::string Key_Label(std::uint8_t scan_code) { return labels()[scan_code]; }

std::uint8_t Key_Of_Label(const std::string& label)
{
    // An empty label returns at once, so it can never match the empty slots of the table.
    if (label.empty())
        return 0;
    const auto& t = labels();
    // Starts at code 1 because 0 is the not-found result. The lowest matching code wins, so
    // "keypad 1" finds 0x4F.
    for (std::size_t i = 1; i < t.size(); ++i)
        if (!t[i].empty() && same_label(t[i], label))
            return static_cast<std::uint8_t>(i);
    return 0;
}

} // namespace blix
