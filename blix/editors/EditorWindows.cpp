#include "EditorWindows.h"

#include "Editor_OBJEKTY.h"
#include "Editor_SVETLA.h"
#include "Globals.h"
#include "Help.h"
#include "WindowPlacement.h"

#include <FL/Fl.H>

#include <cstdint>
#include <memory>

namespace blix {

namespace {

struct Windows {
    std::unique_ptr<Editor_SVETLA> lights;
    std::unique_ptr<Editor_OBJEKTY> objects;
    bool editor_active = false;   // one of them held the keyboard at the last pump
};

Windows& windows()
{
    static Windows w;
    return w;
}

void place_beside_game(Windows& w)
{
    int sx = 0, sy = 0, sw = 0, sh = 0;
    Fl::screen_xywh(sx, sy, sw, sh);
    ScreenBox screen{sx, sy, sw, sh};
    // The game window's frame when the platform tells it; otherwise where it
    // opens, in the middle of the screen.
    const int game_w = static_cast<int>(Screen_Width), game_h = static_cast<int>(Screen_Height);
    ScreenBox game{sx + (sw - game_w) / 2, sy + (sh - game_h) / 2, game_w, game_h};
    Rect frame;
    if (Main_Window && Main_Window->screen_frame(frame))
        game = {frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top};
    ScreenBox lights{0, 0, w.lights->w(), w.lights->h()};
    ScreenBox objects{0, 0, w.objects->w(), w.objects->h()};
    Place_Beside(game, screen, lights, objects);
    w.lights->position(lights.x, lights.y);
    w.objects->position(objects.x, objects.y);
}

bool is_editor(const Fl_Window* window)
{
    const Windows& w = windows();
    return window && (window == w.lights.get() || window == w.objects.get() || window->modal());
}

constexpr std::uint8_t kEscapeScanCode = 0x01;

// The game reads the keyboard in the background: Escape pressed while an
// editor window has the keyboard still leaves a match. The editor windows
// hand it on (and do not close on it); nothing else is handed on.
int dispatch(int event, Fl_Window* window)
{
    const Windows& w = windows();
    const bool editor = window && (window == w.lights.get() || window == w.objects.get());
    if (editor && (event == FL_KEYDOWN || event == FL_KEYUP || event == FL_SHORTCUT) && Fl::event_key() == FL_Escape) {
        Set_Handed_On_Key(kEscapeScanCode, event != FL_KEYUP);
        return 1;
    }
    return Fl::handle_(event, window);
}

} // namespace

void Show_Editor_Windows()
{
    Windows& w = windows();
    if (!w.lights) {
        Fl::scheme("gtk+");
        Object_Editor().load_models();
        w.lights = std::make_unique<Editor_SVETLA>(Light_Editor());
        w.objects = std::make_unique<Editor_OBJEKTY>(Object_Editor());
        place_beside_game(w);
        Fl::event_dispatch(dispatch);
    }
    w.lights->show();
    w.objects->show();
    // Shown windows count as active, as the shell's round start takes them
    // (it turns the game's input off); the next pump sees where the
    // keyboard really is and gives it back to the game if it is not here.
    w.editor_active = true;
    Fl::check();
}

void Pump_Editor_Windows()
{
    Windows& w = windows();
    if (!w.lights)
        return;
    Fl::check();
    // The window holding the keyboard: an editor while FLTK has the focus,
    // the game (or another program) otherwise.
    const Fl_Widget* focus = Fl::focus();
    const bool active = focus && is_editor(focus->top_window());
    if (active != w.editor_active) {
        w.editor_active = active;
        Game_Input_Enabled = active ? kFalse : kTrue;
        // A key let go elsewhere never reaches the editors.
        if (!active)
            Forget_Handed_On_Keys();
    }
}

void Hide_Editor_Windows()
{
    Windows& w = windows();
    if (!w.lights)
        return;
    w.objects->hide();
    w.lights->hide();
    Forget_Handed_On_Keys();
    if (w.editor_active) {
        w.editor_active = false;
        Game_Input_Enabled = kTrue;
    }
    Fl::check();
}

void Close_Editor_Windows()
{
    Windows& w = windows();
    if (w.objects)
        w.objects->hide();
    if (w.lights)
        w.lights->hide();
    w.objects.reset();
    w.lights.reset();
    w.editor_active = false;
    Forget_Handed_On_Keys();
    Fl::event_dispatch(nullptr);
    if (Fl::first_window() == nullptr)
        Fl::check();
}

} // namespace blix
