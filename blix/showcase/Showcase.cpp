/*
 * Runs the showcase. start opens the device and the shared globals, Run_Showcase calls pass until
 * Running is kFalse, and finish tears everything down. scene makes each scene on first use; all of
 * them share world_. Window events arrive during pump_events inside pass, and left clicks wait in
 * clicks_ until the selected scene takes them, before it draws. Running is a global that on_close,
 * read_keys and running() all use.
 */
#include "Showcase.h"

#include "FlareScene.h"
#include "Form1.h"
#include "FrontEndScreens.h"
#include "Help.h"
#include "HexScene.h"
#include "Inicializacia.h"
#include "InventoryScene.h"
#include "Scena_3D.h"
#include "SlopeScene.h"
#include "SubMain.h"

#include <algorithm>

namespace blix {

bool Showcase::start(Window& window, const std::string& program_folder)
{
    Set_Global_Defaults();
    Main_Window = &window;
    window.set_caption(kShowcaseCaption);
    window.show(int(Screen_Width), int(Screen_Height));
    // On failure started_ stays false, so pass and finish do nothing afterwards.
    if (!Init_Direct3D(window, Screen_Width, Screen_Height, kFalse, 23, 80, Behaviour_Flags)) {
        error_ = "the 3D device could not be made";
        Main_Window = nullptr;
        return false;
    }
    Running = kTrue;
    started_ = true;
    Build_Media_Paths(program_folder);
    Set_Texture_Filtering();
    Set_Ambient(140, 140, 140);
    Create_Font("Curier NEW", 11);
    Set_Projection(0.1f, 200.0f);
    Init_Keyboard(window);
    world_ = std::make_unique<ShowcaseWorld>();
    Tick_Now = float(window.tick_count());
    // select does nothing while world_ is null, so this comes after the world is made.
    select(1);
    return true;
}

ShowcaseScene& Showcase::scene(int number)
{
    // Callers keep number within 1..4, because selected_ is only ever set in that range. Any
    // number other than 1 to 3 makes an InventoryScene.
    auto& slot = scenes_[std::size_t(number - 1)];
    if (!slot) {
        switch (number) {
        case 1: slot = std::make_unique<SlopeScene>(*world_); break;
        case 2: slot = std::make_unique<FlareScene>(*world_); break;
        case 3: slot = std::make_unique<HexScene>(*world_); break;
        default: slot = std::make_unique<InventoryScene>(*world_); break;
        }
    }
    return *slot;
}

// These casts depend on the switch in scene having fixed each slot's type.
SlopeScene& Showcase::slope() { return static_cast<SlopeScene&>(scene(1)); }
FlareScene& Showcase::flare() { return static_cast<FlareScene&>(scene(2)); }
HexScene& Showcase::hex_field() { return static_cast<HexScene&>(scene(3)); }
InventoryScene& Showcase::inventory() { return static_cast<InventoryScene&>(scene(4)); }

void Showcase::select(int number)
{
    if (number < 1 || number > 4 || !world_)
        return;
    // Overlays are cleared before enter, so only the new scene adds its own. Pending clicks are
    // dropped so they do not reach the new scene.
    Overlays().Reset_2D();
    ShowcaseScene& s = scene(number);
    selected_ = number;
    s.enter();
    clicks_.clear();
}

void Showcase::on_mouse_down(int button, float x, float y)
{
    // form1 sees every button, but only left clicks are queued for the scene.
    form1().on_mouse_down(button, x, y);
    if (button == mouse_button::kLeft)
        click(x, y);
}

void Showcase::on_mouse_up(int button, float x, float y) { form1().on_mouse_up(button, x, y); }

void Showcase::on_mouse_move(float x, float y) { form1().on_mouse_move(x, y); }

void Showcase::on_close() { Running = kFalse; }

void Showcase::read_keys()
{
    static const char* const keys[4][2] = {{"Quarvik_1", "Quarvik_NUMPAD1"},
                                           {"Quarvik_2", "Quarvik_NUMPAD2"},
                                           {"Quarvik_3", "Quarvik_NUMPAD3"},
                                           {"Quarvik_4", "Quarvik_NUMPAD4"}};
    for (int i = 0; i < 4; ++i) {
        const bool down = Key_Down(keys[i][0]) || Key_Down(keys[i][1]);
        // number_held_ keeps the previous pass's state, so a held key selects only once. The key
        // of the scene already shown does not enter it again.
        if (down && !number_held_[std::size_t(i)] && selected_ != i + 1)
            select(i + 1);
        number_held_[std::size_t(i)] = down;
    }
    if (Key_Down("Quarvik_ESCAPE"))
        Running = kFalse;
}

void Showcase::draw_help()
{
    ShowcaseScene& s = scene(selected_);
    // The title sits at 6 and each line below it 16 further down: two help lines land at 22 and
    // 38, and a status at 54.
    float top = 6;
    Draw_Text(s.title(), top, 8);
    for (const std::string& line : s.help())
        Draw_Text(line, top += 16, 8);
    const std::string status = s.status();
    if (!status.empty())
        Draw_Text(status, top += 16, 8);
    Draw_Text("Keys 1-4: scenes    Esc: quit", Screen_Height - 22, 8);
}

void Showcase::pass()
{
    if (!started_ || Running == kFalse)
        return;
    Update_Frame_Timing(6);
    // A long pause (a scene loading) is one ordinary step, not a jump.
    Frame_Factor = std::clamp(Frame_Factor, 0.0f, 5.0f);
    if (Main_Window)
        Main_Window->pump_events(*this);
    read_keys();
    if (Running == kFalse)
        return;
    ShowcaseScene& s = scene(selected_);
    // Clicks go out in arrival order, after read_keys, so they reach the scene selected in this
    // pass.
    while (!clicks_.empty()) {
        const auto at = clicks_.front();
        clicks_.pop_front();
        s.click(at[0], at[1]);
    }
    // The 3D frame comes first, then the scene's after-3D drawing, then the overlays, and the help
    // text last so it stays on top.
    Begin_Frame();
    s.frame();
    s.draw_after_3d();
    Overlays().Render2D();
    draw_help();
    End_Frame();
}

void Showcase::finish()
{
    if (!started_)
        return;
    started_ = false;
    // The scenes go first because they hold references into world_.
    for (auto& s : scenes_)
        s.reset();
    // The main scene and the overlays outlive the showcase: nothing in them
    // may point at the model library or textures released here.
    Main_Scene().Resetuj_Scenu();
    Overlays().Reset_2D();
    world_.reset();
    // Release_All comes last, after every scene and the world are gone.
    Release_All();
    Main_Window = nullptr;
}

int Run_Showcase(Window& window, const std::string& program_folder)
{
    Showcase showcase;
    if (!showcase.start(window, program_folder)) {
        // The reason from start is shown in the window's message box, and the exit status is 1.
        window.message_box(kShowcaseCaption, showcase.error());
        return 1;
    }
    while (showcase.running())
        showcase.pass();
    showcase.finish();
    return 0;
}

} // namespace blix
