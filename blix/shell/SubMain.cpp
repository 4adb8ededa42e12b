#include "SubMain.h"

#include "Form1.h"
#include "GameHooks.h"
#include "Help.h"
#include "Inicializacia.h"
#include "PlayKeys.h"
#include "QuarvikLibrary.h"
#include "Settings.h"

#include <array>
#include <chrono>
#include <random>

namespace blix {

namespace {

std::mt19937& random_engine()
{
    static std::mt19937 engine(std::random_device{}());
    return engine;
}

bool has_pair(const std::string& text, char upper, char lower)
{
    for (std::size_t i = 0; i + 1 < text.size(); ++i)
        if (text[i] == '/' && (text[i + 1] == upper || text[i + 1] == lower))
            return true;
    return false;
}

bool other_key(const char* name)
{
    const GameHooks& hooks = game_hooks();
    return hooks.Other_Key_Pressed && hooks.Other_Key_Pressed(name);
}

bool menu_key(const char* main_row, const char* keypad)
{
    return Key_Down(main_row) || Key_Down(keypad) || other_key(main_row);
}

bool escape_key() { return Key_Down("Quarvik_ESCAPE") || other_key("Quarvik_ESCAPE"); }

// The menu's keys 1 to 6 pressed while the end pictures showed, kept for the
// menu that follows: presses counted per key, and whether each was down at
// the last look.
std::array<int, 6> kept_presses{};
std::array<bool, 6> kept_down{};

bool menu_number_key(int number)
{
    const std::string n = std::to_string(number);
    return menu_key(("Quarvik_" + n).c_str(), ("Quarvik_NUMPAD" + n).c_str());
}

// A menu key of `number` at this poll: down now, or pressed during the end
// pictures (taken once).
bool menu_key_or_kept(int number)
{
    const bool kept = Take_Kept_Menu_Key(number);
    return menu_number_key(number) || kept;
}

void pace_front_end_pass()
{
    if (Main_Window)
        Main_Window->pace_pass();
}

} // namespace

void Keep_Menu_Key_Presses()
{
    for (int number = 1; number <= 6; ++number) {
        const std::size_t i = static_cast<std::size_t>(number - 1);
        const bool down = menu_number_key(number);
        kept_presses[i] += down && !kept_down[i];
        kept_down[i] = down;
    }
}

bool Take_Kept_Menu_Key(int number)
{
    if (number < 1 || number > 6)
        return false;
    const std::size_t i = static_cast<std::size_t>(number - 1);
    // Keys 4 and 6 switch: pressed twice is as not pressed.
    const bool pressed = number == 4 || number == 6 ? kept_presses[i] % 2 == 1 : kept_presses[i] > 0;
    kept_presses[i] = 0;
    return pressed;
}

void Forget_Kept_Menu_Keys()
{
    kept_presses.fill(0);
    kept_down.fill(false);
}

GameHooks& game_hooks()
{
    static GameHooks hooks;
    return hooks;
}

float Rnd() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(random_engine()); }

void Reseed_Random()
{
    const auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    random_engine().seed(static_cast<std::mt19937::result_type>(now ^ (now >> 32)));
}

void Scan_Command_Line(const std::string& command_line)
{
    Editor_Mode = to_truth(has_pair(command_line, 'E', 'e'));
    // "/F" chooses a full-screen device; without it the game opens a window.
    Full_Screen = to_truth(has_pair(command_line, 'F', 'f'));
}

void Build_Media_Paths(const std::string& program_folder)
{
    const std::string media = program_folder + "media/";
    Media_Paths.FileX = media + "FileX/";
    Media_Paths.Sound = media + "Sound/";
    Media_Paths.Light = media + "Light/";
    Media_Paths.Scena = media + "Scena/";
    Media_Paths.Anim = media + "Maps/anim/";
    Media_Paths.Plocha = media + "Maps/plocha/";
    Media_Paths.Inventar = media + "Maps/inventar/";
    Media_Paths.Maps = media + "Maps/";
    Media_Paths.MD2 = media + "MD2/";
    Media_Paths.Models = media + "models/";
    Media_Paths.Engin = media + "engin/";
}

