/*
 * Builds the Objekty tool window: a model list with a texture preview, move, rotate and scale
 * controls, event and percentage choices, and the scene buttons, each widget handing its input to
 * the ObjectEditor. The values shown come from the editor: it calls back through set_on_change,
 * and sync copies its fields into the widgets, touching only those whose text differs. Actions
 * live in actions_, a deque, so the addresses given to FLTK as callback data stay put. On X11 the
 * close function is withheld once the window is shown, and close requests do nothing.
 */
#include "Editor_OBJEKTY.h"

#include "EditorForm.h"

#include "Image.h"

#include <FL/Fl.H>
#include <FL/x.H>

#include <algorithm>

namespace blix {

namespace {

using editor_form::add_label;
using editor_form::kRow;
using editor_form::run_action;
using editor_form::set_input;
using editor_form::set_label;

// Like set_input: leaves the choice alone when it already shows the text, so typing in it is not
// disturbed.
void set_choice(Fl_Input_Choice* choice, const std::string& text)
{
    if (text != choice->value())
        choice->value(text.c_str());
}

// Asks the window manager for no close function (and so no close box).
void drop_close_box(Fl_Window& window)
{
    // The hints go on the window's X id, which exists only once the window is shown; show() calls
    // this after showing.
    if (!window.shown())
        return;
    // The five fields of the _MOTIF_WM_HINTS property, laid out as longs as Xlib expects for
    // format-32 data.
    struct MotifHints {
        unsigned long flags, functions, decorations;
        long input_mode;
        unsigned long status;
    };
    constexpr unsigned long kFunctionsGiven = 1, kMove = 4, kMinimize = 8;
    // Only the functions field is flagged, and it lists just move and minimise, so the window
    // manager offers no close; decorations stay unset.
    const MotifHints hints{kFunctionsGiven, kMove | kMinimize, 0, 0, 0};
    const Atom motif = XInternAtom(fl_display, "_MOTIF_WM_HINTS", False);
    XChangeProperty(fl_display, fl_xid(&window), motif, motif, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&hints), 5);
}

} // namespace

// Forwards to editor_form with this window's actions_, so earlier callback pointers stay valid as
// more widgets are added.
Fl_Button* Editor_OBJEKTY::add_button(int x, int y, int w, const char* text, std::function<void()> action)
{
    return editor_form::add_button(actions_, x, y, w, text, std::move(action));
}

Fl_Input* Editor_OBJEKTY::add_input(int x, int y, int w, std::function<void(const std::string&)> changed)
{
    return editor_form::add_input(actions_, x, y, w, std::move(changed));
}

// An editable drop-down: both the choice and its inner input report at every change, so picking an
// item and typing both reach `changed`.
Fl_Input_Choice* Editor_OBJEKTY::add_choice(int x, int y, int w, const std::vector<std::string>& items,
                                            std::function<void(const std::string&)> changed)
{
    auto* choice = new Fl_Input_Choice(x, y, w, kRow);
    for (const std::string& item : items)
        choice->add(item.c_str());
    choice->when(FL_WHEN_CHANGED);
    choice->input()->when(FL_WHEN_CHANGED);
    // The text is read at call time from choice->value(), so a picked item and typed text arrive
    // the same way.
    actions_.push_back([choice, changed] { changed(choice->value()); });
    choice->callback(run_action, &actions_.back());
    return choice;
}

