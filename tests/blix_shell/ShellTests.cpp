// Start-up, the command line, frame timing and the loops, driven through the
// headless window with injected keys, ticks and window events.
#include "Form1.h"
#include "GameHooks.h"
#include "Globals.h"
#include "Help.h"
#include "Inicializacia.h"
#include "SubMain.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace blix {
namespace {

// Key codes fed to the scripted keyboard. The tests rely on which menu action each one triggers.
constexpr std::uint8_t kEscape = 0x01, kKey1 = 0x02, kKey2 = 0x03, kKey4 = 0x05, kKey5 = 0x06, kPad5 = 0x4C;

class Shell : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Clears every hook first, so a callback left by an earlier test, which captured that
        // test's locals, can never be called.
        game_hooks() = GameHooks{};
        // Globals, device, font and keyboard are process-wide, so each test resets them to a
        // start-up state.
        Set_Global_Defaults();
        The_Device.reset();
        Text_Font.reset();
        The_Keyboard = nullptr;
        Main_Window = &window;
        // Every pass reads the clock once and takes 20 ms: a frame factor of exactly 1.
        window.set_tick_step(20);
        // Each message pump runs the test's per-pass hook. That is where the tests inject keys,
        // closes and exposes in the middle of a loop.
        window.set_on_pump([this] {
            if (each_pass)
                each_pass();
        });
        GameHooks& h = game_hooks();
        // These hooks only log names into calls, so tests can count and order them with count().
        h.Show_Intro = [this] { calls.push_back("intro"); };
        h.Show_Authors = [this] { calls.push_back("authors"); };
        h.Clear_Overlays = [this] { calls.push_back("clear"); };
        h.Release_Assets = [this] { calls.push_back("release assets"); };
    }
    void TearDown() override
    {
        // The hooks capture this and test locals, so they are dropped before the fixture goes
        // away. Main_Window is cleared because window dies with the fixture.
        game_hooks() = GameHooks{};
        The_Device.reset();
        Text_Font.reset();
        The_Keyboard = nullptr;
        Main_Window = nullptr;
    }

    // Start-up as far as the loops need it.
    void start()
    {
        // The device is made first and must succeed, then Running is set and the keyboard is bound
        // to the window. The device pointer is cached for the frame and draw records.
        ASSERT_TRUE(Init_Direct3D(window, 640, 480, kFalse, 23, 80, 32));
        Running = kTrue;
        Init_Keyboard(window);
        device = window.device();
    }

    int count(const std::string& call) const
    {
        // Counts exact matches only, so "intro" does not also count other entries.
        int n = 0;
        for (const std::string& c : calls)
            n += c == call;
        return n;
    }

    HeadlessWindow window;
    // Declared after window, so the reference binds to a window that is already built. Moving it
    // above window would bind it to an unconstructed member.
    ScriptedKeyboard& keys = window.scripted_keyboard();
    HeadlessDevice* device = nullptr;
    // May be empty; the pump callback checks it before calling.
    std::function<void()> each_pass;
    std::vector<std::string> calls;
};

TEST(CommandLine, SwitchesAreFoundAnywhere)
{
    struct Case {
        const char* line;
        Truth editor, full_screen;
    } cases[] = {
        {"", kFalse, kFalse},         {"/E", kTrue, kFalse},        {"/e", kTrue, kFalse},
        {"level/editor", kTrue, kFalse}, {"/F", kFalse, kTrue},     {"x /f /E", kTrue, kTrue},
        {"E /", kFalse, kFalse},      {"/", kFalse, kFalse},        {"-e -f", kFalse, kFalse},
    };
    for (const Case& c : cases) {
        // Both flags are set afresh on every call: after "x /f /E" sets both, "E /" must clear
        // both. A '/' with nothing after it, or '-e', sets nothing, while "level/editor" counts as
        // /e.
        Scan_Command_Line(c.line);
        EXPECT_EQ(Editor_Mode, c.editor) << c.line;
        EXPECT_EQ(Full_Screen, c.full_screen) << c.line;
    }
}

