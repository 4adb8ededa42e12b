// Editor_SVETLA: the light editor's window (caption "Svetla"), a thin FLTK
// view over LightEditor.
#pragma once

#include "LightEditor.h"

#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Input.H>

#include <array>
#include <deque>
#include <functional>

namespace blix {

class Editor_SVETLA : public Fl_Double_Window {
public:
    static constexpr int kWidth = 300, kHeight = 432;

    explicit Editor_SVETLA(LightEditor& editor);
    ~Editor_SVETLA() override;
    // Copies the editor's fields into the widgets.
    void sync();

private:
    Fl_Button* add_button(int x, int y, int w, const char* text, std::function<void()> action);

    LightEditor& editor_;
    std::deque<std::function<void()>> actions_;   // the buttons' and inputs' actions, by address
    Fl_Box* name_ = nullptr;
    std::array<Fl_Box*, 3> coordinates_{};
    std::array<Fl_Box*, 3> colours_{};
    Fl_Input* move_step_ = nullptr;   // Text1
    Fl_Input* range_ = nullptr;       // Text2
    Fl_Check_Button* render_ = nullptr;
    Fl_Box* status_ = nullptr;
};

} // namespace blix
