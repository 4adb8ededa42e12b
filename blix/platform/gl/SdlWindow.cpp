/*
 * Implements the Window interface on SDL2 with an OpenGL 2.1 context: window creation and
 * resizing, device creation through GlDevice, events passed on to WindowEvents callbacks, keyboard
 * snapshots, one sound at a time, pacing of passes and the outer frame rectangle.
 * create_sdl_window opens video and events, asks again for X11 when SDL settled on a driver that
 * shows nothing, installs the hang-up handler and hands out the window; each SdlWindow gives back
 * its subsystem reference when destroyed. The window keeps an unowned pointer to the device it
 * created for mouse mapping, and the windowed size that the mode key restores.
 */
#include "SdlWindow.h"

#include "FileBytes.h"
#include "GlDevice.h"
#include "WindowMode.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <chrono>
#include <thread>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace blix {

// Only the exact value "1" refuses; any other value, or none, allows a device.
bool device_refused_by_environment()
{
    const char* value = std::getenv("BLIX_REFUSE_DEVICE");
    return value && std::strcmp(value, "1") == 0;
}

namespace {

class SdlKeyboard : public Keyboard {
public:
    bool read_state(KeyState& state) override
    {
        // The state is cleared first and events are pumped so SDL's key array is current. Each
        // held SDL scancode is translated; keys that translate to 0 are dropped and held keys read
        // 0x80. False only when SDL gives no array, with the state left all zero.
        state.fill(0);
        SDL_PumpEvents();
        int count = 0;
        const Uint8* keys = SDL_GetKeyboardState(&count);
        if (!keys)
            return false;
        for (int i = 0; i < count; ++i)
            if (keys[i])
                if (const std::uint8_t code = scan_code_from_sdl(i))
                    state[code] = 0x80;
        return true;
    }
};

// One sound at a time on one audio device, queued whole; a new sound drops
// what is left of the old one. Anything that fails is silence.
class SoundPlayer {
public:
    // The audio subsystem is given back only if this player's init of it succeeded.
    ~SoundPlayer()
    {
        if (device_)
            SDL_CloseAudioDevice(device_);
        if (initialised_)
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    // 0..1.
    void set_volume(float volume) { volume_ = std::clamp(volume, 0.0f, 1.0f); }

    void play(const std::string& path)
    {
        if (!open())
            return;
        SDL_AudioSpec sound_format;
        Uint8* data = nullptr;
        Uint32 length = 0;
        // Through the media file helper: a FIFO or a folder in place of a sound is refused, not waited on.
        std::vector<std::uint8_t> file;
        std::string error;
        // Files past INT_MAX bytes are refused because the memory reader takes an int size.
        if (!read_regular_file(path, file, error) || file.size() > std::size_t(INT_MAX))
            return;
        // The 1 makes SDL close the memory reader itself, whether loading succeeds or not.
        if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(file.data(), int(file.size())), 1, &sound_format, &data, &length))
            return;
        SDL_AudioCVT cvt;
        // Converts from the file's format to the format the device actually gave (have_); a
        // negative result means no conversion exists and the sound is dropped.
        const int needed = SDL_BuildAudioCVT(&cvt, sound_format.format, sound_format.channels, sound_format.freq, have_.format, have_.channels,
                                             have_.freq);
        if (needed < 0) {
            SDL_FreeWAV(data);
            return;
        }
        // Conversion runs in place and can grow the data, so the buffer is length times len_mult
        // bytes, at least length.
        std::vector<Uint8> buffer(static_cast<std::size_t>(length) * static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
        std::memcpy(buffer.data(), data, length);
        SDL_FreeWAV(data);
        cvt.buf = buffer.data();
        cvt.len = static_cast<int>(length);
        if (needed > 0 && SDL_ConvertAudio(&cvt) != 0)
            return;
        // With no conversion needed (needed is 0) the data is used as loaded.
        const Uint32 out_length = needed > 0 ? static_cast<Uint32>(cvt.len_cvt) : length;
        // Below full volume the sound is mixed into a buffer of silence at volume times
        // SDL_MIX_MAXVOLUME, rounded: 0.5 gives 64.5, so 64.
        if (volume_ < 1.0f) {
            std::vector<Uint8> quieter(out_length, have_.silence);
            SDL_MixAudioFormat(quieter.data(), buffer.data(), have_.format, out_length,
                               static_cast<int>(volume_ * SDL_MIX_MAXVOLUME + 0.5f));
            std::memcpy(buffer.data(), quieter.data(), out_length);
        }
        // Clearing the queue lets the new sound replace the old; unpausing each time starts a
        // device that opened paused.
        SDL_ClearQueuedAudio(device_);
        SDL_QueueAudio(device_, buffer.data(), out_length);
        SDL_PauseAudioDevice(device_, 0);
    }

private:
    // Only one open is tried per player, so after a failure every play stays silent. Frequency and
    // channel count may differ from what was asked, so have_ is what later conversions aim at.
    bool open()
    {
        if (device_)
            return true;
        if (tried_)
            return false;
        tried_ = true;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return false;
        initialised_ = true;
        SDL_AudioSpec want{};
        want.freq = 44100;
        want.format = AUDIO_S16SYS;
        want.channels = 2;
        want.samples = 1024;
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have_,
                                      SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
        return device_ != 0;
    }