TEST_F(Shell, FrameTimingDescribesThePassBeforeAndRounds)
{
    Tick_Prev = 1000;
    Tick_Now = 1033;
    window.set_ticks(1050);
    // The factor describes the interval already finished: (1033 - 1000) / 20 = 1.65. Only then do
    // the ticks shift to 1033 and 1050.
    Update_Frame_Timing(2);
    EXPECT_FLOAT_EQ(Frame_Factor, 1.65f);
    EXPECT_EQ(Tick_Prev, 1033.0f);
    EXPECT_EQ(Tick_Now, 1050.0f);
    // (1050 - 1033) / 20 = 0.85.
    Update_Frame_Timing(6);
    EXPECT_FLOAT_EQ(Frame_Factor, 0.85f);
    // After many hours the tick count no longer fits a float exactly.
    window.set_ticks(16777217);
    // 16777217 is 2^24 + 1, which a float cannot hold, so Tick_Now becomes 16777216.
    Update_Frame_Timing(2);
    window.set_ticks(16777219);
    // 16777219 rounds to 16777220, and 16777216 moves to Tick_Prev.
    Update_Frame_Timing(2);
    EXPECT_EQ(Tick_Now, 16777220.0f);
    Update_Frame_Timing(2);
    // (16777220 - 16777216) / 20 = 0.2: the factor is taken from the rounded floats, not from the
    // raw ticks.
    EXPECT_FLOAT_EQ(Frame_Factor, 0.2f);
    EXPECT_FLOAT_EQ(Round_To(0.123456789f, 2), 0.12f);
    EXPECT_FLOAT_EQ(Round_To(0.123456789f, 6), 0.123457f);
    EXPECT_FLOAT_EQ(Round_To(0.125f, 2), 0.12f) << "ties to even";
}

TEST_F(Shell, LoadingShowsTheIntroAndKeysArePolledEveryFourUnits)
{
    start();
    int passes = 0, loss_resets = 0;
    game_hooks().Reset_Losses = [&] { ++loss_resets; };
    each_pass = [&] {
        passes = static_cast<int>(window.tick_reads()) - 1; // the loop samples the clock once on entry
        // Escape is down well before the first poll, so the loop's only poll sees it and quits.
        // passes then stops at that pass.
        if (passes == 3)
            keys.press(kEscape);
    };
    // false from Front_End_Loop means the program should end rather than start a game.
    EXPECT_FALSE(Front_End_Loop());
    EXPECT_EQ(count("intro"), 1);
    EXPECT_EQ(Selected_Level, 1);
    EXPECT_EQ(Running, kFalse);
    // Pass 1 loads; the timer passes 4 at pass 6, the first key poll.
    EXPECT_EQ(passes, 5);
    EXPECT_EQ(loss_resets, 1) << "the one key poll resets the duel's losses";
    EXPECT_EQ(count("release assets"), 1) << "Escape goes through Release_All";
    EXPECT_FALSE(The_Device);
    EXPECT_TRUE(window.closed());
}

TEST_F(Shell, LaterMenuKeysOverrideEarlierOnesInTheSamePass)
{
    start();
    // Both keys are down before the first poll. The pad 5 check comes later in the poll and wins,
    // so the authors screen opens instead of key 1's choice.
    keys.press(kKey1);
    keys.press(kPad5);
    each_pass = [&] {
        // Closes as soon as the authors screen is reached, so no further poll can change the
        // state.
        if (Game_State == kStateAuthors)
            window.queue_close();
    };
    EXPECT_FALSE(Front_End_Loop()) << "closing the window ends the program";
    EXPECT_EQ(Game_State, kStateAuthors);
    EXPECT_EQ(Selected_Level, 1);
    EXPECT_EQ(count("authors"), 1);
    EXPECT_FALSE(The_Device) << "closing goes through Release_All";
}

TEST_F(Shell, TheAuthorsScreenReturnsAfter200UnitsAndOpensAgainWhileFiveIsHeld)
{
    start();
    keys.press(kKey5);
    int pass = 0, entered = -1, left = -1, again = -1;
    std::uint64_t presented = 0;
    each_pass = [&] {
        pass = static_cast<int>(window.tick_reads());
        presented = device->frames_presented();
        // Records the first pass of each state change. Only their differences are checked, so the
        // fixed offset in tick_reads cancels out.
        if (Game_State == kStateAuthors && entered < 0)
            entered = pass;
        if (entered > 0 && left < 0 && Game_State == kStateMenu)
            left = pass;
        if (left > 0 && Game_State == kStateAuthors) {
            again = pass;
            window.queue_close();
        }
    };
    EXPECT_FALSE(Front_End_Loop());
    EXPECT_EQ(left - entered, 201) << "the timer must exceed 200";
    EXPECT_EQ(again - left, 5) << "the next key poll sees 5 still held";
    EXPECT_EQ(presented, 4u) << "one frame for each screen shown: intro, authors, intro, authors";
    EXPECT_EQ(count("intro"), 2);
}

