// The settings file read line by line over the defaults, written back with
// the lines it does not know, and the rules for binding keys.
#include "Settings.h"

#include "KeyLabels.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace blix {
namespace {

namespace fs = std::filesystem;

// Key codes as the settings store them, named for the labels the text uses. kUp is red's own
// default up key and kSpace is a key of blue's, as the binding cases below rely on.
constexpr std::uint8_t kI = 0x17, kJ = 0x24, kK = 0x25, kL = 0x26, kReturn = 0x1C, kUp = 0xC8, kSpace = 0x39,
                       kW = 0x11;

// Joins the problem messages into one newline-ended block, so a wrong count prints every message.
// An empty list gives an empty string.
std::string join(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& l : lines)
        out += l + "\n";
    return out;
}

// Each case reads its text over fresh defaults. The exact problem count and the check lambda
// together pin down which lines applied and which fell back.
TEST(SettingsFile, EachLineIsReadOverTheDefaults)
{
    // A freshly built Settings, captured by reference in the checks, so the expectations compare
    // with the real defaults rather than copied numbers.
    const Settings defaults;
    // problems is the exact number of messages Read_Settings_Text must append for the text; check
    // then inspects the Settings it returned.
    struct Case {
        const char* name;
        std::string text;
        int problems;
        std::function<void(const Settings&)> check;
    };
    const std::vector<Case> cases = {
        {"empty", "", 0, [&](const Settings& s) { EXPECT_EQ(s.keys, defaults.keys); EXPECT_EQ(s.volume, 10); }},
        {"good",
         "red.up = I\nred.left = J\nred.down = K\nred.right = L\nred.bomb = Return\n"
         "volume = 3\nmute = yes\nfullscreen = yes\nwindow = 800x600\nopponent = hard\n",
         0,
         [&](const Settings& s) {
             // The array is in slot order, not file order. red.down = K lands in slot 1 and
             // red.left = J in slot 2, so the expected array is I, K, J, L, Return.
             EXPECT_EQ(s.keys[0], (std::array<std::uint8_t, 5>{kI, kK, kJ, kL, kReturn}));
             // Blue has no lines in this text, so every one of its bindings stays at the default.
             EXPECT_EQ(s.keys[1], defaults.keys[1]);
             EXPECT_EQ(s.volume, 3);
             EXPECT_TRUE(s.mute);
             EXPECT_TRUE(s.full_screen);
             EXPECT_EQ(s.window_width, 800);
             EXPECT_EQ(s.window_height, 600);
             EXPECT_EQ(s.opponent, Opponent::Hard);
         }},
        {"hand-edited: spaces, case, comments, CRLF",
         "# mine\r\n  RED.UP=i   # the i key\r\n\r\nblue.bomb =   left shift\r\nvolume=0\r\n", 0,
         [&](const Settings& s) {
             // Neither the upper-case name nor the lower-case label gets in the way. The trailing
             // '#' comment and the CR are dropped before the label is matched.
             EXPECT_EQ(s.keys[0][kActionUp], kI);
             // The extra spaces after '=' are dropped before the two-word label is looked up, and
             // the test expects 0x2A for it.
             EXPECT_EQ(s.keys[1][kActionBomb], 0x2A);
             EXPECT_EQ(s.volume, 0);
             // Only the whole-line comment is kept for writing back. The blank line and the inline
             // comment on a recognised line are not.
             EXPECT_EQ(s.other_lines, std::vector<std::string>{"# mine"});
         }},
        {"damaged values keep their defaults, the good lines still count",
         "red.up = Nokey\nvolume = 11\nvolume = -1\nmute = maybe\nwindow = 20x20\nwindow = 800x\n"
         "opponent = brutal\nfullscreen = yes\n",
         7,
         [&](const Settings& s) {
             // Seven bad lines give seven problems: volume 11 and -1 fall outside 0..10, plus the
             // unknown label, the two bad windows, mute = maybe and the unknown opponent. Each
             // setting keeps its default, while the good fullscreen line still applies.
             EXPECT_EQ(s.keys, defaults.keys);
             EXPECT_EQ(s.volume, 10);
             EXPECT_FALSE(s.mute);
             EXPECT_EQ(s.window_width, 0);
             EXPECT_EQ(s.opponent, Opponent::Normal);
             EXPECT_TRUE(s.full_screen);
         }},
        {"a reserved key is refused", "red.bomb = Escape\nblue.up = P\n", 2,
         [&](const Settings& s) { EXPECT_EQ(s.keys, defaults.keys); }},
        {"unknown names and lines without '=' are kept", "colour = green\njust words\nvolume = 4\n", 1,
         [&](const Settings& s) {
             // Both lines are kept in file order, and volume = 4 still applies. The roundtrip test
             // shows that an unknown name alone gives no problem.
             EXPECT_EQ(s.volume, 4);
             EXPECT_EQ(s.other_lines, (std::vector<std::string>{"colour = green", "just words"}));
         }},
        {"a key twice for one player: that player's defaults", "red.up = I\nred.down = I\nblue.up = K\n", 1,
         [&](const Settings& s) {
             // One duplicate inside red's set sends all of red's keys back to the defaults, not
             // just the second line. Blue's line is unaffected and counts once as applied.
             EXPECT_EQ(s.keys[0], defaults.keys[0]);
             EXPECT_EQ(s.keys[1][kActionUp], kK);
         }},
        {"blue takes red's key: blue's defaults", "blue.up = Up\nred.bomb = Return\n", 1,
         [&](const Settings& s) {
             // Blue's Up collides with red's default up key, so blue loses its whole set. Red's
             // own later line, bomb = Return, still applies.
             EXPECT_EQ(s.keys[1], defaults.keys[1]);
             EXPECT_EQ(s.keys[0][kActionBomb], kReturn);
         }},
        {"both moved onto one key: blue gives way", "red.up = I\nblue.up = I\n", 1,
         [&](const Settings& s) {
             // Red wins the tie: when both move onto I, red keeps it and blue reverts to its
             // defaults.
             EXPECT_EQ(s.keys[0][kActionUp], kI);
             EXPECT_EQ(s.keys[1], defaults.keys[1]);
         }},
        {"non-ASCII key names and setting names", "\xEF\xBB\xBF" "red.up = \xC3\xB4\nfarba = \xC4\x8D" "erven\xC3\xA1\n", 1,
         [&](const Settings& s) {
             // The unreadable label leaves red on its defaults. The non-ASCII setting name is kept
             // as an unknown line rather than rejected.
             EXPECT_EQ(s.keys, defaults.keys);
             EXPECT_EQ(s.other_lines.size(), 2u) << "the unreadable line and the unknown one";
         }},
        {"binary garbage", std::string("\x00\x01\xFF=\xFE\n\x7F\x80", 8), 1,
         [&](const Settings& s) { EXPECT_EQ(s.keys, defaults.keys); }},
    };
    for (const Case& c : cases) {
        // Tags every failure inside this iteration with the case name.
        SCOPED_TRACE(c.name);
        std::vector<std::string> problems;
        // The same file name is passed each time, so every message can be checked for it as a
        // prefix.
        const Settings s = Read_Settings_Text(c.text, "settings.ini", problems);
        EXPECT_EQ(static_cast<int>(problems.size()), c.problems) << join(problems);
        for (const std::string& p : problems) {
            // rfind at position 0 is a starts-with test: each message must begin with the file
            // name given to the reader.
            EXPECT_EQ(p.rfind("settings.ini", 0), 0u) << p;
            // Each message must be a single line, even for the binary case, whose text holds raw
            // control bytes and a newline.
            EXPECT_EQ(p.find('\n'), std::string::npos);
        }
        c.check(s);
    }
}

