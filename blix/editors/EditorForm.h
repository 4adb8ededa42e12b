// The widgets the editor windows (Objekty, Svetla) build their forms from:
// labels, buttons and inputs that run an action, the status line, and setters that leave a widget alone
// when it already shows the text (so typing in it is not disturbed).
#pragma once

#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Input.H>

#include <deque>
#include <functional>
#include <string>

namespace blix::editor_form {

constexpr int kRow = 24;

// An FLTK callback that runs the std::function<void()> its data points at.
inline void run_action(Fl_Widget*, void* data)
{
    (*static_cast<std::function<void()>*>(data))();
}

inline Fl_Box* add_label(int x, int y, int w, const char* text)
{
    auto* box = new Fl_Box(x, y, w, kRow, text);
    box->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE);
    return box;
}

// A button that runs `action`, kept in `actions` (a deque: its address stays).
inline Fl_Button* add_button(std::deque<std::function<void()>>& actions, int x, int y, int w, const char* text,
                             std::function<void()> action)
{
    auto* b = new Fl_Button(x, y, w, kRow + 2, text);
    actions.push_back(std::move(action));
    b->callback(run_action, &actions.back());
    return b;
}

// A text input that hands `changed` its text at every change, the action kept
// in `actions` as a button's.
inline Fl_Input* add_input(std::deque<std::function<void()>>& actions, int x, int y, int w,
                           std::function<void(const std::string&)> changed)
{
    auto* input = new Fl_Input(x, y, w, kRow);
    input->when(FL_WHEN_CHANGED);
    actions.push_back([input, changed = std::move(changed)] { changed(input->value()); });
    input->callback(run_action, &actions.back());
    return input;
}

// The red line under a form that tells what went wrong with the last save or
// load; long texts wrap onto a second line.
inline Fl_Box* add_status(int x, int y, int w)
{
    auto* box = add_label(x, y, w, "");
    box->size(w, 32);
    box->align(FL_ALIGN_LEFT | FL_ALIGN_TOP | FL_ALIGN_INSIDE | FL_ALIGN_WRAP);
    box->labelcolor(FL_RED);
    box->labelsize(11);
    return box;
}

inline void set_input(Fl_Input* input, const std::string& text)
{
    if (text != input->value())
        input->value(text.c_str());
}

inline void set_label(Fl_Box* box, const std::string& text)
{
    if (!box->label() || text != box->label())
        box->copy_label(text.c_str());
}

} // namespace blix::editor_form
