// The object editor's logic (the window "Objekty"): what each control does to
// the main scene and the fields the window shows. The FLTK window copies
// `fields()` into its widgets and calls these actions.
//
// Actions on the selected instance do nothing while the name label shows
// "None", even when Selected_Object names an instance (the stale selection
// after save, reset or reload keeps the window on "None" until another
// instance is picked).
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace blix {

struct ObjectEditorFields {
    std::vector<std::string> models;                        // List1, library order
    int chosen_model = -1;                                  // List1's selection
    std::string texture_path;                               // Image1: the chosen model's texture
    std::string name = "None";                              // beside "Objekt : "
    std::array<std::string, 3> coordinates{"0", "0", "0"};  // x, y, z as "0.00"
    std::string move_step = "1";                            // Text1
    std::string rotation_step = "45";                       // Text2
    std::string scale = "1";                                // Text3
    std::string event = "None";                             // Combo1
    std::string efficiency = "0";                           // Combo2
    std::string wear = "0";                                 // Combo3
    bool render = true;                                     // Check1
    std::string status;                                     // one line: what went wrong, or empty
};

class ObjectEditor {
public:
    enum Axis { kX = 0, kY = 1, kZ = 2 };

    // The event labels and the efficiency and wear choices, in list order.
    static const std::vector<std::string>& event_labels();
    static const std::vector<std::string>& percent_choices();

    // Fills the model list from the program's model library (the window's load).
    void load_models();
    // Shows the instance Selected_Object (or "None").
    void Me_Refresh_Nastavenia();

    void choose_model(int index);                      // a click in List1
    void add_to_scene();                               // "Pridaj na scénu"
    void delete_object();                              // "Zmaž"
    void reset_scene();                                // "Reset"
    void save();                                       // "Ulož"
    void load_original();                              // "Načítaj pôvodné"
    void move(Axis axis, int direction);               // "< --" / "+ >" under "Move"
    void rotate(Axis axis, int direction);             // "< --" / "+ >" under "Rotácia"
    void move_step_changed(const std::string& text) { fields_.move_step = text; }
    void rotation_step_changed(const std::string& text) { fields_.rotation_step = text; }
    void scale_changed(const std::string& text);       // Text3
    void event_changed(const std::string& text);       // Combo1
    void efficiency_changed(const std::string& text);  // Combo2
    void wear_changed(const std::string& text);        // Combo3
    void render_changed(bool on);                      // Check1

    const ObjectEditorFields& fields() const { return fields_; }
    void set_on_change(std::function<void()> on_change) { on_change_ = std::move(on_change); }
    // A line for the status line from outside the window (what a level's file left out).
    void show_status(const std::string& line)
    {
        fields_.status = line;
        changed();
    }

private:
    bool nothing_shown() const { return fields_.name == "None"; }
    void changed();
    void clear_selection();

    ObjectEditorFields fields_;
    std::function<void()> on_change_;
};

// The program's one object editor.
ObjectEditor& Object_Editor();

} // namespace blix