TEST_F(Shell, KeyFourTogglesTheModeOncePerPress)
{
    start();
    std::vector<std::string> shown;
    game_hooks().Set_Overlay_Visible = [&](const std::string& id, bool show) {
        shown.push_back(id + (show ? " on" : " off"));
    };
    // Polls at passes 6, 11, 16, ...: the first press is seen by four polls,
    // the second by one.
    each_pass = [&] {
        const auto pass = window.tick_reads() - 1;
        if (pass == 10 || pass == 40)
            keys.press(kKey4);
        if (pass == 30 || pass == 42)
            keys.release(kKey4);
        if (pass == 50)
            window.queue_close();
    };
    Front_End_Loop();
    // Two toggles in all, on then off, leave Game_Mode back at 1.
    EXPECT_EQ(shown, (std::vector<std::string>{"zmena on", "zmena off"}));
    EXPECT_EQ(Game_Mode, 1);
}

TEST_F(Shell, TheMenuPresentsOnlyWhenItsPictureChangesOrTheWindowNeedsIt)
{
    start();
    std::vector<std::uint64_t> presented_at;
    std::uint64_t frames = 0;
    each_pass = [&] {
        const auto pass = window.tick_reads() - 1;
        // A changed present count marks a pass that presented a frame.
        if (device->frames_presented() != frames) {
            frames = device->frames_presented();
            presented_at.push_back(pass);
        }
        // Between passes 1 and 31 nothing changes, so the loop keeps running without presenting.
        if (pass == 30)
            window.queue_expose(); // uncovered or resized
        if (pass == 40)
            keys.press(kKey4);
        if (pass == 45)
            keys.release(kKey4);
        if (pass == 100)
            window.queue_close();
    };
    Front_End_Loop();
    // The intro once built, again after the expose, again for the mode banner.
    EXPECT_EQ(presented_at, (std::vector<std::uint64_t>{1, 31, 41}));
}

TEST_F(Shell, AGameRunsItsPassInOrderAndEscapeGoesBackToTheMenu)
{
    start();
    GameHooks& h = game_hooks();
    h.Setup_Level = [&](int level) { calls.push_back("setup " + std::to_string(level)); };
    h.Reset_Statistics = [&] { calls.push_back("statistics"); };
    h.Add_Bonus_Icons = [&] { calls.push_back("icons"); };
    h.Update_Player = [&](int p) { calls.push_back("player " + std::to_string(p)); };
    h.Update_Round = [&] { calls.push_back("round"); };
    h.Draw_Main_Scene = [&] { calls.push_back("scene"); };
    h.Draw_Floor_Light = [&](int p) { calls.push_back("floor light " + std::to_string(p)); };
    h.Draw_Blast_Flames = [&] { calls.push_back("flames"); };
    h.Draw_Head_Up_Display = [&] { calls.push_back("hud"); };
    h.Editor_Overlays = [&] { calls.push_back("editors"); };
    h.Release_Level = [&] { calls.push_back("release level"); };
    h.Draw_Bomb_Scene = [&] { calls.push_back("bombs"); };
    h.Draw_Level_Meshes = [&] { calls.push_back("walls and floor"); };
    std::string picture;
    // Keeps only the last overlay added, as one string with truncated coordinates and size.
    h.Add_Overlay = [&](float x, float y, float w, float hh, bool show, const std::string& path, const std::string&) {
        picture = path + " " + std::to_string(int(x)) + "," + std::to_string(int(y)) + " " + std::to_string(int(w)) +
                  "x" + std::to_string(int(hh)) + (show ? " shown" : "");
    };
    // The base ends in '/', and the end picture's path below is built by appending to it.
    Build_Media_Paths("/game/");
    keys.press(kKey2);
    int game_passes = 0;
    each_pass = [&] {
        // Key 2 is released once the start state is reached, so no later poll sees it again.
        if (Game_State == kStateStart)
            keys.release(kKey2);
        // hud is the last call of a game pass, so this counts full passes and presses Escape after
        // the third.
        if (!calls.empty() && calls.back() == "hud" && ++game_passes == 3)
            keys.press(kEscape);
    };
    // true means a level was chosen and a game should start.
    ASSERT_TRUE(Front_End_Loop());
    EXPECT_EQ(Selected_Level, 2);
    calls.clear();
    Start_Game();
    // The game uses a 9-point font; the menu restores 14 points, as checked at the end.
    EXPECT_EQ(Text_Font->points(), 9.0f);
    EXPECT_EQ(Game_Input_Enabled, kTrue);
    EXPECT_TRUE(Game_Loop()) << "back to the front end";
    // Opaque drawing front to back (characters in "round", bombs, crates, walls and floor), then what blends.
    const std::vector<std::string> first_pass{"setup 2",      "statistics",    "clear",         "icons",
                                              "player 0",     "player 1",      "round",         "bombs",
                                              "scene",        "walls and floor", "floor light 0", "floor light 1",
                                              "flames",       "hud"};
    ASSERT_GE(calls.size(), first_pass.size());
    EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + static_cast<long>(first_pass.size())), first_pass);
    EXPECT_EQ(count("editors"), 0);
    // An aborted match adds the end picture at the back buffer's full 640x480 and shows it.
    EXPECT_EQ(picture, "/game/media/Maps/plocha/koniec hry.bmp 0,0 640x480 shown");
    EXPECT_EQ(Round_Over, kTrue);
    EXPECT_EQ(Match_Aborted, kTrue);
    EXPECT_EQ(count("release level"), 1);
    EXPECT_EQ(Game_State, kStateMenu);
    EXPECT_EQ(Text_Font->points(), 14.0f);
    EXPECT_EQ(calls.back(), "intro");
}

