// The main window's event handlers: mouse into Mouse_X, Mouse_Y,
// Mouse_Button and Mouse_Down; closing clears Running.
#pragma once

#include "Window.h"

namespace blix {

class Form1 : public WindowEvents {
public:
    void on_mouse_down(int button, float x, float y) override;
    void on_mouse_up(int button, float x, float y) override;
    void on_mouse_move(float x, float y) override;
    void on_close() override;
};

Form1& form1();

} // namespace blix