void Update_Frame_Timing(int decimals)
{
    Tick_Elapsed = Tick_Now - Tick_Prev;
    Tick_Prev = Tick_Now;
    Tick_Now = Main_Window ? static_cast<float>(Main_Window->tick_count()) : 0.0f;
    Frame_Factor = Round_To(Tick_Elapsed * 0.05f, decimals);
}

void Return_To_Front_End()
{
    GameHooks& hooks = game_hooks();
    call_hook(hooks.Release_Level);
    call_hook(hooks.Clear_Overlays);
    call_hook(hooks.Show_Intro);
    Game_State = kStateMenu;
    Set_Game_Paused(false);
    Create_Font("Curier NEW", 14);
}

void Redraw_Front_End() { form1().on_expose(); }

bool Front_End_Loop()
{
    GameHooks& hooks = game_hooks();
    float menu_timer = 0;
    // The screens are still pictures: one is presented when it was built or
    // changed, or when the window lost what it showed, not at every pass.
    bool picture_changed = true;
    // Key 4 switches the mode once per press, however many polls see it held.
    bool mode_key_held = false;
    // While a text box over the menu has the keyboard, "M" is a letter typed.
    bool box_had_keys = false;
    // An Escape still down from a timed screen (the end pictures after a
    // match, the authors screen) or from leaving the settings page does not
    // quit: it must be let go first.
    bool escape_held_over = Game_State == kStateMenu && escape_key();
    form1().take_redraw_request();
    Tick_Now = Main_Window ? static_cast<float>(Main_Window->tick_count()) : 0.0f;
    for (;;) {
        Update_Frame_Timing(2);
        if (!box_had_keys && Poll_Mute_Key() && Game_State == kStateSettings)
            picture_changed = true;
        switch (Game_State) {
        case kStateLoad:
            call_hook(hooks.Load_Game_Assets);
            Selected_Level = 1;
            call_hook(hooks.Clear_Overlays);
            call_hook(hooks.Show_Intro);
            Game_State = kStateMenu;
            Create_Font("Curier NEW", 14);
            picture_changed = true;
            break;
        case kStateMenu: {
            bool box_changed = false;
            const bool box_has_keys = hooks.Menu_Text_Box && hooks.Menu_Text_Box(box_changed);
            picture_changed = picture_changed || box_changed;
            box_had_keys = box_has_keys;
            if (box_has_keys)
                break;
            menu_timer += Frame_Factor;
            if (menu_timer > 4.0f) {
                menu_timer = 0;
                Hit_Registered = Round_Over = Match_Aborted = kFalse;
                call_hook(hooks.Reset_Losses);
                Round_End_Timer = 0;
                if (menu_key_or_kept(1)) {
                    Selected_Level = 1;
                    Game_State = kStateStart;
                }
                if (menu_key_or_kept(2)) {
                    Selected_Level = 2;
                    Game_State = kStateStart;
                }
                if (menu_key_or_kept(3)) {
                    Selected_Level = 3;
                    Game_State = kStateStart;
                }
                const bool mode_key = menu_number_key(4);
                const bool mode_kept = Take_Kept_Menu_Key(4);
                if ((mode_key && !mode_key_held) || mode_kept) {
                    Game_Mode = Game_Mode == 1 ? 2 : 1;
                    call_hook(hooks.Set_Overlay_Visible, std::string("zmena"), Game_Mode == 2);
                    picture_changed = true;
                }
                mode_key_held = mode_key;
                if (menu_key_or_kept(5)) {
                    menu_timer = 0;
                    call_hook(hooks.Clear_Overlays);
                    call_hook(hooks.Show_Authors);
                    Game_State = kStateAuthors;
                    picture_changed = true;
                }
                if (menu_key("Quarvik_9", "Quarvik_NUMPAD9") && hooks.Show_Settings) {
                    call_hook(hooks.Clear_Overlays);
                    hooks.Show_Settings();
                    Game_State = kStateSettings;
                    picture_changed = true;
                    break;
                }
                if (hooks.Menu_Keys && hooks.Menu_Keys())
                    picture_changed = true;
                const bool escape = escape_key();
                if (escape && !escape_held_over) {
                    Running = kFalse;
                    Release_All();
                    return false;
                }
                escape_held_over = escape_held_over && escape;
            }
            break;
        }
        case kStateStart:
            return true;
        case kStateSettings:
            switch (hooks.Settings_Keys ? hooks.Settings_Keys() : SettingsPageOutcome::Leave) {
            case SettingsPageOutcome::Leave:
                call_hook(hooks.Clear_Overlays);
                call_hook(hooks.Show_Intro);
                Game_State = kStateMenu;
                menu_timer = 0;
                escape_held_over = true;
                picture_changed = true;
                break;
            case SettingsPageOutcome::Changed: picture_changed = true; break;
            case SettingsPageOutcome::Same: break;
            }
            break;
        case kStateAuthors:
            menu_timer += Frame_Factor;
            if (menu_timer > 200.0f) {
                menu_timer = 0;
                call_hook(hooks.Show_Intro);
                Game_State = kStateMenu;
                escape_held_over = escape_key();
                picture_changed = true;
            }
            break;
        default:
            // Not a state of the menu: go back to the intro rather than spin.
            Game_State = kStateLoad;
            break;
        }
        if (form1().take_redraw_request())
            picture_changed = true;
        if (picture_changed &&
            (Game_State == kStateMenu || Game_State == kStateAuthors || Game_State == kStateSettings)) {
            Begin_Frame();
            call_hook(hooks.Render_Overlays);
            if (Game_State == kStateSettings)
                call_hook(hooks.Draw_Settings);
            End_Frame();
            picture_changed = form1().take_redraw_request();
        }
        Pump_Messages();
        if (Running == kFalse) {
            Release_All();
            return false;
        }
        pace_front_end_pass();
    }
}