TEST_F(Shell, EscapeDuringTheRoundEndOnlyRestartsItsTimer)
{
    start();
    int sequence_passes = 0;
    game_hooks().Round_End_Sequence = [&] {
        // The hook advances the round-end timer itself, one frame factor per pass, and stops the
        // loop on its sixth call.
        Round_End_Timer += Frame_Factor;
        if (++sequence_passes == 6)
            Running = kFalse;
        return RoundEndOutcome::Continue;
    };
    Round_Over = kTrue;
    keys.press(kEscape);
    // Syncs Tick_Now with the window clock before updating, so the first game pass gets a frame
    // factor of exactly 1 rather than one from stale ticks.
    Tick_Now = static_cast<float>(window.tick_count());
    Update_Frame_Timing(2);
    each_pass = [&] {
        if (sequence_passes == 3)
            keys.release(kEscape);
    };
    EXPECT_FALSE(Game_Loop());
    EXPECT_EQ(Match_Aborted, kFalse) << "the round was already over";
    EXPECT_EQ(Round_End_Timer, 4.0f) << "restarted while Escape was held (3 passes), then counting (3 more)";
}

// An Escape meant for a screen that closed by itself (the authors, the end
// pictures) does not quit from the menu after it; a fresh press does.
TEST_F(Shell, AnEscapeHeldOverFromATimedScreenQuitsOnlyWhenPressedAgain)
{
    start();
    for (const bool after_a_match : {false, true}) {
        SCOPED_TRACE(after_a_match ? "after a match" : "after the authors");
        Running = kTrue;
        // The authors run starts from loading, so key 5 opens the authors screen. The after-match
        // run starts at the menu with Escape already down.
        Game_State = after_a_match ? kStateMenu : kStateLoad;
        keys.release_all();
        keys.press(after_a_match ? kEscape : kKey5);
        int pass = 0, back_at_menu = -1, quit_at = -1;
        const int start_pass = static_cast<int>(window.tick_reads());
        each_pass = [&] {
            pass = static_cast<int>(window.tick_reads()) - start_pass;
            if (Game_State == kStateAuthors) {
                keys.release(kKey5);
                // Key 5 is swapped for Escape on the authors screen, so Escape is still held when
                // that screen times out to the menu.
                keys.press(kEscape);
            }
            // For the authors run, the menu seen before the authors screen opened (pass 10 or
            // earlier) is ignored.
            if (Game_State == kStateMenu && back_at_menu < 0 && (after_a_match || pass > 10))
                back_at_menu = pass;
            if (back_at_menu >= 0 && pass == back_at_menu + 40)
                keys.release(kEscape);
            if (back_at_menu >= 0 && pass == back_at_menu + 60)
                keys.press(kEscape);
            // A safety close, so a loop that never quits still ends. quit_at is then far past the
            // upper bound and the test fails.
            if (pass > 1000)
                window.queue_close();
        };
        EXPECT_FALSE(Front_End_Loop());
        quit_at = pass;
        ASSERT_GE(back_at_menu, 0);
        EXPECT_GT(quit_at, back_at_menu + 60) << "held over: not a quit";
        EXPECT_LT(quit_at, back_at_menu + 70) << "a fresh press quits";
        // Quitting released the device, so start-up is repeated for the next run.
        start();
    }
}

