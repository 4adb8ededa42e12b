#include "SdlWindow.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>

namespace blix {

namespace {

std::string lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Matches `pattern_text` and returns the file, with the family it matched.
std::string match(const std::string& pattern_text, std::string& family)
{
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(pattern_text.c_str()));
    if (!pattern)
        return {};
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(nullptr, pattern, &result);
    std::string file;
    if (found) {
        FcChar8* path = nullptr;
        FcChar8* name = nullptr;
        if (FcPatternGetString(found, FC_FILE, 0, &path) == FcResultMatch && path)
            file = reinterpret_cast<const char*>(path);
        if (FcPatternGetString(found, FC_FAMILY, 0, &name) == FcResultMatch && name)
            family = reinterpret_cast<const char*>(name);
        FcPatternDestroy(found);
    }
    FcPatternDestroy(pattern);
    return file;
}

} // namespace

std::string resolve_font_file(const std::string& face)
{
    if (!FcInit())
        return {};
    // The face goes to fontconfig as a family name only: characters that the
    // pattern syntax gives a meaning (':', '-', ',', '\\') are escaped.
    std::string escaped;
    for (char c : face) {
        if (c == ':' || c == '-' || c == ',' || c == '\\')
            escaped += '\\';
        escaped += c;
    }
    std::string family;
    const std::string file = match(escaped, family);
    const std::string wanted = lower(face);
    if (!file.empty() && lower(family) == wanted)
        return file;
    // A Courier-like name the system does not know (the game asks for
    // "Curier NEW") gets the Courier-metric face, else any monospace face.
    if (wanted.find("cour") != std::string::npos || wanted.find("curier") != std::string::npos) {
        for (const char* fallback : {"Courier New", "monospace"}) {
            std::string fallback_family;
            const std::string found = match(fallback, fallback_family);
            if (!found.empty())
                return found;
        }
    }
    return file;
}

} // namespace blix
