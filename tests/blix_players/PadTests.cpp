// Gamepads: the stick's directions and dead zone, SDL's game controllers
// plugged in and pulled out (SDL's virtual joysticks), a pad playing the red
// player through the rules, and the menu, the key 6 and a whole game run
// from pads through the program's own loops.
#include "ArenaFixture.h"

#include <SDL.h>

#include "Manazer_Objektov_2D.h"
#include "PadInput.h"
#include "PlayerInput.h"
#include "SdlGamepads.h"

using namespace blix;
using namespace players_tests;

namespace {

TEST(Stick, DirectionsAndDeadZone)
{
    struct Case {
        float x, y;
        bool up, down, left, right;
    };
    const Case cases[] = {
        {0, 0, false, false, false, false},
        {0.25f, 0, false, false, false, false},      // inside the dead zone
        {0.2f, -0.2f, false, false, false, false},   // 0.28 of travel: still inside
        {0.35f, 0, false, false, false, true},
        {-1, 0, false, false, true, false},
        {0, -1, true, false, false, false},          // pushed away from the player: up
        {0, 1, false, true, false, false},
        {0.7f, -0.7f, true, false, false, true},     // a diagonal walks both ways, as two keys do
        {-0.7f, 0.7f, false, true, true, false},
        {0.95f, 0.3f, false, false, false, true},    // 17.5 degrees off: one direction only
        {0.9f, 0.45f, false, true, false, true},     // 26.6 degrees off: the diagonal
        {-0.1f, -0.99f, true, false, false, false},
    };
    for (const Case& c : cases) {
        const PlayerControls d = Stick_Directions(c.x, c.y);
        EXPECT_EQ(d.up, c.up) << c.x << ", " << c.y;
        EXPECT_EQ(d.down, c.down) << c.x << ", " << c.y;
        EXPECT_EQ(d.left, c.left) << c.x << ", " << c.y;
        EXPECT_EQ(d.right, c.right) << c.x << ", " << c.y;
        EXPECT_FALSE(d.bomb);
    }
}

// SDL's virtual game controllers stand in for pads plugged into the machine.
TEST(SdlPads, PlugPressAndPullWhileRunning)
{
    SDL_SetHint(SDL_HINT_JOYSTICK_HIDAPI, "0");
    std::string error;
    std::unique_ptr<Gamepads> pads = create_sdl_gamepads(error);
    ASSERT_TRUE(pads) << error;
    auto plug = [] {
        const int index =
            SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
        SDL_PumpEvents();
        return SDL_JoystickGetDeviceInstanceID(index);
    };
    auto joystick = [](SDL_JoystickID id) { return SDL_JoystickFromInstanceID(id); };
    auto pull = [](SDL_JoystickID id) {
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id)
                SDL_JoystickDetachVirtual(i);
        SDL_PumpEvents();
    };
    PadStates s{};
    pads->read(s);
    EXPECT_FALSE(s[0].connected);
    EXPECT_FALSE(s[1].connected);

    const SDL_JoystickID first = plug();
    pads->read(s);
    ASSERT_TRUE(s[0].connected) << "the first pad plays red";
    EXPECT_FALSE(s[1].connected);
    const SDL_JoystickID second = plug();
    pads->read(s);
    ASSERT_TRUE(s[1].connected) << "the second plays blue";

    // A press and release between two readings still counts once; a held
    // button and the stick read as they are.
    SDL_JoystickSetVirtualButton(joystick(second), SDL_CONTROLLER_BUTTON_A, 1);
    SDL_PumpEvents();
    SDL_JoystickSetVirtualButton(joystick(second), SDL_CONTROLLER_BUTTON_A, 0);
    SDL_JoystickSetVirtualButton(joystick(second), SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1);
    SDL_JoystickSetVirtualAxis(joystick(second), SDL_CONTROLLER_AXIS_LEFTY, -32767);
    SDL_PumpEvents();
    pads->read(s);
    EXPECT_EQ(s[1].presses_of(PadButton::South), 1u);
    EXPECT_FALSE(s[1].is_held(PadButton::South));
    EXPECT_TRUE(s[1].is_held(PadButton::DpadLeft));
    EXPECT_FLOAT_EQ(s[1].stick_y, -1.0f);
    EXPECT_EQ(s[0].presses_of(PadButton::South), 0u);

    // Pulled out: the red slot is empty, blue plays on; the next pad takes red.
    pull(first);
    pads->read(s);
    EXPECT_FALSE(s[0].connected);
    EXPECT_TRUE(s[1].connected);
    const SDL_JoystickID third = plug();
    pads->read(s);
    EXPECT_TRUE(s[0].connected);
    EXPECT_EQ(s[0].presses_of(PadButton::South), 0u);
    pull(second);
    pull(third);
    pads->read(s);
    EXPECT_FALSE(s[0].connected);
    EXPECT_FALSE(s[1].connected);
}

class PadPlay : public Arena {
protected:
    void SetUp() override
    {
        Arena::SetUp();
        Install_Player_Hooks();
        Computer_Plays_Blue = false;
        set_active_gamepads(&pads);
    }
    void TearDown() override
    {
        set_active_gamepads(nullptr);
        Computer_Plays_Blue = false;
        Arena::TearDown();
    }

    static int bombs_of(int q)
    {
        int n = 0;
        for (const Bomb& b : Bombs)
            n += b.active != kFalse && b.owner == float(q);
        return n;
    }