// Keys 4 and 2 pressed while the end pictures showed: the menu after them
// switches the mode and starts arena 2.
TEST_F(Shell, MenuKeysPressedDuringTheEndPicturesReachTheMenuAfterThem)
{
    start();
    int sequence_passes = 0;
    game_hooks().Round_End_Sequence = [&] {
        // Keeps the round-end sequence going for 19 calls. The 20th returns to the front end, as
        // the real sequence would.
        if (++sequence_passes < 20)
            return RoundEndOutcome::Continue;
        Return_To_Front_End();
        return RoundEndOutcome::FrontEnd;
    };
    Round_Over = kTrue;
    Tick_Now = static_cast<float>(window.tick_count());
    Update_Frame_Timing(2);
    each_pass = [&] {
        if (sequence_passes == 3)
            keys.press(kKey4);
        if (sequence_passes == 5)
            keys.release(kKey4);
        if (sequence_passes == 8)
            keys.press(kKey2);
        if (sequence_passes == 10)
            keys.release(kKey2);
        // Closes only after the game has returned and the clock has moved well past it, giving the
        // menu time to act on the keys.
        if (sequence_passes >= 20 && window.tick_reads() > 400)
            window.queue_close();
    };
    // true from Game_Loop means back to the front end, not quit.
    ASSERT_TRUE(Game_Loop());
    EXPECT_TRUE(Front_End_Loop()) << "arena 2 chosen";
    EXPECT_EQ(Game_Mode, 2);
    EXPECT_EQ(Selected_Level, 2);
}

TEST_F(Shell, TheEditorModeShowsTheEditorsAndTurnsPlayerInputOff)
{
    start();
    Editor_Mode = kTrue;
    int shows = 0, overlays = 0;
    game_hooks().Show_Editors = [&] { ++shows; };
    game_hooks().Editor_Overlays = [&] { ++overlays; };
    each_pass = [&] {
        // Closes after two editor-overlay passes, so the loop runs exactly two game passes.
        if (overlays == 2)
            window.queue_close();
    };
    Start_Game();
    // In editor mode Start_Game leaves player input off.
    EXPECT_EQ(Game_Input_Enabled, kFalse);
    EXPECT_FALSE(Game_Loop());
    // The editors are shown once per game start; their overlays are drawn on every pass.
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(overlays, 2);
}

TEST_F(Shell, MouseEventsReachTheGlobalsAndAreClearedEveryGamePass)
{
    start();
    window.queue_mouse_move(120, 90);
    window.queue_mouse_down(mouse_button::kRight, 120, 90);
    // Pumping copies the queued mouse events into the globals; the right button is reported as 2.
    Pump_Messages();
    EXPECT_EQ(Mouse_X, 120.0f);
    EXPECT_EQ(Mouse_Y, 90.0f);
    EXPECT_EQ(Mouse_Down, kTrue);
    EXPECT_EQ(Mouse_Button, 2);
    // Released before any pass saw it: still down for the next pass.
    window.queue_mouse_up(mouse_button::kRight, 120, 90);
    Pump_Messages();
    EXPECT_EQ(Mouse_Down, kTrue);
    EXPECT_EQ(Mouse_Button, 2);

    std::vector<int> seen_buttons;
    int passes = 0;
    // Records the button each pass sees, or 0 when nothing is down.
    game_hooks().Update_Round = [&] { seen_buttons.push_back(Mouse_Down != kFalse ? Mouse_Button : 0); };
    each_pass = [&] {
        ++passes;
        if (passes == 2) {
            // A press seen by a pass and released later is cleared at once.
            window.queue_mouse_down(mouse_button::kLeft, 1, 1);
        } else if (passes == 3) {
            window.queue_mouse_up(mouse_button::kLeft, 1, 1);
            window.queue_mouse_down(mouse_button::kLeft, 1, 1);
        } else if (passes == 4) {
            window.queue_mouse_up(mouse_button::kLeft, 1, 1);
        } else if (passes == 5) {
            Running = kFalse;
        }
    };
    Game_Loop();
    // Pass 1 sees the quick right click, pass 2 nothing; the left press is seen
    // by pass 3; released and pressed again, pass 4 sees the new press; its
    // release after that pass leaves pass 5 with nothing.
    EXPECT_EQ(seen_buttons, (std::vector<int>{2, 0, 1, 1, 0}));
    EXPECT_EQ(Mouse_Down, kFalse);

    // A quick click on the menu does not reach the level it starts.
    window.queue_mouse_down(mouse_button::kRight, 5, 5);
    window.queue_mouse_up(mouse_button::kRight, 5, 5);
    each_pass = nullptr;
    Pump_Messages();
    EXPECT_EQ(Mouse_Down, kTrue);
    Start_Game();
    // Start_Game clears both the down flag and the button.
    EXPECT_EQ(Mouse_Down, kFalse);
    EXPECT_EQ(Mouse_Button, 0);
}

