// Editor_OBJEKTY: the object editor's window (caption "Objekty", no close
// box), a thin FLTK view over ObjectEditor.
#pragma once

#include "ObjectEditor.h"

#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Hold_Browser.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Input_Choice.H>
#include <FL/Fl_RGB_Image.H>

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <string>

namespace blix {

class Editor_OBJEKTY : public Fl_Double_Window {
public:
    // Fixed width and height of the window in pixels.
    static constexpr int kWidth = 310, kHeight = 672;

    // The window keeps a reference to `editor`, so the ObjectEditor must outlive the window.
    explicit Editor_OBJEKTY(ObjectEditor& editor);
    ~Editor_OBJEKTY() override;
    void show() override;
    // Copies the editor's fields into the widgets.
    void sync();

private:
    Fl_Button* add_button(int x, int y, int w, const char* text, std::function<void()> action);
    Fl_Input* add_input(int x, int y, int w, std::function<void(const std::string&)> changed);
    Fl_Input_Choice* add_choice(int x, int y, int w, const std::vector<std::string>& items,
                                std::function<void(const std::string&)> changed);
    void show_texture(const std::string& path);

    ObjectEditor& editor_;
    // A deque never moves the elements it already holds when more are appended, so the address of
    // a stored action stays valid while others are added.
    std::deque<std::function<void()>> actions_;
    Fl_Hold_Browser* models_ = nullptr;        // List1
    Fl_Box* image_ = nullptr;                  // Image1
    // Owned here, so the image is freed when the window is destroyed.
    std::unique_ptr<Fl_RGB_Image> texture_;
    std::string texture_path_;
    Fl_Box* name_ = nullptr;
    // Three box pointers, null until set.
    std::array<Fl_Box*, 3> coordinates_{};
    Fl_Input* move_step_ = nullptr;            // Text1
    Fl_Input* rotation_step_ = nullptr;        // Text2
    Fl_Input* scale_ = nullptr;                // Text3
    Fl_Input_Choice* event_ = nullptr;         // Combo1
    Fl_Input_Choice* efficiency_ = nullptr;    // Combo2
    Fl_Input_Choice* wear_ = nullptr;          // Combo3
    Fl_Check_Button* render_ = nullptr;        // Check1
    Fl_Box* status_ = nullptr;
};

} // namespace blix