void Start_Round()
{
    GameHooks& hooks = game_hooks();
    Forget_Kept_Menu_Keys();
    call_hook(hooks.Reset_Statistics);
    call_hook(hooks.Clear_Overlays);
    Begin_Frame();
    End_Frame();
    call_hook(hooks.Add_Bonus_Icons);
    if (Editor_Mode != kFalse) {
        call_hook(hooks.Show_Editors);
        Game_Input_Enabled = kFalse;
    } else {
        Game_Input_Enabled = kTrue;
    }
    Pump_Messages();
    Tick_Now = Main_Window ? static_cast<float>(Main_Window->tick_count()) : 0.0f;
    Update_Frame_Timing(2);
}

void Start_Game()
{
    Create_Font("Curier NEW", Font_Size);
    call_hook(game_hooks().Setup_Level, static_cast<int>(Selected_Level));
    // A click made on the menu is not the first pass's click.
    Mouse_Down = kFalse;
    Mouse_Button = 0;
    form1().pass_saw_mouse();
    Set_Game_Paused(false);
    Start_Round();
}

bool Game_Loop()
{
    GameHooks& hooks = game_hooks();
    for (;;) {
        if (Running == kFalse) {
            Release_All();
            return false;
        }
        Reseed_Random();
        Update_Frame_Timing(6);
        Poll_Mute_Key();
        if (escape_key()) {
            // Escape leaves a paused match too.
            Set_Game_Paused(false);
            Round_End_Timer = 0;
            call_hook(hooks.Clear_Overlays);
            call_hook(hooks.Add_Overlay, 0.0f, 0.0f, Screen_Width, Screen_Height, true,
                      Media_Paths.Plocha + "koniec hry.bmp", std::string("koniec hry"));
            if (Round_Over == kFalse) {
                Round_Over = kTrue;
                Match_Aborted = kTrue;
            }
        }
        Poll_Pause_Key();
        // A paused match only draws: nobody moves and no timer runs.
        const bool paused = Game_Paused();
        if (Round_Over != kFalse && !paused) {
            Keep_Menu_Key_Presses();
            RoundEndOutcome outcome = RoundEndOutcome::Continue;
            if (hooks.Round_End_Sequence) {
                outcome = hooks.Round_End_Sequence();
            } else if (Match_Aborted != kFalse) {
                // Until the rules decide how a round ends, leaving a match goes straight back.
                Return_To_Front_End();
                outcome = RoundEndOutcome::FrontEnd;
            }
            if (outcome == RoundEndOutcome::FrontEnd)
                return true;
            if (outcome == RoundEndOutcome::NewRound) {
                Start_Round();
                continue;
            }
        }
        if (The_Device) {
            The_Device->clear(clear_flags::kTarget | clear_flags::kZBuffer,
                              Pack_Color(Clear_Color[0], Clear_Color[1], Clear_Color[2]), 1.0f, 0);
            The_Device->begin_scene();
        }
        if (paused) {
            // Nothing ages under the pause: flames, particles and the
            // characters' frames stand as they are.
            Frame_Factor = 0;
        } else {
            call_hook(hooks.Update_Player, 0);
            call_hook(hooks.Update_Player, 1);
        }
        Draw_Arena(paused);
        if (Editor_Mode != kFalse)
            call_hook(hooks.Editor_Overlays);
        if (Round_Over == kFalse)
            call_hook(hooks.Draw_Head_Up_Display);
        if (paused)
            Draw_Pause_Screen();
        Mouse_Button = 0;
        Mouse_Down = kFalse;
        form1().pass_saw_mouse();
        if (The_Device) {
            The_Device->end_scene();
            The_Device->present();
        }
        Pump_Messages();
    }
}