TEST_F(Shell, StartUpMakesTheDeviceTheGameExpects)
{
    DeviceState seen;
    std::string caption;
    int pumps = 0;
    std::uint64_t frames = 0;
    float font_points = 0;
    std::vector<ClearRecord> clears;
    each_pass = [&] {
        // The first pump already has the device and font, so their state is captured before any
        // pass can change it.
        if (++pumps == 1) {
            seen = window.device()->state();
            caption = window.caption();
            font_points = Text_Font->points();
        }
        if (pumps == 3) { // after the first front-end pass, which only loads
            frames = window.device()->frames_presented();
            clears = window.device()->clears();
        }
        // Escape at the menu makes Main quit, so the run stops after the first menu pass.
        if (Game_State == kStateMenu)
            keys.press(kEscape);
    };
    // "/e" turns on editor mode. A normal quit returns 0.
    EXPECT_EQ(Main(window, "/e", "/game/"), 0);
    EXPECT_EQ(caption, "ZERADED");
    EXPECT_EQ(window.client_width(), 640);
    EXPECT_EQ(window.client_height(), 480);
    EXPECT_EQ(Editor_Mode, kTrue);
    EXPECT_EQ(Media_Paths.Sound, "/game/media/Sound/");
    EXPECT_EQ(Media_Paths.Anim, "/game/media/Maps/anim/");
    EXPECT_EQ(font_points, 9.0f);
    // Looks up a recorded render state by its enum index.
    const auto rs = [&](RenderState s) { return seen.render[static_cast<std::size_t>(s)]; };
    EXPECT_EQ(rs(RenderState::Lighting), 1u);
    EXPECT_EQ(rs(RenderState::ZEnable), 1u);
    EXPECT_EQ(rs(RenderState::AlphaBlendEnable), 1u);
    EXPECT_EQ(rs(RenderState::SrcBlend), blend::kSrcAlpha);
    EXPECT_EQ(rs(RenderState::DestBlend), blend::kInvSrcAlpha);
    EXPECT_EQ(rs(RenderState::AlphaTestEnable), 1u);
    EXPECT_EQ(rs(RenderState::AlphaRef), 1u);
    EXPECT_EQ(rs(RenderState::AlphaFunc), compare::kGreaterEqual);
    EXPECT_EQ(rs(RenderState::Ambient), 0x008C8C8Cu);
    EXPECT_EQ(rs(RenderState::PointSpriteEnable), 1u);
    EXPECT_EQ(rs(RenderState::PointScaleEnable), 1u);
    // PointSize is stored as the float's bit pattern, so it is converted back before comparing.
    EXPECT_FLOAT_EQ(bits_float(rs(RenderState::PointSize)), 0.01f);
    EXPECT_EQ(seen.stage[0][static_cast<std::size_t>(TextureStageState::AlphaOp)], texture_op::kModulate);
    EXPECT_EQ(seen.stage[0][static_cast<std::size_t>(TextureStageState::MagFilter)], texture_filter::kLinear);
    EXPECT_EQ(seen.stage[0][static_cast<std::size_t>(TextureStageState::MinFilter)], texture_filter::kLinear);
    EXPECT_TRUE(matrix_is_identity(seen.world));
    // 50 degrees high, the back buffer's 4:3 shape (not 0.66).
    const Matrix expected = matrix_perspective_fov_lh(kPi / 3.6f, 640.0f / 480.0f, 0.1f, 100.0f);
    EXPECT_TRUE(seen.projection == expected);
    // In a left-handed perspective matrix m[1][1] / m[0][0] is the aspect ratio, here 640 / 480 =
    // 4 / 3.
    EXPECT_FLOAT_EQ(seen.projection.m[1][1] / seen.projection.m[0][0], 4.0f / 3.0f);
    // One empty black frame before the menu.
    EXPECT_EQ(frames, 1u);
    ASSERT_EQ(clears.size(), 1u);
    // Only the colour bits must be black; the alpha byte is masked off. Depth is cleared to the
    // far value 1.
    EXPECT_EQ(clears[0].color & 0xFFFFFFu, 0u);
    EXPECT_EQ(clears[0].z, 1.0f);
    EXPECT_TRUE(window.closed());
    EXPECT_FALSE(The_Device);
}

