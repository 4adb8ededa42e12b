/*
 * Maps SDL game controllers onto a fixed array of pad slots. An event watch, registered for the
 * object's whole life, counts button-down events as they are queued. read then drops detached
 * pads, opens newly attached controllers into the lowest free slot, samples the left stick and the
 * listed buttons, and copies every slot into the caller's array. The press counters are thus
 * raised from two paths, the watch and the polling in read. The destructor closes the open
 * controllers and gives back the game-controller subsystem that create_sdl_gamepads opened.
 */
#include "SdlGamepads.h"

#include <SDL.h>

#include <algorithm>

namespace blix {

namespace {

// Index b in this table is the pad button index used for PadState held and presses.
constexpr SDL_GameControllerButton kSdlButtons[kPadButtons] = {
    SDL_CONTROLLER_BUTTON_A,          SDL_CONTROLLER_BUTTON_B,           SDL_CONTROLLER_BUTTON_X,
    SDL_CONTROLLER_BUTTON_Y,          SDL_CONTROLLER_BUTTON_BACK,        SDL_CONTROLLER_BUTTON_START,
    SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, SDL_CONTROLLER_BUTTON_DPAD_UP,
    SDL_CONTROLLER_BUTTON_DPAD_DOWN,  SDL_CONTROLLER_BUTTON_DPAD_LEFT,   SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
};

float axis(SDL_GameController* c, SDL_GameControllerAxis a)
{
    // Raw axes run from -32768 to 32767; -32768 / 32767 is slightly below -1, so the clamp makes
    // both ends read exactly -1 and 1.
    return std::clamp(static_cast<float>(SDL_GameControllerGetAxis(c, a)) / 32767.0f, -1.0f, 1.0f);
}

class SdlGamepads : public Gamepads {
public:
    // The watch gets this object's address, so it is removed in the destructor before the object
    // goes away.
    SdlGamepads() { SDL_AddEventWatch(&SdlGamepads::watch, this); }

    ~SdlGamepads() override
    {
        SDL_DelEventWatch(&SdlGamepads::watch, this);
        for (Slot& s : slots_)
            if (s.controller)
                SDL_GameControllerClose(s.controller);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }

    void read(PadStates& pads) override
    {
        // Refreshes controller state even where nobody pumps events.
        SDL_GameControllerUpdate();
        // Pulled out: the slot is free again and reads as no pad.
        for (Slot& s : slots_)
            if (s.controller && !SDL_GameControllerGetAttached(s.controller)) {
                SDL_GameControllerClose(s.controller);
                s.controller = nullptr;
                s.state = PadState{};
            }
        // Plugged in: the lowest free slot takes it.
        const int count = SDL_NumJoysticks();
        // A device that is not a game controller, or that is already open in a slot, is skipped;
        // once every slot is taken the scan stops, and further pads wait until a slot frees. A
        // failed open leaves the slot for the next device.
        for (int i = 0; i < count; ++i) {
            if (!SDL_IsGameController(i))
                continue;
            const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(i);
            if (slot_of(id))
                continue;
            auto free_slot = std::find_if(slots_.begin(), slots_.end(), [](const Slot& s) { return !s.controller; });
            if (free_slot == slots_.end())
                break;
            if (SDL_GameController* c = SDL_GameControllerOpen(i)) {
                free_slot->controller = c;
                free_slot->id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
                free_slot->state = PadState{};
                free_slot->state.connected = true;
                // The connection number rises with every open, so a pad plugged back into the same
                // slot gets a number different from any earlier one.
                free_slot->state.connection = ++connections_;
            }
        }
        for (std::size_t k = 0; k < slots_.size(); ++k) {
            Slot& s = slots_[k];
            if (s.controller) {
                PadState& st = s.state;
                st.stick_x = axis(s.controller, SDL_CONTROLLER_AXIS_LEFTX);
                st.stick_y = axis(s.controller, SDL_CONTROLLER_AXIS_LEFTY);
                for (int b = 0; b < kPadButtons; ++b) {
                    const std::size_t i = static_cast<std::size_t>(b);
                    // presses_at_read holds the counts at the last read. If the watch counted a
                    // press since then (say 5 against 4), polling adds nothing; if it counted none
                    // (4 against 4) and the button has just gone down, one press is added.
                    const bool held = SDL_GameControllerGetButton(s.controller, kSdlButtons[b]) != 0;
                    // A press the events did not report (they may be off) still counts once.
                    if (held && !st.held[i] && st.presses[i] == s.presses_at_read[i])
                        ++st.presses[i];
                    st.held[i] = held;
                }
                s.presses_at_read = st.presses;
            }
            // A slot without a controller copies its zeroed state, so that pad reads as not
            // connected.
            pads[k] = s.state;
        }
    }

private:
    struct Slot {
        SDL_GameController* controller = nullptr;
        SDL_JoystickID id = -1;
        PadState state;
        std::array<std::uint32_t, kPadButtons> presses_at_read{};
    };

    // Only slots with an open controller can match, so a freed slot's stale id never matches.
    Slot* slot_of(SDL_JoystickID id)
    {
        for (Slot& s : slots_)
            if (s.controller && s.id == id)
                return &s;
        return nullptr;
    }

    // Sees every event as it is queued, whoever pumps: counts button presses,
    // so a press and release between two readings still lays its bomb.
    static int SDLCALL watch(void* self, SDL_Event* event)
    {
        if (event->type == SDL_CONTROLLERBUTTONDOWN) {
            auto* pads = static_cast<SdlGamepads*>(self);
            // Events for pads not in a slot, and buttons not in the table, are ignored.
            if (Slot* s = pads->slot_of(event->cbutton.which))
                for (int b = 0; b < kPadButtons; ++b)
                    if (kSdlButtons[b] == event->cbutton.button)
                        ++s->state.presses[static_cast<std::size_t>(b)];
        }
        return 0;
    }

    std::array<Slot, kPadSlots> slots_{};
    std::uint32_t connections_ = 0;
};

} // namespace

std::unique_ptr<Gamepads> create_sdl_gamepads(std::string& error)
{
    // The destructor's SDL_QuitSubSystem balances this reference.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        error = std::string("cannot open the gamepads: ") + SDL_GetError();
        return nullptr;
    }
    return std::make_unique<SdlGamepads>();
}

} // namespace blix
