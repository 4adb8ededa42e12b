// The main window's event handlers: mouse into Mouse_X, Mouse_Y,
// Mouse_Button and Mouse_Down; closing clears Running; an exposed or resized
// window asks the front end to present its picture again.
#pragma once

#include "Window.h"

namespace blix {

class Form1 : public WindowEvents {
public:
    void on_mouse_down(int button, float x, float y) override;
    void on_mouse_up(int button, float x, float y) override;
    void on_mouse_move(float x, float y) override;
    void on_close() override;
    void on_expose() override { redraw_requested_ = true; }
    // A match pauses when the window loses the focus and goes on when it comes back.
    void on_focus(bool gained) override;
    // The window's new size is kept in the settings.
    void on_resize(int width, int height) override;

    // A game pass has looked at the mouse: a press released before it was
    // seen may now be cleared.
    void pass_saw_mouse() { press_unseen_ = false; }

    // Whether the window asked to be drawn again since the last call.
    bool take_redraw_request()
    {
        const bool requested = redraw_requested_;
        redraw_requested_ = false;
        return requested;
    }

private:
    bool redraw_requested_ = false;
    bool press_unseen_ = false;
};

Form1& form1();

} // namespace blix
