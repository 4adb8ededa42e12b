// What a player may choose and the game keeps between runs: both players'
// keys, the effects volume and mute, the window or full screen and the
// window's size, and how well the computer opponent plays. Read once at
// start-up from settings.ini below the user's configuration folder and
// written again (through the safe save) whenever a choice changes. Without a
// file, or with lines that cannot be read, the game plays as it always has.
#pragma once

#include "FileOutcome.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace blix {

enum class Opponent { Easy, Normal, Hard };

// The five things a player does, in the order the page and the file list them.
enum PlayerAction { kActionUp, kActionDown, kActionLeft, kActionRight, kActionBomb, kActionCount };

constexpr int kVolumeSteps = 10;

struct Settings {
    // Scan codes (Keyboard.h) by player (0 red, 1 blue) and PlayerAction.
    std::array<std::array<std::uint8_t, kActionCount>, 2> keys{{{0xC8, 0xD0, 0xCB, 0xCD, 0x36},
                                                                 {0x11, 0x1F, 0x1E, 0x20, 0x39}}};
    int volume = kVolumeSteps;   // 0..kVolumeSteps
    bool mute = false;
    bool full_screen = false;    // start in full screen ("/F" forces it anyway)
    int window_width = 0;        // the window's last size; 0: the back buffer's
    int window_height = 0;
    Opponent opponent = Opponent::Normal;
    // Lines of the file this game does not know, kept as they were, in order.
    std::vector<std::string> other_lines;
};

// The settings of this run (defaults until Load_Settings).
Settings& Current_Settings();

// --- the file ---
// Reads the text of a settings file over the defaults. Each line that
// cannot be read keeps its default and adds one message to `problems`
// (naming `file_name` and the line); a player's keys that conflict go back
// to that player's defaults, with a message.
Settings Read_Settings_Text(const std::string& text, const std::string& file_name, std::vector<std::string>& problems);
// The file's text: every setting, then the kept unknown lines.
std::string Settings_Text(const Settings& settings);
// $XDG_CONFIG_HOME/zeraded/blix/settings.ini (an absolute XDG_CONFIG_HOME
// only), else below $HOME/.config or the account's home folder; empty
// when no home folder is known.
std::string Settings_Path();
// Loads Current_Settings() from `path`; a missing file is the defaults, a
// file that cannot be read is the defaults with one line on stderr, and each
// problem of a damaged file is told once on stderr.
void Load_Settings(const std::string& path);
// Writes Current_Settings() to the path last loaded (its folders made, private
// to the user). Without a path, nothing is written. A failure is told on
// stderr and leaves the previous file as it was.
FileOutcome Save_Settings();

// --- bindings ---
// Binds `scan_code` to `action` of `player`. Refused (with a one-line reason
// as the settings page shows it,
// the settings unchanged) when the key is bound to another action of either
// player, has no name, or is a key the game itself uses everywhere (Escape,
// P, M, F11). Empty when done.
std::string Bind_Key(Settings& settings, int player, int action, std::uint8_t scan_code);
// Today's keys of both players.
void Default_Keys(Settings& settings);
// The name of an action in the file and on the page: "up", "down"...
const char* Action_Name(int action);
const char* Opponent_Name(Opponent opponent);
// The same as the page shows it to players: "hore", "dole", "vľavo"...
const char* Action_Word(int action);

} // namespace blix