TEST(SettingsFile, WrittenTextReadsBackTheSameWithTheUnknownLinesKept)
{
    std::vector<std::string> problems;
    const std::string text = "red.up = I\n# my note\nvolume = 7\nfuture.thing = 5\nred.down = ???\nopponent = easy\n";
    const Settings first = Read_Settings_Text(text, "settings.ini", problems);
    ASSERT_EQ(problems.size(), 1u);
    const std::string written = Settings_Text(first);
    EXPECT_NE(written.find("red.up = I\n"), std::string::npos) << written;
    // The written text lists every binding by its label, including blue's untouched defaults.
    EXPECT_NE(written.find("blue.bomb = Space\n"), std::string::npos) << written;
    EXPECT_NE(written.find("future.thing = 5\n"), std::string::npos);
    EXPECT_NE(written.find("# my note\n"), std::string::npos);
    EXPECT_NE(written.find("red.down = ???"), std::string::npos) << "the unreadable line survives as a comment";
    problems.clear();
    const Settings second = Read_Settings_Text(written, "settings.ini", problems);
    EXPECT_TRUE(problems.empty()) << join(problems);
    EXPECT_EQ(second.keys, first.keys);
    EXPECT_EQ(second.volume, 7);
    EXPECT_EQ(second.opponent, Opponent::Easy);
    // Writing is a fixed point after one pass: the order, labels and kept lines do not drift on
    // repeated saves.
    EXPECT_EQ(Settings_Text(second), written) << "a second round trip changes nothing";
}