    ScriptedGamepads pads;
};

TEST_F(PadPlay, ThePadWalksAndLaysOneBombPerPress)
{
    start_round(1, 1);
    Bomb_Limit[0] = 5;
    pads.plug(0);
    Forget_Pad_Presses();
    const Vector3 start = Players[0].position;

    // The stick inside its dead zone: the player stands.
    pads.stick(0, 0.2f, 0.1f);
    for (int i = 0; i < 10; ++i)
        frame();
    EXPECT_EQ(Players[0].position.x, start.x);

    // Pushed left: the same step as the arrow key, 0.05 per pass.
    pads.stick(0, -1, 0);
    for (int i = 0; i < 10; ++i)
        frame();
    EXPECT_NEAR(Players[0].position.x, start.x - 0.5f, 0.01f);
    EXPECT_NEAR(Players[0].position.z, start.z, 0.01f);
    pads.stick(0, 0, 0);

    // Held through many cooldowns, one press lays one bomb.
    pads.press(0, PadButton::South);
    for (int i = 0; i < 12; ++i)
        frame();
    EXPECT_EQ(bombs_of(0), 1);
    // Released and pressed again, while the first bomb still ticks: a second.
    pads.release(0, PadButton::South);
    frame();
    pads.stick(0, -1, 0);
    for (int i = 0; i < 24; ++i)
        frame();
    pads.stick(0, 0, 0);
    pads.press(0, PadButton::South);
    frame();
    pads.release(0, PadButton::South);
    for (int i = 0; i < 5; ++i)
        frame();
    EXPECT_EQ(bombs_of(0), 2);
    EXPECT_EQ(bombs_of(1), 0) << "the pad of slot 0 plays red only";

    // Pulled out with the stick pushed: the player stands.
    pads.stick(0, 1, 0);
    frame();
    const float x = Players[0].position.x;
    pads.pull(0);
    for (int i = 0; i < 10; ++i)
        frame();
    EXPECT_EQ(Players[0].position.x, x);
}

TEST_F(PadPlay, TheKeyboardStillPlaysBesideThePads)
{
    start_round(1, 1);
    pads.plug(0);
    pads.plug(1);
    const Vector3 start = Players[1].position;
    window.scripted_keyboard().press(0x20); // D: blue walks right
    for (int i = 0; i < 10; ++i)
        frame();
    window.scripted_keyboard().release_all();
    EXPECT_NEAR(Players[1].position.x, start.x + 0.5f, 0.01f);
}

// The whole program on the headless window, played with a pad alone: RB
// lets the computer play blue (as "6" does), LB switches to the duel, A
// starts arena 1, where blue walks by itself, Back leaves the game and Back
// on the menu ends the program.
TEST_F(PadPlay, APadAloneRunsTheMenuAndTheComputerPlaysBlue)
{
    pads.plug(0);
    auto banner_shown = [] {
        for (const auto& o : Overlays().overlays())
            if (o.id == kComputerBanner)
                return o.show;
        return false;
    };
    int pumps = 0, game_passes = 0;
    bool banner_on_menu = false, banner_off_again = false;
    Vector3 blue_at_start{};
    float blue_walked = 0;
    window.set_on_pump([&] {
        ++pumps;
        if (Game_State == kStateMenu && game_passes == 0) {
            // One press every 20 pumps: RB, "6" on the keyboard, RB again, LB, then A.
            if (pumps == 20)
                pads.press(0, PadButton::RightShoulder);
            if (pumps == 40) {
                banner_on_menu = Computer_Plays_Blue && banner_shown();
                window.scripted_keyboard().press(0x07); // "6"
            }
            if (pumps == 50)
                window.scripted_keyboard().release_all();
            if (pumps == 60) {
                banner_off_again = !Computer_Plays_Blue && !banner_shown();
                pads.press(0, PadButton::RightShoulder);
            }
            if (pumps == 80)
                pads.press(0, PadButton::LeftShoulder);
            if (pumps == 100)
                pads.press(0, PadButton::South);
            if (pumps % 20 == 10)
                for (int b = 0; b < kPadButtons; ++b)
                    pads.release(0, PadButton(b));
        } else if (Game_State == kStateStart) {
            if (++game_passes == 1)
                blue_at_start = Players[1].position;
            blue_walked = std::max(blue_walked, std::fabs(Players[1].position.x - blue_at_start.x) +
                                                    std::fabs(Players[1].position.z - blue_at_start.z));
            if (game_passes == 300)
                pads.press(0, PadButton::Back);
        } else if (Game_State == kStateMenu && game_passes > 0) {
            pads.release(0, PadButton::Back);
            if (pumps % 40 == 0)
                pads.press(0, PadButton::Back);
            else if (pumps % 40 == 20)
                pads.release(0, PadButton::Back);
        }
        if (pumps > 20000)
            Running = kFalse;
    });
    const int status = Main(window, "", BLIX_PROGRAM_FOLDER);
    EXPECT_EQ(status, 0);
    EXPECT_LT(pumps, 20000) << "Back on the menu ended the program";
    EXPECT_TRUE(banner_on_menu);
    EXPECT_TRUE(banner_off_again);
    EXPECT_TRUE(Computer_Plays_Blue);
    EXPECT_EQ(Game_Mode, 2);
    EXPECT_GE(game_passes, 300);
    EXPECT_GT(blue_walked, 1.0f) << "blue walked by itself";
}

} // namespace
