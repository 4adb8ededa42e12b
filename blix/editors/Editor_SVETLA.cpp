/*
 * Builds the "Svetla" window and passes each of its controls on to the LightEditor it holds by
 * reference. Buttons and inputs go through the editor_form helpers, which keep their actions in
 * actions_. The three colour boxes call Show_Paleta when clicked and hand the result to
 * colour_picked. The constructor registers sync as the editor's change callback, and the
 * destructor clears it again. sync copies the editor's fields into the widgets whenever they
 * change.
 */
#include "Editor_SVETLA.h"

#include "EditorForm.h"

#include "Paleta.h"

#include <FL/Fl.H>

namespace blix {

namespace {

using editor_form::add_label;
using editor_form::kRow;
using editor_form::set_input;
using editor_form::set_label;

// Picture1..3: colour boxes that open the palette when clicked.
class ColourBox : public Fl_Box {
public:
    ColourBox(int x, int y, int w, int h) : Fl_Box(x, y, w, h)
    {
        box(FL_DOWN_BOX);
        color(FL_WHITE);
    }
    // A press runs the box's callback and returns 1, which marks the event as handled. Every other
    // event gets the plain box's handling.
    int handle(int event) override
    {
        if (event == FL_PUSH) {
            do_callback();
            return 1;
        }
        return Fl_Box::handle(event);
    }
};

} // namespace

// Fl_Double_Window's constructor begins its group, so each widget created before end() below
// becomes a child of the window and is deleted with it.
Editor_SVETLA::Editor_SVETLA(LightEditor& editor) : Fl_Double_Window(kWidth, kHeight, "Svetla"), editor_(editor)
{
    add_label(10, 10, 60, "Svetlo : ");
    name_ = add_label(70, 10, 220, "None");
    name_->labelfont(FL_COURIER);
    name_->labelsize(12);

    const char* rows[3] = {"X:", "Y:", "Z:"};
    for (int axis = 0; axis < 3; ++axis) {
        const int y = 40 + axis * 30;
        // The loop index doubles as the axis: 0, 1 and 2 map to kX, kY and kZ. The rows land at y
        // = 40, 70 and 100.
        const auto a = static_cast<LightEditor::Axis>(axis);
        add_label(10, y, 25, rows[axis]);
        add_button(35, y - 1, 50, "< --", [this, a] { editor_.move(a, -1); });          // Command5, 1, 3
        coordinates_[std::size_t(axis)] = add_label(92, y, 110, "0");
        add_button(205, y - 1, 50, "+ >", [this, a] { editor_.move(a, +1); });         // Command6, 2, 4
    }

    add_label(10, 135, 60, "Move");
    move_step_ = editor_form::add_input(actions_, 75, 135, 80,
                                        [this](const std::string& text) { editor_.move_step_changed(text); });

    add_label(10, 165, 60, "Range");
    range_ = editor_form::add_input(actions_, 75, 165, 80,
                                    [this](const std::string& text) { editor_.range_changed(text); });

    const char* colour_rows[3] = {"Ambient RGB", "Diffuse RGB", "Specular RGB"};
    for (int k = 0; k < 3; ++k) {
        const int y = 200 + k * 30;
        add_label(10, y, 110, colour_rows[k]);
        auto* box = new ColourBox(125, y, 50, kRow);
        // The callback captures nothing and gets the editor through the data pointer. A cancelled
        // pick is passed on too, and colour_picked ignores it.
        box->callback([](Fl_Widget*, void* data) {
            const std::int32_t picked = Show_Paleta();
            static_cast<LightEditor*>(data)->colour_picked(picked);
        }, &editor_);
        colours_[std::size_t(k)] = box;
    }

    add_button(10, 300, 135, "Pridaj svetlo", [this] { editor_.add_light(); });          // Command8
    add_button(155, 300, 135, "Zmaž svetlo", [this] { editor_.delete_light(); });        // Command9
    add_button(10, 332, 135, "Reset", [this] { editor_.reset_lights(); });               // Command10
    add_button(155, 332, 135, "Načítaj pôvodné", [this] { editor_.load_original(); });   // Command11
    add_button(10, 364, 135, "Ulož", [this] { editor_.save(); });                        // Command7
    render_ = new Fl_Check_Button(155, 364, 135, kRow + 2, "Render");                // Check1
    render_->callback([](Fl_Widget* w, void* data) {
        static_cast<LightEditor*>(data)->render_changed(static_cast<Fl_Check_Button*>(w)->value() != 0);
    }, &editor_);

    status_ = editor_form::add_status(10, 396, 280);
    end();

    // The callback is registered first and then sync runs once, so the widgets show the editor's
    // current fields from the start.
    editor_.set_on_change([this] { sync(); });
    sync();
}

Fl_Button* Editor_SVETLA::add_button(int x, int y, int w, const char* text, std::function<void()> action)
{
    return editor_form::add_button(actions_, x, y, w, text, std::move(action));
}

Editor_SVETLA::~Editor_SVETLA()
{
    // Clearing the callback stops later editor changes from calling sync on a window that no
    // longer exists.
    editor_.set_on_change(nullptr);
}

void Editor_SVETLA::sync()
{
    const LightEditorFields& f = editor_.fields();
    set_label(name_, f.name);
    for (std::size_t k = 0; k < 3; ++k) {
        set_label(coordinates_[k], f.coordinates[k]);
        const auto& c = f.colours[k];
        // Each colour is three 0..255 components from the fields. The box is redrawn so the new
        // colour appears at once.
        colours_[k]->color(fl_rgb_color(c[0], c[1], c[2]));
        colours_[k]->redraw();
    }
    set_input(move_step_, f.move_step);
    set_input(range_, f.range);
    render_->value(f.render ? 1 : 0);
    set_label(status_, f.status);
}

} // namespace blix
