/*
 * Turns texture names written in model files into files under a folder. components splits on both
 * separator kinds and drops empty and "." parts. It refuses absolute names, drive letters, NUL
 * bytes and "..". normalize_texture_name joins the parts with '/'. resolve_texture_path walks the
 * folder part by part, first by exact name and then by a case-insensitive directory scan, then
 * requires a regular file whose canonical path lies under the canonical folder.
 */
#include "TexturePath.h"

#include <system_error>
#include <vector>

namespace blix::assets {
namespace fs = std::filesystem;

namespace {

bool same_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = char(x + 32);
        if (y >= 'A' && y <= 'Z') y = char(y + 32);
        if (x != y) return false;
    }
    return true;
}

std::optional<std::vector<std::string>> components(std::string_view name) {
    if (name.empty() || name.front() == '\\' || name.front() == '/') return std::nullopt;
    // Any name whose second character is ':' is refused, not only drive letters.
    if (name.size() >= 2 && name[1] == ':') return std::nullopt;  // drive letter
    std::vector<std::string> parts;
    std::string part;
    auto flush = [&]() -> bool {
        // Empty and "." parts vanish: "misc\\.\\Ground.BMP" gives "misc" and "Ground.BMP".
        if (part.empty() || part == ".") { part.clear(); return true; }
        // ".." is refused anywhere, even in "a/../b", where it would stay inside the folder.
        if (part == "..") return false;
        parts.push_back(std::move(part));
        part.clear();
        return true;
    };
    for (char c : name) {
        if (c == '\0') return std::nullopt;
        if (c == '\\' || c == '/') {
            if (!flush()) return std::nullopt;
        } else {
            part.push_back(c);
        }
    }
    // A name made only of separators and dots yields nothing.
    if (!flush() || parts.empty()) return std::nullopt;
    return parts;
}

bool inside(const fs::path& folder, const fs::path& file) {
    std::error_code ec;
    fs::path root = fs::canonical(folder, ec);
    if (ec) return false;
    fs::path real = fs::canonical(file, ec);
    if (ec) return false;
    auto r = root.begin(), f = real.begin();
    // Compares whole components, so folder "/tex" does not contain "/texture/a", unlike a string
    // prefix test.
    for (; r != root.end(); ++r, ++f)
        if (f == real.end() || *r != *f) return false;
    return true;
}

} // namespace

std::optional<std::string> normalize_texture_name(std::string_view name) {
    auto parts = components(name);
    if (!parts) return std::nullopt;
    std::string out;
    for (const std::string& p : *parts) {
        if (!out.empty()) out += '/';
        out += p;
    }
    return out;
}

std::optional<fs::path> resolve_texture_path(const fs::path& folder, std::string_view name) {
    auto parts = components(name);
    if (!parts) return std::nullopt;
    std::error_code ec;
    fs::path at = folder;
    for (std::size_t i = 0; i < parts->size(); ++i) {
        const std::string& part = (*parts)[i];
        fs::path exact = at / part;
        // An error while checking existence falls through to the directory scan.
        if (fs::exists(exact, ec)) {
            at = exact;
            continue;
        }
        bool found = false;
        // A scan error ends the search; the first case-insensitive match in directory order is
        // taken.
        for (fs::directory_iterator it(at, ec), end; !ec && it != end; it.increment(ec)) {
            std::string entry = it->path().filename().string();
            // Case folding covers ASCII letters only.
            if (same_ignoring_case(entry, part)) {
                at = it->path();
                found = true;
                break;
            }
        }
        if (!found) return std::nullopt;
    }
    // The check runs on canonical paths, so a link inside the folder that leads out of it is
    // refused.
    if (!fs::is_regular_file(at, ec) || !inside(folder, at)) return std::nullopt;
    return at;
}

} // namespace blix::assets
