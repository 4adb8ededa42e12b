// blix_showcase: one window that shows the engine's facilities for other
// games at work, each in a scene of its own built from the game's media.
// Keys 1-4 choose the scene, Escape (or closing the window) quits.
#pragma once

#include "ShowcaseScene.h"
#include "ShowcaseWorld.h"
#include "Globals.h"
#include "Window.h"

#include <array>
#include <deque>
#include <memory>
#include <string>

namespace blix {

constexpr const char* kShowcaseCaption = "blix showcase";

class FlareScene;
class HexScene;
class InventoryScene;
class SlopeScene;

class Showcase : public WindowEvents {
public:
    // Opens the device in `window`, sets the shell up as the game does and
    // loads the shared media from `program_folder`/media. False when the
    // device cannot be made (the reason is in error()).
    bool start(Window& window, const std::string& program_folder);
    // Chooses scene 1..4 (others are ignored).
    void select(int scene);
    int selected() const { return selected_; }
    // One pass: messages, keys, clicks, then the frame drawn and shown.
    void pass();
    bool running() const { return Running != kFalse; }
    // Releases everything; safe to call more than once.
    void finish();
    const std::string& error() const { return error_; }

    // The scenes (made on first use).
    SlopeScene& slope();
    FlareScene& flare();
    HexScene& hex_field();
    InventoryScene& inventory();

    // WindowEvents: the mouse goes to the shell's globals too, and every left
    // click is kept until the next pass so a quick one is not lost.
    void on_mouse_down(int button, float x, float y) override;
    void on_mouse_up(int button, float x, float y) override;
    void on_mouse_move(float x, float y) override;
    void on_close() override;
    // A left click as if the mouse had been pressed at (x, y).
    void click(float x, float y) { clicks_.push_back({x, y}); }

private:
    ShowcaseScene& scene(int number);
    void read_keys();
    void draw_help();

    std::unique_ptr<ShowcaseWorld> world_;
    std::array<std::unique_ptr<ShowcaseScene>, 4> scenes_;
    int selected_ = 0;
    std::array<bool, 4> number_held_{};
    std::deque<std::array<float, 2>> clicks_;
    std::string error_;
    bool started_ = false;
};

// The whole program: start, passes until quit, release. Exit status 0, or 1
// when the device could not be made.
int Run_Showcase(Window& window, const std::string& program_folder);

} // namespace blix