TEST_F(Shell, ADeviceThatCannotBeMadeShowsTheMessageAndEndsCleanly)
{
    window.refuse_device(true);
    // A failed start-up returns 1, after showing one message and releasing assets once.
    EXPECT_EQ(Main(window, "", "/game/"), 1);
    EXPECT_EQ(window.messages(), (std::vector<std::string>{"Chyba pri inicializacii"}));
    EXPECT_EQ(Running, kFalse);
    EXPECT_EQ(count("release assets"), 1);
    EXPECT_TRUE(window.closed());
}

TEST_F(Shell, DeviceEffectsOfTheFrameHelpers)
{
    start();
    Create_Font("Curier NEW", 9);
    device->begin_scene();
    // A red line from the origin to (1, 2, 3), drawn as one line-list call.
    Draw_Line({0, 0, 0}, {1, 2, 3}, 1, 0, 0);
    ASSERT_EQ(device->draws().size(), 1u);
    const DrawRecord& line = device->draws()[0];
    EXPECT_EQ(line.type, PrimitiveType::LineList);
    EXPECT_EQ(line.format, 274u);
    EXPECT_EQ(line.stride, 32u);
    EXPECT_EQ(line.vertex<MeshVertex>(1).z, 3.0f);
    EXPECT_EQ(line.state.material.diffuse.r, 1.0f);
    EXPECT_EQ(line.state.material.diffuse.g, 0.0f);
    EXPECT_EQ(line.state.material.ambient.r, 1.0f);
    Material white;
    white.diffuse = white.ambient = ColorValue{1, 1, 1, 1};
    EXPECT_TRUE(device->material() == white) << "the material is white after any line";
    EXPECT_TRUE(matrix_is_identity(device->transform(TransformKind::World)));

    Draw_Text("Score", 10.5f, 20.5f);
    Draw_Text("off screen", 900, 900);
    ASSERT_EQ(device->texts().size(), 2u);
    const TextRecord& t = device->texts()[0];
    EXPECT_EQ(t.text, "Score");
    // Draw_Text's first number is the top and the second the left, each truncated: 10.5 gives top
    // 10 and 20.5 gives left 20. The rectangle runs to the back buffer's 640x480 edge.
    EXPECT_EQ(t.rect.left, 20);
    EXPECT_EQ(t.rect.top, 10);
    EXPECT_EQ(t.rect.right, 640);
    EXPECT_EQ(t.rect.bottom, 480);
    EXPECT_EQ(t.color, 0xFFFFFFFFu);
    EXPECT_EQ(t.face, "Curier NEW");

    Media_Paths.Sound = "/game/media/Sound/";
    // Only players 0 and 1 play a sound; 0.5, 2 and -1 play nothing, so two paths are recorded.
    for (float player : {0.0f, 1.0f, 0.5f, 2.0f, -1.0f})
        Play_Sound("explode", player);
    // The path is the sound folder plus the name plus ".wav".
    EXPECT_EQ(window.sounds(), (std::vector<std::string>{"/game/media/Sound/explode.wav", "/game/media/Sound/explode.wav"}));
    EXPECT_EQ(Float_To_Bits(0.01f), 0x3C23D70A);
    EXPECT_EQ(Pack_Color(140, 140, 140), 0x008C8C8Cu);
    // Components are truncated to whole numbers, so 0.5 becomes 0, and the top byte stays 0.
    EXPECT_EQ(Pack_Color(255, 0, 0.5f), 0x00FF0000u);
}

} // namespace
} // namespace blix
