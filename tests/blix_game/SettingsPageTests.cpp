// The settings page driven by its keys on the headless window: a key chosen
// for an action is bound and saved, a key in use is refused with its reason,
// "defaults" brings today's keys back and Escape leaves.
#include "HeadlessGame.h"
#include "Settings.h"
#include "SettingsScreen.h"

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace {

using namespace blix;
namespace fs = std::filesystem;

constexpr std::uint8_t kEscape = 0x01, kEnter = 0x1C, kI = 0x17, kSpace = 0x39, kDown = 0xD0, kUp = 0xC8,
                       kRight = 0xCD;

class SettingsPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() / ("blix-settings-page-" + std::to_string(getpid()));
        fs::remove_all(folder);
        Main_Window = &window;
        ASSERT_NO_FATAL_FAILURE(testsupport::open_game_shell(window));
        Load_Settings((folder / "settings.ini").string());
        Show_Settings_Screen();
    }
    void TearDown() override
    {
        testsupport::close_game_shell();
        Load_Settings("");
        fs::remove_all(folder);
    }
    // One press and release of a key, each seen by a pass of the page.
    SettingsPageOutcome press(std::uint8_t key)
    {
        window.scripted_keyboard().press(key);
        const SettingsPageOutcome outcome = Settings_Screen_Keys();
        window.scripted_keyboard().release(key);
        Settings_Screen_Keys();
        return outcome;
    }
    std::string saved() const
    {
        std::ifstream in(folder / "settings.ini");
        return {std::istreambuf_iterator<char>(in), {}};
    }
    HeadlessWindow window;
    fs::path folder;
};

TEST_F(SettingsPage, BindsAChosenKeyRefusesOneInUseRestoresTheDefaultsAndLeavesOnEscape)
{
    // Red's "up" is the first line: Enter, then the key.
    EXPECT_EQ(press(kEnter), SettingsPageOutcome::Changed);
    EXPECT_EQ(press(kI), SettingsPageOutcome::Changed);
    EXPECT_EQ(Current_Settings().keys[0][kActionUp], kI);
    EXPECT_NE(saved().find("red.up = I\n"), std::string::npos) << saved();

    // Red's "down" cannot take blue's bomb key.
    press(kDown);
    EXPECT_EQ(Settings_Screen_Line(), 1);
    press(kEnter);
    press(kSpace);
    EXPECT_EQ(Current_Settings().keys[0][kActionDown], Settings{}.keys[0][kActionDown]);
    EXPECT_NE(Settings_Screen_Message().find("modrý bomba"), std::string::npos) << Settings_Screen_Message();

    // Escape while a key is awaited only cancels.
    press(kEnter);
    EXPECT_EQ(press(kEscape), SettingsPageOutcome::Changed);

    // Up from the first line wraps to the opponent; Right steps it to hard.
    for (int i = 0; i < 2; ++i)
        press(kUp);
    EXPECT_EQ(Settings_Screen_Line(), 14);
    press(kRight);
    EXPECT_EQ(Current_Settings().opponent, Opponent::Hard);

    // "defaults" (line 10) brings today's keys back.
    for (int i = 0; i < 4; ++i)
        press(kUp);
    EXPECT_EQ(Settings_Screen_Line(), 10);
    press(kEnter);
    EXPECT_EQ(Current_Settings().keys, Settings{}.keys);
    EXPECT_NE(saved().find("red.up = Up\n"), std::string::npos);
    EXPECT_NE(saved().find("opponent = hard\n"), std::string::npos);

    // The page draws its lines (text) over its picture.
    window.device()->clear_records();
    Draw_Settings_Screen();
    bool shows_key = false;
    for (const TextRecord& t : window.device()->texts())
        shows_key = shows_key || (t.text.find("bomba") != std::string::npos &&
                                  t.text.find("Right Shift") != std::string::npos);
    EXPECT_TRUE(shows_key) << "red's bomb line with its key";
    EXPECT_EQ(press(kEscape), SettingsPageOutcome::Leave);
}

} // namespace
