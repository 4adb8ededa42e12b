/*
 * Runs the settings page over one shared page state. Show_Settings_Screen puts up the page's
 * picture and resets the state. Settings_Screen_Keys takes at most one fresh key press per call
 * and uses it to move the cursor, step a value, bind a key or leave. Draw_Settings_Screen writes
 * the lines over the picture from the current settings and page state. Value changes go straight
 * into the settings, are applied to sound and are saved at once; Install_Settings_Screen hands the
 * three functions to the shell's hooks.
 */
#include "SettingsScreen.h"

#include "FrontEndScreens.h"
#include "Globals.h"
#include "Help.h"
#include "KeyLabels.h"
#include "PlayKeys.h"
#include "Settings.h"

#include <algorithm>
#include <string>

namespace blix {

namespace {

// Lines: red's five actions, blue's five, then these.
constexpr int kLineDefaults = 10, kLineVolume = 11, kLineMute = 12, kLineDisplay = 13, kLineOpponent = 14,
              kLines = 15;
constexpr std::uint8_t kEscape = 0x01, kEnter = 0x1C, kKeypadEnter = 0x9C, kUp = 0xC8, kDown = 0xD0,
                       kLeft = 0xCB, kRight = 0xCD;
constexpr float kLineHeight = 22.0f;

// line is the cursor, from 0 to kLines - 1. waiting_for_key makes the next press bind the current
// key line. previous holds the last keyboard reading, used to spot new presses.
struct PageState {
    int line = 0;
    bool waiting_for_key = false;
    std::string message;
    KeyState previous{};
};

PageState& page()
{
    static PageState state;
    return state;
}

// The keys that went down since the last reading, lowest code first; 0 when none.
std::uint8_t new_press()
{
    KeyState now{};
    if (The_Keyboard)
        The_Keyboard->read_state(now);
    // Only the lowest new code is returned. Other keys that went down in the same pass are still
    // stored in previous, so they are never reported.
    std::uint8_t pressed = 0;
    for (std::size_t i = 1; i < now.size() && pressed == 0; ++i)
        if (now[i] && !page().previous[i])
            pressed = static_cast<std::uint8_t>(i);
    // The reading is stored even when nothing was pressed, so a held key counts once.
    page().previous = now;
    return pressed;
}

const char* opponent_word(Opponent o)
{
    switch (o) {
    case Opponent::Easy: return "ľahký";
    case Opponent::Hard: return "ťažký";
    default: return "normálny";
    }
}

void step_value(int line, int step)
{
    Settings& s = Current_Settings();
    switch (line) {
    case kLineVolume: s.volume = std::clamp(s.volume + step, 0, kVolumeSteps); break;
    case kLineMute: s.mute = !s.mute; break;
    case kLineDisplay: s.full_screen = !s.full_screen; break;
    // Adding 3 keeps the sum non-negative before the modulo: stepping -1 from 0 gives (0 + 3 - 1)
    // % 3 = 2.
    case kLineOpponent: s.opponent = static_cast<Opponent>((static_cast<int>(s.opponent) + 3 + step) % 3); break;
    // Key lines and the defaults line ignore Left and Right, and nothing is saved for them.
    default: return;
    }
    Apply_Sound_Settings();
    Save_Settings();
}

SettingsPageOutcome bind_pressed(std::uint8_t key)
{
    PageState& p = page();
    p.waiting_for_key = false;
    // Escape cancels the binding without touching the keys and is still reported as Changed.
    if (key == kEscape) {
        p.message.clear();
        return SettingsPageOutcome::Changed;
    }
    const int player = p.line / kActionCount, action = p.line % kActionCount;
    // Bind_Key's text becomes the message, and the settings are saved only when that text is
    // empty.
    p.message = Bind_Key(Current_Settings(), player, action, key);
    if (p.message.empty())
        Save_Settings();
    return SettingsPageOutcome::Changed;
}

std::string key_line(int player, int action)
{
    const PageState& p = page();
    const int line = player * kActionCount + action;
    const std::string word = Action_Word(action);
    std::string text = (p.line == line ? "> " : "  ") + word;
    // Padded by letters, not bytes ("vľavo" has six bytes).
    std::size_t letters = 0;
    for (char c : word)
        letters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    text.append(letters < 8 ? 8 - letters : 1, ' ');
    if (p.line == line && p.waiting_for_key)
        return text + "stlač kláves...";
    return text + Key_Label(Current_Settings().keys[player][action]);
}

} // namespace

void Show_Settings_Screen()
{
    Manazer_Objektov_2D& o = Overlays();
    o.Reset_2D();
    o.Pridaj_plochu2D(0, 0, Screen_Width, Screen_Height, true, Media_Paths.Plocha + "nastavenia.bmp", "");
    page() = PageState{};
    // The key that opened the page is not a press on it.
    new_press();
}

SettingsPageOutcome Settings_Screen_Keys()
{
    PageState& p = page();
    const std::uint8_t key = new_press();
    const GameHooks& hooks = game_hooks();
    // This check is skipped while waiting for a key, so there Escape reaches bind_pressed and only
    // cancels.
    if (!p.waiting_for_key && hooks.Other_Key_Pressed && hooks.Other_Key_Pressed("Quarvik_ESCAPE"))
        return SettingsPageOutcome::Leave;
    if (key == 0)
        return SettingsPageOutcome::Same;
    if (p.waiting_for_key)
        return bind_pressed(key);
    switch (key) {
    case kEscape: return SettingsPageOutcome::Leave;
    case kUp: p.line = (p.line + kLines - 1) % kLines; break;
    case kDown: p.line = (p.line + 1) % kLines; break;
    case kLeft: step_value(p.line, -1); break;
    case kRight: step_value(p.line, 1); break;
    case kEnter:
    case kKeypadEnter:
        p.message.clear();
        if (p.line < kLineDefaults) {
            p.waiting_for_key = true;
        } else if (p.line == kLineDefaults) {
            Default_Keys(Current_Settings());
            Save_Settings();
            p.message = "klávesy ako na začiatku";
        } else {
            // On the value lines, Enter steps forward just as Right does.
            step_value(p.line, 1);
        }
        break;
    default: return SettingsPageOutcome::Same;
    }
    return SettingsPageOutcome::Changed;
}

void Draw_Settings_Screen()
{
    const Settings& s = Current_Settings();
    const PageState& p = page();
    const char* const titles[2] = {"ČERVENÝ (pad 1)", "MODRÝ (pad 2)"};
    for (int q = 0; q < 2; ++q) {
        const float left = q == 0 ? 40.0f : 340.0f;
        Draw_Text(titles[q], 80, left);
        for (int a = 0; a < kActionCount; ++a)
            Draw_Text(key_line(q, a), 104 + kLineHeight * static_cast<float>(a), left);
        Draw_Text("pad: kríž, páčka, A", 104 + kLineHeight * static_cast<float>(kActionCount), left + 16);
    }
    const auto mark = [&p](int line) { return std::string(p.line == line ? "> " : "  "); };
    // One '#' is drawn per volume step and the bar is padded with '-' to kVolumeSteps; with 10
    // steps, volume 3 gives "###-------".
    std::string bar(static_cast<std::size_t>(s.volume), '#');
    bar.resize(kVolumeSteps, '-');
    const float top = 250;
    Draw_Text(mark(kLineDefaults) + "pôvodné klávesy", top, 40);
    Draw_Text(mark(kLineVolume) + "hlasitosť  " + std::to_string(s.volume) + "  [" + bar + "]", top + kLineHeight, 40);
    Draw_Text(mark(kLineMute) + "zvuk       " + (s.mute ? "stlmený" : "zapnutý") + "  (M kdekoľvek)",
              top + 2 * kLineHeight, 40);
    Draw_Text(mark(kLineDisplay) + "štart      " + (s.full_screen ? "celá obrazovka" : "okno") + "  (/F vždy celá)",
              top + 3 * kLineHeight, 40);
    Draw_Text(mark(kLineOpponent) + "počítač    " + opponent_word(s.opponent), top + 4 * kLineHeight, 40);
    if (!p.message.empty())
        Draw_Text(p.message, top + 6 * kLineHeight, 40);
    Draw_Text("šípky hore/dole: výber   Enter: zmeniť", 414, 40);
    Draw_Text("vľavo/vpravo: hodnota    Esc: späť", 436, 40);
}

int Settings_Screen_Line() { return page().line; }
const std::string& Settings_Screen_Message() { return page().message; }

void Install_Settings_Screen()
{
    GameHooks& h = game_hooks();
    h.Show_Settings = Show_Settings_Screen;
    h.Settings_Keys = Settings_Screen_Keys;
    h.Draw_Settings = Draw_Settings_Screen;
}

} // namespace blix