    SDL_AudioDeviceID device_ = 0;
    SDL_AudioSpec have_{};
    float volume_ = 1.0f;
    bool tried_ = false;
    bool initialised_ = false;
};

class SdlWindow : public Window {
public:
    SdlWindow() = default;
    // Closes the window, then gives back the video and events reference taken in
    // create_sdl_window.
    ~SdlWindow() override
    {
        close();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

    void set_caption(const std::string& caption) override
    {
        caption_ = caption;
        if (window_)
            SDL_SetWindowTitle(window_, caption.c_str());
    }
    std::string caption() const override { return caption_; }

    // The GL attributes must be set before the window is created: a 2.1 context, double buffered,
    // with no depth buffer. The first size becomes the windowed size; later calls only resize and
    // show.
    void show(int width, int height) override
    {
        if (!window_) {
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
            SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
            SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
            window_ = SDL_CreateWindow(caption_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                       SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
            windowed_width_ = width;
            windowed_height_ = height;
        } else {
            SDL_SetWindowSize(window_, width, height);
            SDL_ShowWindow(window_);
        }
    }

    // No device without a window, when the environment refuses one, or for a size below 1 by 1.
    // Full screen is entered before the context is made. The device is also kept, unowned, for
    // mouse mapping.
    std::unique_ptr<Device> create_device(const DeviceSettings& settings) override
    {
        if (!window_ || device_refused_by_environment() || settings.width < 1 || settings.height < 1)
            return nullptr;
        if (settings.full_screen)
            enter_full_screen(window_);
        std::string error;
        std::unique_ptr<GlDevice> device = GlDevice::create(window_, settings.width, settings.height, error);
        if (!device) {
            std::fprintf(stderr, "blix: %s\n", error.c_str());
            return nullptr;
        }
        device_ = device.get();
        return device;
    }

    Keyboard& keyboard() override { return keyboard_; }

    void pump_events(WindowEvents& events) override
    {
        SDL_Event event;
        // Drains every queued event on each call.
        while (SDL_PollEvent(&event)) {
            switch (event.type) {
            case SDL_QUIT: events.on_close(); break;
            case SDL_WINDOWEVENT:
                switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE: events.on_close(); break;
                // The picture on screen was lost or no longer fits: draw it again.
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESTORED: events.on_expose(); break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    events.on_expose();
                    // A window's new size is where Alt+Enter comes back to.
                    if (!is_full_screen(window_) && event.window.data1 > 0 && event.window.data2 > 0) {
                        windowed_width_ = event.window.data1;
                        windowed_height_ = event.window.data2;
                        events.on_resize(windowed_width_, windowed_height_);
                    }
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: events.on_focus(true); break;
                case SDL_WINDOWEVENT_FOCUS_LOST: events.on_focus(false); break;
                default: break;
                }
                break;
            case SDL_KEYDOWN:
                // The mode key switches between full screen and the remembered windowed size, and
                // the picture is drawn again.
                if (is_window_mode_key(event.key)) {
                    toggle_window_mode(window_, windowed_width_, windowed_height_);
                    events.on_expose();
                }
                break;
            case SDL_MOUSEMOTION: {
                float x, y;
                map_mouse(event.motion.x, event.motion.y, x, y);
                events.on_mouse_move(x, y);
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                float x, y;
                map_mouse(event.button.x, event.button.y, x, y);
                // Buttons other than left, right and middle are passed on as 0.
                const int button = event.button.button == SDL_BUTTON_LEFT    ? mouse_button::kLeft
                                   : event.button.button == SDL_BUTTON_RIGHT ? mouse_button::kRight
                                   : event.button.button == SDL_BUTTON_MIDDLE ? mouse_button::kMiddle
                                                                              : 0;
                if (event.type == SDL_MOUSEBUTTONDOWN)
                    events.on_mouse_down(button, x, y);
                else
                    events.on_mouse_up(button, x, y);
                break;
            }
            default: break;
            }
        }
    }

    void play_sound(const std::string& path) override { sound_.play(path); }
    void set_volume(float volume) override { sound_.set_volume(volume); }

    void message_box(const std::string& caption, const std::string& text) override
    {
        show_message_box(caption, text, window_);
    }

    std::uint32_t tick_count() override { return SDL_GetTicks(); }

    void pace_pass() override
    {
        const auto now = std::chrono::steady_clock::now();
        // 16667 microseconds is about 60 passes per second. If the last pass was at 0 and now is
        // 10 ms, it sleeps until 16.667 ms and records that time, so the schedule does not drift;
        // a pass that ran late records now, so no burst follows to catch up.
        const auto next = last_pass_ + std::chrono::microseconds(16667);
        if (now < next) {
            std::this_thread::sleep_until(next);
            last_pass_ = next;
        } else {
            last_pass_ = now;
        }
    }

    // Gives the window rectangle grown by its borders: at x 100, y 50, size 640 by 480, with a top
    // border of 30 and 1 on the other sides, it is {99, 20, 741, 531}.
    bool screen_frame(Rect& frame) const override
    {
        if (!window_)
            return false;
        int x = 0, y = 0, w = 0, h = 0, top = 0, left = 0, bottom = 0, right = 0;
        SDL_GetWindowPosition(window_, &x, &y);
        SDL_GetWindowSize(window_, &w, &h);
        // Without a window manager there is no frame (the call then fails).
        if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0)
            top = left = bottom = right = 0;
        frame = Rect{x - left, y - top, x + w + right, y + h + bottom};
        return true;
    }

