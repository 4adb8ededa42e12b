// The program's main window and the services that come with it: the device
// made for it, its keyboard, its mouse and close events, sound, the message
// box and the millisecond clock. `HeadlessWindow` stands in for it in tests
// (events and keys are injected, the device is a HeadlessDevice);
// blix_platform_gl provides the SDL2/OpenGL window.
#pragma once

#include "Device.h"
#include "HeadlessDevice.h"
#include "Keyboard.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>
#include <memory>
#include <string>

namespace blix {

// What the main window reports while messages are pumped. Mouse positions
// are back-buffer pixels (already mapped back from a scaled full screen).
class WindowEvents {
public:
    virtual ~WindowEvents();
    virtual void on_mouse_down(int button, float x, float y) {}
    virtual void on_mouse_up(int button, float x, float y) {}
    virtual void on_mouse_move(float x, float y) {}
    // The window was closed by the user (or the system).
    virtual void on_close() {}
    // What the window showed was lost (uncovered, shown again, resized): the
    // next picture must be presented even if nothing in it changed.
    virtual void on_expose() {}
    // The window got (true) or lost (false) the keyboard focus.
    virtual void on_focus(bool gained) { (void)gained; }
    // The player resized the window (not full screen) to width x height.
    virtual void on_resize(int width, int height) { (void)width; (void)height; }
};

// Mouse buttons as the events report them.
namespace mouse_button { constexpr int kLeft = 1, kRight = 2, kMiddle = 4; }

struct DeviceSettings {
    int width = 640;            // back buffer, pixels
    int height = 480;
    bool full_screen = false;   // desktop mode, picture scaled with its shape kept
    std::uint32_t full_screen_format = 23; // 16-bit colour (R5G6B5)
    std::uint32_t depth_format = 80;       // 16-bit depth (D16)
    std::uint32_t behaviour_flags = 32;
};

class Window {
public:
    virtual ~Window();
    virtual void set_caption(const std::string& caption) = 0;
    virtual std::string caption() const = 0;
    // Sizes the client area in pixels and shows the window.
    virtual void show(int width, int height) = 0;
    // Creates the device (with its depth buffer) for this window. Null when it
    // cannot be made; the window stays usable for a message box.
    virtual std::unique_ptr<Device> create_device(const DeviceSettings& settings) = 0;
    // The keyboard; valid as long as the window lives.
    virtual Keyboard& keyboard() = 0;
    // Delivers every waiting event to `events`, then returns.
    virtual void pump_events(WindowEvents& events) = 0;
    // Plays a .wav file asynchronously, cutting off the sound that is playing.
    // A missing or unreadable file, or no audio device, is silence.
    virtual void play_sound(const std::string& path) = 0;
    // Loudness of the sounds played from now on, 0 (silent) to 1 (as recorded).
    virtual void set_volume(float volume) { (void)volume; }
    // Shows `text` with an OK button and waits for it to be dismissed.
    virtual void message_box(const std::string& caption, const std::string& text) = 0;
    // Milliseconds since some fixed moment, as the system's tick counter.
    virtual std::uint32_t tick_count() = 0;
    // Releases the window itself (the device must have been released first).
    virtual void close() = 0;
    // Called after each pass of the front end, whose screens are still
    // pictures: waits so its passes run no faster than 60 per second instead
    // of spinning.
    virtual void pace_pass() {}
    // Where the window lies on the screen, frame included (screen pixels),
    // so tool windows can be opened beside it. False when unknown.
    virtual bool screen_frame(Rect& frame) const { (void)frame; return false; }
};

class HeadlessWindow : public Window {
public:
    HeadlessWindow();
    void set_caption(const std::string& caption) override { caption_ = caption; }
    std::string caption() const override { return caption_; }
    void show(int width, int height) override;
    std::unique_ptr<Device> create_device(const DeviceSettings& settings) override;
    Keyboard& keyboard() override { return keyboard_; }
    void pump_events(WindowEvents& events) override;
    void play_sound(const std::string& path) override { sounds_.push_back(path); }
    void set_volume(float volume) override { volume_ = volume; }
    void message_box(const std::string& caption, const std::string& text) override { messages_.push_back(text); }
    // Each reading of the clock moves it on by the tick step (0 by default).
    std::uint32_t tick_count() override
    {
        ++tick_reads_;
        const std::uint32_t now = ticks_;
        ticks_ += tick_step_;
        return now;
    }
    void close() override { closed_ = true; }

    // --- test controls ---
    ScriptedKeyboard& scripted_keyboard() { return keyboard_; }
    void refuse_device(bool refuse) { refuse_device_ = refuse; }
    void set_ticks(std::uint32_t ticks) { ticks_ = ticks; }
    void advance_ticks(std::uint32_t ms) { ticks_ += ms; }
    void set_tick_step(std::uint32_t ms) { tick_step_ = ms; }
    std::uint64_t tick_reads() const { return tick_reads_; }
    // Queued events are delivered at the next pump.
    void queue_close() { queued_.push_back({Queued::Close, 0, 0, 0}); }
    void queue_expose() { queued_.push_back({Queued::Uncovered, 0, 0, 0}); }
    void queue_focus(bool gained) { queued_.push_back({gained ? Queued::Gained : Queued::Lost, 0, 0, 0}); }
    void queue_mouse_down(int button, float x, float y) { queued_.push_back({Queued::Down, button, x, y}); }
    void queue_mouse_up(int button, float x, float y) { queued_.push_back({Queued::Up, button, x, y}); }
    void queue_mouse_move(float x, float y) { queued_.push_back({Queued::Move, 0, x, y}); }
    // Runs at every pump, before the queued events: lets a test act between passes.
    void set_on_pump(std::function<void()> hook) { on_pump_ = std::move(hook); }

    const std::vector<std::string>& sounds() const { return sounds_; }
    float volume() const { return volume_; }
    const std::vector<std::string>& messages() const { return messages_; }
    bool shown() const { return shown_; }
    bool closed() const { return closed_; }
    int client_width() const { return width_; }
    int client_height() const { return height_; }
    std::uint64_t pumps() const { return pumps_; }
    // The last device made (owned by whoever asked for it).
    HeadlessDevice* device() const { return device_; }

private:
    struct Queued {
        enum Kind { Close, Uncovered, Down, Up, Move, Gained, Lost } kind;
        int button;
        float x, y;
    };
    std::string caption_;
    ScriptedKeyboard keyboard_;
    std::deque<Queued> queued_;
    std::function<void()> on_pump_;
    std::vector<std::string> sounds_;
    std::vector<std::string> messages_;
    float volume_ = 1.0f;
    std::uint32_t ticks_ = 1000;
    std::uint32_t tick_step_ = 0;
    std::uint64_t tick_reads_ = 0;
    bool refuse_device_ = false;
    bool shown_ = false;
    bool closed_ = false;
    int width_ = 0, height_ = 0;
    std::uint64_t pumps_ = 0;
    HeadlessDevice* device_ = nullptr;
};

} // namespace blix
