#include "Form1.h"

#include "Globals.h"
#include "PlayKeys.h"

namespace blix {

void Form1::on_mouse_down(int button, float, float)
{
    Mouse_Down = kTrue;
    Mouse_Button = static_cast<std::int16_t>(button);
    press_unseen_ = true;
}

void Form1::on_mouse_up(int, float, float)
{
    // A quick click (press and release between two passes) stays down until
    // a game pass has seen it; the pass clears it.
    if (press_unseen_)
        return;
    Mouse_Down = kFalse;
    Mouse_Button = 0;
}

void Form1::on_mouse_move(float x, float y)
{
    Mouse_X = x;
    Mouse_Y = y;
}

void Form1::on_close() { Running = kFalse; }

void Form1::on_focus(bool gained) { Game_Focus_Changed(gained); }

void Form1::on_resize(int width, int height) { Remember_Window_Size(width, height); }

Form1& form1()
{
    static Form1 form;
    return form;
}

} // namespace blix
