// settings.ini: one "name = value" a line, "#" starts a comment. Read line by
// line over the defaults, so a damaged or partly valid file still gives a
// playable game; written whole through the safe save.
#include "Settings.h"

#include "DataFolder.h"
#include "FileBytes.h"
#include "KeyLabels.h"
#include "SafeFile.h"

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <system_error>

namespace blix {

namespace {

// Settings_Text writes this as the first line and the reader skips it, so it never lands in
// other_lines and is not repeated on each save.
constexpr const char* kHeader = "# blix settings: one \"name = value\" a line; \"#\" starts a comment.";
// Kept in place of a line whose value could not be read, so the player's
// text is not lost when the file is written again.
constexpr const char* kUnreadMark = "# unreadable: ";
// Beyond this a file is not a settings file a person wrote.
constexpr std::size_t kLargestFile = 64 * 1024;
// Bounds for width and height alike, as read by take.
constexpr int kSmallestWindow = 160, kLargestWindow = 16384;

// Joined with Action_Name to make key names, e.g. "blue." + "bomb" gives "blue.bomb"; the index
// matches the players of Settings::keys.
const char* const kPlayerPrefix[2] = {"red.", "blue."};

struct FileState {
    // Set by Load_Settings and cleared there when a file exists but cannot be read, so
    // Save_Settings will not overwrite it.
    std::string path;   // where Save_Settings writes; empty: nowhere
};

FileState& file_state()
{
    static FileState state;
    return state;
}

std::string trim(const std::string& text)
{
    // Only spaces and tabs count; an all-blank line gives an empty string.
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

std::string lower_ascii(std::string text)
{
    // Only A to Z change, so bytes of non-ASCII text pass through untouched.
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// A name as a message may show it: printable ASCII only.
std::string shown(const std::string& text)
{
    std::string out;
    // At most 40 characters; any byte outside 0x20..0x7E becomes '?', including each byte of a
    // multi-byte character.
    for (char c : text.substr(0, 40))
        out += c >= 0x20 && c < 0x7F ? c : '?';
    return out;
}

bool read_yes_no(const std::string& value, bool& out)
{
    const std::string v = lower_ascii(value);
    // Exactly "yes" or "no" in any letter case; anything else leaves `out` as it was.
    if (v == "yes" || v == "no") {
        out = v == "yes";
        return true;
    }
    return false;
}

bool read_whole(const std::string& text, int low, int high, int& out)
{
    // Five digits at most keeps v below 100000, so the sum cannot overflow; a sign, space or empty
    // text is refused.
    if (text.empty() || text.size() > 5)
        return false;
    int v = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    // `out` is written only on success, so a refused value leaves the default in place.
    if (v < low || v > high)
        return false;
    out = v;
    return true;
}

// One known setting from its value; empty when taken, else why not.
std::string take(Settings& s, const std::string& name, const std::string& value, bool& known)
{
    // Set first and cleared only at the end, when no known name matched.
    known = true;
    for (int q = 0; q < 2; ++q)
        for (int a = 0; a < kActionCount; ++a)
            if (name == std::string(kPlayerPrefix[q]) + Action_Name(a)) {
                const std::uint8_t code = Key_Of_Label(value);
                // Zero means Key_Of_Label found no key by that name.
                if (code == 0)
                    return "no key is called \"" + shown(value) + "\"";
                // Reserved keys are refused as on the page; conflicts are
                // judged once the whole file is read.
                Settings probe;
                // With every slot zero and a nonzero code, the conflict test in Bind_Key cannot
                // match, so only the label and reserved-key checks apply here.
                probe.keys = {};
                const std::string refused = Bind_Key(probe, q, a, code);
                if (!refused.empty())
                    return refused;
                s.keys[q][a] = code;
                return {};
            }
    if (name == "volume")
        return read_whole(value, 0, kVolumeSteps, s.volume) ? "" : "the volume is a whole number from 0 to 10";
    if (name == "mute")
        return read_yes_no(value, s.mute) ? "" : "mute is yes or no";
    if (name == "fullscreen")
        return read_yes_no(value, s.full_screen) ? "" : "fullscreen is yes or no";
    if (name == "window") {
        // Searching the lowered copy finds 'x' or 'X' at the same position in `value`, since
        // lowering keeps the length: "1280X720" splits into 1280 and 720.
        const auto x = lower_ascii(value).find('x');
        int w = 0, h = 0;
        if (x == std::string::npos || !read_whole(value.substr(0, x), kSmallestWindow, kLargestWindow, w) ||
            !read_whole(value.substr(x + 1), kSmallestWindow, kLargestWindow, h))
            return "the window is WIDTHxHEIGHT, each from 160 to 16384";
        // Both parts must parse before either is stored, so a half-valid value changes neither
        // dimension.
        s.window_width = w;
        s.window_height = h;
        return {};
    }
    if (name == "opponent") {
        const std::string v = lower_ascii(value);
        // Compared with Opponent_Name, so the words read are exactly those Settings_Text writes.
        for (Opponent o : {Opponent::Easy, Opponent::Normal, Opponent::Hard})
            if (v == Opponent_Name(o)) {
                s.opponent = o;
                return {};
            }
        return "the opponent is easy, normal or hard";
    }
    // An unknown name gets no message; the caller keeps its line as written.
    known = false;
    return {};
}

bool has_duplicate(const std::array<std::uint8_t, kActionCount>& keys)
{
    for (int a = 0; a < kActionCount; ++a)
        for (int b = a + 1; b < kActionCount; ++b)
            if (keys[a] == keys[b])
                return true;
    return false;
}

bool players_share_a_key(const Settings& s)
{
    for (std::uint8_t k : s.keys[0])
        for (std::uint8_t l : s.keys[1])
            if (k == l)
                return true;
    return false;
}

// A player whose keys clash goes back to today's keys; a clash between the
// players is settled on the one who left the defaults (blue first).
void settle_conflicts(Settings& s, const std::string& file_name, std::vector<std::string>& problems)
{
    const Settings defaults;
    const auto reset = [&](int q, const char* why) {
        s.keys[q] = defaults.keys[q];
        problems.push_back(file_name + ": " + (q == 0 ? "red" : "blue") + why +
                           "; that player's keys are the defaults");
    };
    // First, a player with one key on two actions gets back that player's defaults.
    for (int q = 0; q < 2; ++q)
        if (has_duplicate(s.keys[q]))
            reset(q, " has one key for two actions");
    // Then blue is checked before red, and only a player who left the defaults is reset. Example:
    // red changed and takes a key of default blue, so blue is kept and red reset. If both changed
    // and still share a key, blue is reset first; red is then reset too only if it still shares a
    // key with blue's defaults. The default sets share no key.
    for (int q : {1, 0})
        if (players_share_a_key(s) && s.keys[q] != defaults.keys[q])
            reset(q, q == 1 ? " has a key of red" : " has a key of blue");
}

} // namespace

Settings Read_Settings_Text(const std::string& text, const std::string& file_name, std::vector<std::string>& problems)
{
    Settings s;
    std::istringstream lines(text);
    std::string raw;
    int number = 0;
    while (std::getline(lines, raw)) {
        ++number;
        // Makes files saved with CRLF line endings read the same.
        if (!raw.empty() && raw.back() == '\r')
            raw.pop_back();
        if (number == 1 && raw.compare(0, 3, "\xEF\xBB\xBF") == 0)
            raw.erase(0, 3);
        const std::string line = trim(raw);
        // Blank lines and the header go; comments are kept raw, with their indentation.
        if (line.empty() || line == kHeader)
            continue;
        if (line[0] == '#') {
            s.other_lines.push_back(raw);
            continue;
        }
        // Every line is counted, blank and header ones included, so the number matches the line in
        // the file.
        const std::string where = file_name + " line " + std::to_string(number) + ": ";
        const auto equals = line.find('=');
        if (equals == std::string::npos) {
            problems.push_back(where + "not \"name = value\"; kept as it is");
            s.other_lines.push_back(raw);
            continue;
        }
        // The name is lowered so "Volume" is accepted; the value keeps its case here, and take
        // lowers it only where it needs to.
        const std::string name = lower_ascii(trim(line.substr(0, equals)));
        std::string value = line.substr(equals + 1);
        if (const auto hash = value.find('#'); hash != std::string::npos)
            value.erase(hash);
        value = trim(value);
        bool known = false;
        const std::string refused = take(s, name, value, known);
        // Unknown lines come back unchanged on save.
        if (!known) {
            s.other_lines.push_back(raw);
        } else if (!refused.empty()) {
            problems.push_back(where + shown(name) + ": " + refused + "; the default stays");
            // The refused line returns as a comment after kUnreadMark and the default is written
            // in its place; read again, it is only a comment.
            s.other_lines.push_back(kUnreadMark + raw);
        }
    }
    // Conflicts are judged only once every line has been read, since a later line may move a key
    // away.
    settle_conflicts(s, file_name, problems);
    return s;
}

std::string Settings_Text(const Settings& s)
{
    std::string out = std::string(kHeader) + "\n";
    for (int q = 0; q < 2; ++q)
        for (int a = 0; a < kActionCount; ++a)
            out += std::string(kPlayerPrefix[q]) + Action_Name(a) + " = " + Key_Label(s.keys[q][a]) + "\n";
    out += "volume = " + std::to_string(s.volume) + "\n";
    out += std::string("mute = ") + (s.mute ? "yes" : "no") + "\n";
    out += std::string("fullscreen = ") + (s.full_screen ? "yes" : "no") + "\n";
    // An unset size writes no window line, so reading it back leaves 0 and the back buffer's size
    // is used.
    if (s.window_width > 0 && s.window_height > 0)
        out += "window = " + std::to_string(s.window_width) + "x" + std::to_string(s.window_height) + "\n";
    out += std::string("opponent = ") + Opponent_Name(s.opponent) + "\n";
    for (const std::string& line : s.other_lines)
        out += line + "\n";
    return out;
}

std::string Settings_Path()
{
    const std::string folder = user_config_folder("blix");
    return folder.empty() ? std::string{} : folder + "settings.ini";
}

void Load_Settings(const std::string& path)
{
    // Defaults come first, so a missing or unreadable file gives defaults even after an earlier
    // load.
    Current_Settings() = Settings{};
    file_state().path = path;
    std::error_code missing;
    // When existence cannot be checked, the file counts as missing; the path stays, so the first
    // save creates it.
    if (path.empty() || !std::filesystem::exists(path, missing))
        return;
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!read_regular_file(path, bytes, error) || bytes.size() > kLargestFile) {
        // An empty `error` means the read succeeded and only the size failed, which picks the
        // message.
        std::fprintf(stderr, "blix: %s; the default settings are used and the file is left alone\n",
                     (path + (error.empty() ? std::string(": too large for a settings file") : ": " + error)).c_str());
        // What could not be read is not overwritten.
        file_state().path.clear();
        return;
    }
    std::vector<std::string> problems;
    Current_Settings() = Read_Settings_Text(std::string(bytes.begin(), bytes.end()), path, problems);
    for (const std::string& p : problems)
        std::fprintf(stderr, "blix: %s\n", p.c_str());
}

FileOutcome Save_Settings()
{
    const std::string& path = file_state().path;
    // With no path, a default outcome is returned and nothing is written.
    if (path.empty())
        return {};
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // The folder is created and made owner-only only when it is missing; an existing folder's
    // permissions are left alone.
    if (!std::filesystem::is_directory(folder, error)) {
        std::filesystem::create_directories(folder, error);
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace,
                                     error);
    }
    const std::string text = Settings_Text(Current_Settings());
    const FileOutcome outcome =
        replace_file(path, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    if (!outcome)
        std::fprintf(stderr, "blix: %s\n", outcome.message.c_str());
    return outcome;
}

} // namespace blix