// Each test works in a folder named after the process id under the system temp directory. The
// settings file sits three levels down, so saving must create the missing parents.
class SettingsOnDisk : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = fs::temp_directory_path() / ("blix-settings-" + std::to_string(getpid()));
        // Clears anything a crashed earlier run with the same pid left behind.
        fs::remove_all(root);
        path = (root / "zeraded" / "blix" / "settings.ini").string();
    }
    void TearDown() override
    {
        // Puts back default settings and points loading at an empty path before the folder is
        // deleted, so later tests do not work from this test's file or values.
        Current_Settings() = Settings{};
        Load_Settings("");
        fs::remove_all(root);
    }
    std::string read() const
    {
        std::ifstream in(path);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    fs::path root;
    std::string path;
};

TEST_F(SettingsOnDisk, AMissingFileIsTheDefaultsAndTheFirstChangeMakesItSafely)
{
    Load_Settings(path);
    EXPECT_EQ(Current_Settings().keys, Settings{}.keys);
    // Loading a missing file only fills in defaults. It creates no folders and no file.
    EXPECT_FALSE(fs::exists(path)) << "reading makes nothing";
    Current_Settings().volume = 5;
    // This first save has to create both missing folders before writing.
    ASSERT_TRUE(Save_Settings());
    EXPECT_NE(read().find("volume = 5\n"), std::string::npos);
    // Masking with perms::all drops the special bits. The folder must then be owner read, write
    // and search only, with nothing for group or others.
    EXPECT_EQ(fs::status(fs::path(path).parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);
    // Only the file: no temporary file is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(path).parent_path()), fs::directory_iterator{}), 1);
}

TEST_F(SettingsOnDisk, AFileThatCannotBeReadIsLeftAlone)
{
    // A folder where the file should be: defaults, and nothing written over it.
    fs::create_directories(path);
    // A directory at the file's path cannot be read, so the defaults (volume 10) are used.
    Load_Settings(path);
    EXPECT_EQ(Current_Settings().volume, 10);
    Current_Settings().volume = 2;
    // Save_Settings still reports true, yet the directory must remain: a file that could not be
    // read is never written over.
    EXPECT_TRUE(Save_Settings());
    EXPECT_TRUE(fs::is_directory(path));
}

TEST_F(SettingsOnDisk, AFileWithUnknownLinesKeepsThemWhenWrittenAgain)
{
    fs::create_directories(fs::path(path).parent_path());
    // A temporary ofstream writes, flushes and closes at the end of this statement, before
    // Load_Settings opens the file.
    std::ofstream(path) << "newer.option = 1\nred.bomb = Return\n";
    Load_Settings(path);
    EXPECT_EQ(Current_Settings().keys[0][kActionBomb], kReturn);
    Current_Settings().mute = true;
    ASSERT_TRUE(Save_Settings());
    const std::string text = read();
    // The unknown line read from disk survives a save caused by an unrelated change.
    EXPECT_NE(text.find("newer.option = 1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("mute = yes\n"), std::string::npos) << text;
}

TEST(SettingsPath, FollowsXdgConfigHome)
{
    // Keeps the caller's value (or its absence) so the environment can be restored exactly at the
    // end.
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    const std::string keep = saved ? saved : "";
    setenv("XDG_CONFIG_HOME", "/tmp/cfg", 1);
    // An absolute XDG_CONFIG_HOME is used directly as the base.
    EXPECT_EQ(Settings_Path(), "/tmp/cfg/zeraded/blix/settings.ini");
    setenv("XDG_CONFIG_HOME", "relative", 1);
    // A relative value is ignored in favour of a .config folder. Only the suffix is checked,
    // because the prefix depends on the environment.
    EXPECT_NE(Settings_Path().find("/.config/zeraded/blix/settings.ini"), std::string::npos) << Settings_Path();
    if (saved)
        setenv("XDG_CONFIG_HOME", keep.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

TEST(KeyBindings, AKeyInUseOrKeptByTheGameIsRefusedWithAReason)
{
    struct Case {
        // player 0 is red and 1 is blue. reason_part must appear in the refusal text.
        int player, action;
        std::uint8_t key;
        bool bound;
        const char* reason_part;
    };
    const Case cases[] = {
        {0, kActionUp, kI, true, ""},
        {0, kActionUp, kUp, true, ""},                  // its own key again
        {0, kActionDown, kUp, false, "červený hore"},   // red's other action
        {0, kActionBomb, kSpace, false, "modrý bomba"}, // blue's key
        {1, kActionUp, kW, true, ""},
        {1, kActionLeft, 0x01, false, "patrí hre"},     // Escape
        {1, kActionLeft, 0x19, false, "patrí hre"},     // P
        {1, kActionLeft, 0x32, false, "patrí hre"},     // M
        {1, kActionLeft, 0x00, false, "nedá"},          // no key
        {1, kActionLeft, 0x91, false, "nedá"},          // a code without a label
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Key_Label(c.key));
        // Each case starts from fresh defaults, so no earlier bind can cause a clash.
        Settings s;
        const Settings before = s;
        const std::string reason = Bind_Key(s, c.player, c.action, c.key);
        EXPECT_EQ(reason.empty(), c.bound) << reason;
        // For bound cases reason_part is empty, and find("") returns 0, so this check always
        // passes for them.
        EXPECT_NE(reason.find(c.reason_part), std::string::npos) << reason;
        if (c.bound)
            EXPECT_EQ(s.keys[c.player][c.action], c.key);
        else
            EXPECT_EQ(s.keys, before.keys) << "a refusal changes nothing";
    }
    Settings s;
    // Binding red's left to J and then calling Default_Keys must put every binding back in place.
    ASSERT_EQ(Bind_Key(s, 0, kActionLeft, kJ), "");
    Default_Keys(s);
    EXPECT_EQ(s.keys, Settings{}.keys);
}

TEST(KeyLabels, EveryLabelNamesOneKeyBothWays)
{
    int labelled = 0;
    // Code 0 is left out because Key_Of_Label uses 0 for "no key".
    for (int code = 1; code < 256; ++code) {
        const std::string label = Key_Label(static_cast<std::uint8_t>(code));
        if (label.empty())
            continue;
        ++labelled;
        // Each labelled code must map back to the same code, so no two codes can share a label.
        EXPECT_EQ(Key_Of_Label(label), code) << label;
    }
    // The lower bound makes an empty or truncated label table fail rather than pass vacuously.
    EXPECT_GT(labelled, 90);
    EXPECT_EQ(Key_Of_Label("right shift"), 0x36);
    // The doubled space with changed case must not match. Its result is the same 0 as the empty
    // label.
    EXPECT_EQ(Key_Of_Label("Right  Shift"), 0);
    EXPECT_EQ(Key_Of_Label(""), 0);
}

} // namespace
} // namespace blix