    void close() override
    {
        if (window_) {
            SDL_DestroyWindow(window_);
            window_ = nullptr;
        }
    }

private:
    // Window pixels -> back-buffer pixels through the letterbox.
    void map_mouse(int wx, int wy, float& x, float& y) const
    {
        // Without a device or window, window coordinates are passed on as they are.
        x = static_cast<float>(wx);
        y = static_cast<float>(wy);
        if (!device_ || !window_)
            return;
        int ww = 0, wh = 0, dw = 0, dh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        SDL_GL_GetDrawableSize(window_, &dw, &dh);
        if (ww <= 0 || wh <= 0)
            return;
        // Scales window points to drawable pixels, which can differ on high-DPI screens: a window
        // 640 wide with a drawable 1280 wide maps x 100 to 200.
        const float px = static_cast<float>(wx) * static_cast<float>(dw) / static_cast<float>(ww);
        const float py = static_cast<float>(wy) * static_cast<float>(dh) / static_cast<float>(wh);
        const Letterbox box = letterbox(dw, dh, device_->back_buffer_width(), device_->back_buffer_height());
        map_to_back_buffer(box, device_->back_buffer_width(), device_->back_buffer_height(), px, py, x, y);
    }

    std::string caption_;
    SDL_Window* window_ = nullptr;
    int windowed_width_ = 640, windowed_height_ = 480; // the size Alt+Enter goes back to
    Device* device_ = nullptr;
    SdlKeyboard keyboard_;
    SoundPlayer sound_;
    std::chrono::steady_clock::time_point last_pass_{};
};

// A hang-up (SIGHUP, the terminal closed) ends the game as SIGTERM does:
// SDL turns SIGTERM alone into its quit request, so the hang-up is passed on
// as one, and the game ends its own way. A hang-up that was ignored when the
// game started (nohup) stays ignored.
void pass_hang_up_on(int) { std::raise(SIGTERM); }

void quit_on_hang_up()
{
    // The current handling is read first, so a hang-up that was already ignored is left alone;
    // SA_RESTART makes interrupted system calls carry on after the handler.
    struct sigaction hang_up {};
    if (sigaction(SIGHUP, nullptr, &hang_up) != 0 || hang_up.sa_handler == SIG_IGN)
        return;
    hang_up = {};
    hang_up.sa_handler = pass_hang_up_on;
    sigemptyset(&hang_up.sa_mask);
    hang_up.sa_flags = SA_RESTART;
    sigaction(SIGHUP, &hang_up, nullptr);
}

} // namespace

std::unique_ptr<Window> create_sdl_window(std::string& error)
{
    // Counted by SDL: each window holds the video subsystem once. Nothing is
    // shut down from exit handlers, which also run when the X connection is
    // lost (SDL would then wait on the dead connection forever).
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot open the display: ") + SDL_GetError();
        return nullptr;
    }
    // Without a display SDL may fall back to a driver that shows nothing; a
    // player could then neither see nor end the game. When a display is named
    // but was not reached (a server busy for a moment), ask for it again.
    const auto invisible = [] {
        // Only a driver the user did not ask for through SDL_VIDEODRIVER counts as invisible.
        const char* driver = SDL_GetCurrentVideoDriver();
        const char* asked = std::getenv("SDL_VIDEODRIVER");
        return driver && (!asked || !*asked) &&
               (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 ||
                std::strcmp(driver, "evdev") == 0);
    };
    const char* display = std::getenv("DISPLAY");
    if (invisible() && display && *display) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        bool opened = false;
        // Up to five attempts 100 ms apart, each forcing the x11 driver; the hint is cleared after
        // each one so it does not pin later inits.
        for (int attempt = 0; attempt < 5 && !opened; ++attempt) {
            SDL_Delay(100);
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
            opened = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
            SDL_SetHint(SDL_HINT_VIDEODRIVER, nullptr);
        }
        if (!opened) {
            error = std::string("cannot open the display ") + display + ": " + SDL_GetError();
            return nullptr;
        }
    }
    // Still invisible, either with no DISPLAY set or after the retries reached only such a driver:
    // report it and give back the subsystem reference.
    if (invisible()) {
        error = std::string("cannot open the display (only the invisible \"") + SDL_GetCurrentVideoDriver() +
                "\" video driver is there)";
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    // The hang-up handler is installed only once a window can be made.
    quit_on_hang_up();
    return std::make_unique<SdlWindow>();
}

} // namespace blix