Editor_OBJEKTY::Editor_OBJEKTY(ObjectEditor& editor) : Fl_Double_Window(kWidth, kHeight, "Objekty"), editor_(editor)
{
    // Filled once here from the editor's model list, which Show_Editor_Windows loads before
    // building this window.
    models_ = new Fl_Hold_Browser(10, 10, 180, 110);
    for (const std::string& model : editor_.fields().models)
        models_->add(model.c_str());
    // Passing &editor_ as data lets a captureless lambda serve as a plain FLTK callback.
    models_->callback([](Fl_Widget* w, void* data) {
        // Browser lines count from 1; 0 is no line.
        static_cast<ObjectEditor*>(data)->choose_model(static_cast<Fl_Hold_Browser*>(w)->value() - 1);
    }, &editor_);
    image_ = new Fl_Box(200, 10, 100, 100);
    image_->box(FL_DOWN_BOX);
    add_button(10, 126, 290, "Pridaj na scénu", [this] { editor_.add_to_scene(); });   // Command8

    add_label(10, 160, 60, "Objekt : ");
    name_ = add_label(70, 160, 230, "None");
    name_->labelfont(FL_COURIER);
    name_->labelsize(12);

    add_label(10, 190, 60, "Move");
    move_step_ = add_input(75, 190, 70, [this](const std::string& text) { editor_.move_step_changed(text); });
    // The loop casts 0 to 2 to ObjectEditor::Axis in the order of these labels.
    const char* rows[3] = {"X:", "Y:", "Z:"};
    for (int axis = 0; axis < 3; ++axis) {
        // Rows are 28 pixels apart: 218, 246 and 274.
        const int y = 218 + axis * 28;
        const auto a = static_cast<ObjectEditor::Axis>(axis);
        add_label(10, y, 25, rows[axis]);
        add_button(35, y - 1, 50, "< --", [this, a] { editor_.move(a, -1); });   // Command5, 7, 3
        // Each axis's current coordinate, written by sync from fields().coordinates.
        coordinates_[std::size_t(axis)] = add_label(92, y, 110, "0");
        add_button(205, y - 1, 50, "+ >", [this, a] { editor_.move(a, +1); });  // Command6, 2, 4
    }

    add_label(10, 306, 60, "Rotácia");
    rotation_step_ =
        add_input(75, 306, 70, [this](const std::string& text) { editor_.rotation_step_changed(text); });
    for (int axis = 0; axis < 3; ++axis) {
        const int y = 334 + axis * 28;
        const auto a = static_cast<ObjectEditor::Axis>(axis);
        add_label(10, y, 25, rows[axis]);
        add_button(35, y - 1, 50, "< --", [this, a] { editor_.rotate(a, -1); });  // Command13, 9, 11
        add_button(95, y - 1, 50, "+ >", [this, a] { editor_.rotate(a, +1); });   // Command14, 10, 12
    }

    add_label(10, 422, 60, "Scale");
    scale_ = add_input(75, 422, 70, [this](const std::string& text) { editor_.scale_changed(text); });

    add_label(10, 452, 110, "Udalosť : ");
    event_ = add_choice(120, 452, 180, ObjectEditor::event_labels(),
                        [this](const std::string& text) { editor_.event_changed(text); });
    add_label(10, 482, 110, "% účinnosti");
    efficiency_ = add_choice(120, 482, 90, ObjectEditor::percent_choices(),
                             [this](const std::string& text) { editor_.efficiency_changed(text); });
    add_label(10, 512, 110, "% opotrebenia");
    wear_ = add_choice(120, 512, 90, ObjectEditor::percent_choices(),
                       [this](const std::string& text) { editor_.wear_changed(text); });

    add_button(10, 546, 140, "Zmaž", [this] { editor_.delete_object(); });               // Command15
    add_button(160, 546, 140, "Reset", [this] { editor_.reset_scene(); });               // Command17
    add_button(10, 578, 140, "Ulož", [this] { editor_.save(); });                        // Command16
    add_button(160, 578, 140, "Načítaj pôvodné", [this] { editor_.load_original(); });   // Command1
    render_ = new Fl_Check_Button(10, 610, 140, kRow + 2, "Render");                     // Check1
    // The editor is passed as data, as with the model list.
    render_->callback([](Fl_Widget* w, void* data) {
        static_cast<ObjectEditor*>(data)->render_changed(static_cast<Fl_Check_Button*>(w)->value() != 0);
    }, &editor_);

    status_ = editor_form::add_status(10, 638, 290);
    // Closes the window's widget group, so widgets made later are not added to it.
    end();

    // No close box: a close request (or Escape) leaves the window open.
    callback([](Fl_Widget*, void*) {});
    // Every editor change re-syncs the form; the destructor clears this so the editor does not
    // call back into a destroyed window.
    editor_.set_on_change([this] { sync(); });
    // Fills the widgets before the window is first shown.
    sync();
}

Editor_OBJEKTY::~Editor_OBJEKTY()
{
    editor_.set_on_change(nullptr);
    // Detaches the preview so the box keeps no pointer to the image that texture_ frees.
    image_->image(nullptr);
}

void Editor_OBJEKTY::show()
{
    Fl_Double_Window::show();
    drop_close_box(*this);
}

void Editor_OBJEKTY::show_texture(const std::string& path)
{
    // An unchanged path keeps the current preview, so each sync does not reload the file.
    if (path == texture_path_)
        return;
    texture_path_ = path;
    // Detach before freeing the old scaled copy.
    image_->image(nullptr);
    texture_.reset();
    // A texture that cannot be read leaves the box empty.
    if (!path.empty()) {
        auto picture = assets::load_image(path);
        if (picture) {
            const assets::RgbaImage& p = picture.value();
            // Wraps the loaded RGBA pixels at 4 bytes each for scaling; it lives only in this
            // block, so a scaled copy is what gets kept.
            Fl_RGB_Image full(p.pixels.data(), p.width, p.height, 4);
            const int side = std::max(p.width, p.height);
            // Fits the box less its 4-pixel frame, keeping the aspect ratio: 256x128 in the
            // 100x100 box gives 96x48; max with 1 keeps a 1000x2 image at least one pixel high.
            const int w = std::max(1, p.width * (image_->w() - 4) / side);
            const int h = std::max(1, p.height * (image_->h() - 4) / side);
            // copy makes a new image, owned from here by texture_.
            texture_.reset(static_cast<Fl_RGB_Image*>(full.copy(w, h)));
            image_->image(texture_.get());
        }
    }
    image_->redraw();
}

void Editor_OBJEKTY::sync()
{
    const ObjectEditorFields& f = editor_.fields();
    // Browser lines are one above the editor's index, so chosen_model -1 selects no line.
    if (models_->value() != f.chosen_model + 1)
        models_->value(f.chosen_model + 1);
    show_texture(f.texture_path);
    set_label(name_, f.name);
    for (std::size_t k = 0; k < 3; ++k)
        set_label(coordinates_[k], f.coordinates[k]);
    set_input(move_step_, f.move_step);
    set_input(rotation_step_, f.rotation_step);
    set_input(scale_, f.scale);
    set_choice(event_, f.event);
    set_choice(efficiency_, f.efficiency);
    set_choice(wear_, f.wear);
    // Set at every sync: a check button has no typed text to disturb.
    render_->value(f.render ? 1 : 0);
    set_label(status_, f.status);
}

} // namespace blix
