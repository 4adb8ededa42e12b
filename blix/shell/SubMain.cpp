#include "SubMain.h"

#include "Form1.h"
#include "GameHooks.h"
#include "Help.h"
#include "Inicializacia.h"
#include "QuarvikLibrary.h"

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

void pace_front_end_pass()
{
    if (Main_Window)
        Main_Window->pace_pass();
}

} // namespace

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
    form1().take_redraw_request();
    Tick_Now = Main_Window ? static_cast<float>(Main_Window->tick_count()) : 0.0f;
    for (;;) {
        Update_Frame_Timing(2);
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
        case kStateMenu:
            menu_timer += Frame_Factor;
            if (menu_timer > 4.0f) {
                menu_timer = 0;
                Hit_Registered = Round_Over = Match_Aborted = kFalse;
                call_hook(hooks.Reset_Losses);
                Round_End_Timer = 0;
                if (menu_key("Quarvik_1", "Quarvik_NUMPAD1")) {
                    Selected_Level = 1;
                    Game_State = kStateStart;
                }
                if (menu_key("Quarvik_2", "Quarvik_NUMPAD2")) {
                    Selected_Level = 2;
                    Game_State = kStateStart;
                }
                if (menu_key("Quarvik_3", "Quarvik_NUMPAD3")) {
                    Selected_Level = 3;
                    Game_State = kStateStart;
                }
                const bool mode_key = menu_key("Quarvik_4", "Quarvik_NUMPAD4");
                if (mode_key && !mode_key_held) {
                    Game_Mode = Game_Mode == 1 ? 2 : 1;
                    call_hook(hooks.Set_Overlay_Visible, std::string("zmena"), Game_Mode == 2);
                    picture_changed = true;
                }
                mode_key_held = mode_key;
                if (menu_key("Quarvik_5", "Quarvik_NUMPAD5")) {
                    menu_timer = 0;
                    call_hook(hooks.Clear_Overlays);
                    call_hook(hooks.Show_Authors);
                    Game_State = kStateAuthors;
                    picture_changed = true;
                }
                if (hooks.Menu_Keys && hooks.Menu_Keys())
                    picture_changed = true;
                if (escape_key()) {
                    Running = kFalse;
                    Release_All();
                    return false;
                }
            }
            break;
        case kStateStart:
            return true;
        case kStateAuthors:
            menu_timer += Frame_Factor;
            if (menu_timer > 200.0f) {
                menu_timer = 0;
                call_hook(hooks.Show_Intro);
                Game_State = kStateMenu;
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
        if (picture_changed && (Game_State == kStateMenu || Game_State == kStateAuthors)) {
            Begin_Frame();
            call_hook(hooks.Render_Overlays);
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
        if (escape_key()) {
            Round_End_Timer = 0;
            call_hook(hooks.Clear_Overlays);
            call_hook(hooks.Add_Overlay, 0.0f, 0.0f, Screen_Width, Screen_Height, true,
                      Media_Paths.Plocha + "koniec hry.bmp", std::string("koniec hry"));
            if (Round_Over == kFalse) {
                Round_Over = kTrue;
                Match_Aborted = kTrue;
            }
        }
        if (Round_Over != kFalse) {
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
        call_hook(hooks.Update_Player, 0);
        call_hook(hooks.Update_Player, 1);
        Draw_Arena();
        if (Editor_Mode != kFalse)
            call_hook(hooks.Editor_Overlays);
        if (Round_Over == kFalse)
            call_hook(hooks.Draw_Head_Up_Display);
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

void Draw_Arena()
{
    GameHooks& hooks = game_hooks();
    // Sets the camera and the players' lights, then draws the characters.
    call_hook(hooks.Update_Round);
    // Opaque, nearest the camera first.
    call_hook(hooks.Draw_Bomb_Scene);
    if (Object_Render != kFalse)
        call_hook(hooks.Draw_Main_Scene);
    call_hook(hooks.Draw_Level_Meshes);
    // Blended, over what is drawn.
    call_hook(hooks.Draw_Floor_Light, 0);
    call_hook(hooks.Draw_Floor_Light, 1);
    call_hook(hooks.Render_Overlays);
    call_hook(hooks.Update_Particles);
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
    if (quarvik().DozovLOG)
        quarvik().DozovLOG();
    Collision_Radius = 0.25f;
    Anim_Prefix = {"run", "run"};
    window.set_caption(kCaption);
    window.show(static_cast<int>(Screen_Width), static_cast<int>(Screen_Height));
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
