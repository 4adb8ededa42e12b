// The light editor's logic (the window "Svetla"): what each of its controls
// does to the light set, the gizmos and the fields the window shows. The FLTK
// window only copies `fields()` into its widgets and calls these actions.
//
// The editor addresses lights through its own Info_Svetlo / Nastav_Svetlo
// pair. Light 0 (the sun) is never shown or edited. Move and delete act only
// while the name label shows a light (not "None").
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace blix {

struct LightEditorFields {
    std::string name = "None";                             // beside "Svetlo : "
    std::array<std::string, 3> coordinates{"0", "0", "0"}; // x, y, z
    // Ambient, diffuse and specular boxes, each r, g, b 0..255.
    std::array<std::array<std::uint8_t, 3>, 3> colours{{{255, 255, 255}, {255, 255, 255}, {255, 255, 255}}};
    std::string move_step = "1";                           // Text1
    std::string range = "1";                               // Text2
    bool render = true;                                    // Check1
    std::string status;                                    // one line: what went wrong, or empty
};

class LightEditor {
public:
    enum Axis { kX = 0, kY = 1, kZ = 2 };

    // Shows the light Selected_Light (or "None").
    void Me_Refresh_Nastavenia();

    void add_light();          // "Pridaj svetlo"
    void delete_light();       // "Zmaž svetlo"
    void reset_lights();       // "Reset"
    void load_original();      // "Načítaj pôvodné"
    void save();               // "Ulož"
    // "< --" (direction -1) and "+ >" (direction +1) of the X:, Y: and Z: rows.
    void move(Axis axis, int direction);
    // The range box changed to `text`.
    void range_changed(const std::string& text);
    // The move box changed (typing; read when a move button is pressed).
    void move_step_changed(const std::string& text) { fields_.move_step = text; }
    void render_changed(bool on);
    // After the palette: -1 (cancelled) changes nothing; otherwise the three
    // boxes show the colour and the light takes it in all three roles, scaled
    // to 0..0.025.
    void colour_picked(std::int32_t colour);

    const LightEditorFields& fields() const { return fields_; }
    // Called after every change of the fields (the window repaints them).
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

    LightEditorFields fields_;
    std::function<void()> on_change_;
};

// The program's one light editor.
LightEditor& Light_Editor();

} // namespace blix