void Draw_Arena(bool paused)
{
    GameHooks& hooks = game_hooks();
    // Where the device keeps a static layer from frame to frame (the
    // software renderer), the floor, the walls and the crates go first, lit
    // by this frame's lights: it puts back what they looked like and draws
    // again only where their light changed (or all of them when a crate is
    // gone). Then the rest, opaque nearest the camera first.
    const bool kept = The_Device && The_Device->keeps_static_layer() && hooks.Place_Camera_And_Lights;
    if (kept) {
        call_hook(hooks.Place_Camera_And_Lights);
        The_Device->begin_static_layer();
        call_hook(hooks.Draw_Level_Meshes);
        if (Object_Render != kFalse)
            call_hook(hooks.Draw_Main_Scene);
        The_Device->end_static_layer();
    }
    // Sets the camera and the players' lights, then draws the characters.
    call_hook(hooks.Update_Round);
    call_hook(hooks.Draw_Bomb_Scene);
    if (!kept) {
        if (Object_Render != kFalse)
            call_hook(hooks.Draw_Main_Scene);
        call_hook(hooks.Draw_Level_Meshes);
    }
    // Blended, over what is drawn.
    call_hook(hooks.Draw_Floor_Light, 0);
    call_hook(hooks.Draw_Floor_Light, 1);
    call_hook(hooks.Draw_Blast_Flames);
    call_hook(hooks.Render_Overlays);
    call_hook(paused ? hooks.Draw_Particles : hooks.Update_Particles);
}

void Set_Up_Game_Device(Window& window, const std::string& program_folder)
{
    Build_Media_Paths(program_folder);
    Set_Texture_Filtering();
    Set_Clear_Color(0, 0, 0);
    Set_Ambient(140, 140, 140);
    Create_Font("Curier NEW", Font_Size);
    Set_Projection(0.1f, 100.0f);
    Init_Keyboard(window);
    Set_Point_Sprites();
}

int Main(Window& window, const std::string& command_line, const std::string& program_folder)
{
    Set_Global_Defaults();
    Main_Window = &window;
    Scan_Command_Line(command_line);
    // The settings choose the start in full screen; "/F" forces it either way.
    const Settings& settings = Current_Settings();
    if (settings.full_screen)
        Full_Screen = kTrue;
    if (quarvik().DozovLOG)
        quarvik().DozovLOG();
    Collision_Radius = 0.25f;
    Anim_Prefix = {"run", "run"};
    window.set_caption(kCaption);
    // The window as the player last sized it; the picture keeps the back buffer's size.
    if (settings.window_width > 0 && settings.window_height > 0)
        window.show(settings.window_width, settings.window_height);
    else
        window.show(static_cast<int>(Screen_Width), static_cast<int>(Screen_Height));
    Apply_Sound_Settings();
    if (!Init_Direct3D(window, Screen_Width, Screen_Height, Full_Screen, 23, 80, Behaviour_Flags)) {
        window.message_box(kCaption, kStartupFailure);
        Running = kFalse;
        Release_All();
        Main_Window = nullptr;
        return 1;
    }
    Running = kTrue;
    Set_Up_Game_Device(window, program_folder);
    Pump_Messages();
    Begin_Frame();
    End_Frame();
    for (;;) {
        if (!Front_End_Loop())
            break;
        Start_Game();
        if (!Game_Loop())
            break;
    }
    Main_Window = nullptr;
    return 0;
}

} // namespace blix
