/*
 * Decides who plays each player in each pass. The keyboard and that player's pad are combined, and
 * the computer can take over the blue player instead. Install_Player_Hooks sets the rules'
 * Player_Controls source to controls_of and wraps the shell's existing intro and level-setup hooks
 * around this module's overlays, pad-press reset and computer-player reset. Computer_Plays_Blue is
 * the state they share: the menu key flips it, and both the controls and the banner read it.
 */
#include "PlayerInput.h"

#include <chrono>

#include "FrontEndScreens.h"
#include "GameHooks.h"
#include "GameRules.h"
#include "Help.h"
#include "Manazer_Objektov_2D.h"
#include "PadInput.h"
#include "Settings.h"
#include "SubMain.h"

namespace blix {

PlayerControlsSource& Player_Controls()
{
    // Unset until Install_Player_Hooks assigns controls_of. Being a function's static, it exists
    // as soon as anyone first asks for it.
    static PlayerControlsSource source;
    return source;
}

bool Computer_Plays_Blue = false;

namespace {

// Whether a "6" key was down at the previous poll, so a held key toggles the computer only once.
bool computer_key_held = false;

// Field-by-field OR: a direction or bomb is asked for if either source asks for it.
PlayerControls either(const PlayerControls& a, const PlayerControls& b)
{
    PlayerControls c;
    c.bomb = a.bomb || b.bomb;
    c.up = a.up || b.up;
    c.down = a.down || b.down;
    c.left = a.left || b.left;
    c.right = a.right || b.right;
    return c;
}

PlayerControls controls_of(int q, const PlayerControls& keyboard)
{
    // The computer replaces the keyboard and the pad entirely for blue; they are not combined with
    // its decision.
    if (q == 1 && Computer_Plays_Blue)
        return Computer_Player().decide();
    return either(keyboard, Pad_Controls(q));
}

} // namespace

ComputerPlayer& Computer_Player()
{
    static ComputerPlayer player(1, 1);
    return player;
}

bool Poll_Player_Menu_Keys()
{
    // Once per press of the key, however many polls see it held; a pad's
    // press counts on its own.
    const bool key = Key_Down("Quarvik_6") || Key_Down("Quarvik_NUMPAD6");
    const bool kept = Take_Kept_Menu_Key(6);
    // Bitwise | rather than || so every call runs Take_Kept_Menu_Key and Pad_Menu_Key, and each
    // press they hold is consumed in this poll even when the keyboard already counted.
    const bool pressed = (key && !computer_key_held) | Pad_Menu_Key("Quarvik_6") | kept;
    computer_key_held = key;
    if (!pressed)
        return false;
    Computer_Plays_Blue = !Computer_Plays_Blue;
    Overlays().Visible(kComputerBanner, Computer_Plays_Blue);
    return true;
}

void Add_Player_Overlays()
{
    Manazer_Objektov_2D& o = Overlays();
    o.Pridaj_plochu2D(24, 406, 248, 52, true, Media_Paths.Plocha + "pocitac.bmp", kComputerBanner);
    o.Visible(kComputerBanner, Computer_Plays_Blue);
    o.Pridaj_plochu2D(0, 463, 640, 17, true, Media_Paths.Plocha + "ovladanie.bmp", "ovladanie");
}

void Install_Player_Hooks()
{
    // Each wrapper below calls the hook it replaces first, so the hooks installed earlier keep
    // working.
    Player_Controls() = controls_of;
    GameHooks& h = game_hooks();
    auto intro = h.Show_Intro;
    h.Show_Intro = [intro] {
        if (intro)
            intro();
        Add_Player_Overlays();
        Forget_Pad_Presses();
    };
    h.Menu_Keys = Poll_Player_Menu_Keys;
    h.Other_Key_Pressed = Pad_Menu_Key;
    auto setup = h.Setup_Level;
    h.Setup_Level = [setup](int level) {
        if (setup)
            setup(level);
        Computer_Player().forget_plan();
        Computer_Player().set_level(Current_Settings().opponent);
        Forget_Pad_Presses();
    };
    // A new run plays differently each time; tests seed it themselves.
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    // XOR of the high and low 32 bits lets both halves of the tick count affect the seed before it
    // is narrowed.
    Computer_Player().reset(static_cast<std::uint32_t>(now ^ (now >> 32)));
}

} // namespace blix
