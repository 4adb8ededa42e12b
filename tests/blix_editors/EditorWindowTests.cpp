// The FLTK editor windows under the test run's X server: captions, the focus
// rule, the object editor's missing close box, and the colour pick through
// the palette window with real clicks (xdotool).
#include "EditorFixture.h"

#include "EditorLevel.h"
#include "EditorOverlays.h"
#include "EditorWindows.h"
#include "Help.h"
#include "LightEditor.h"
#include "LightSet.h"
#include "PalettePicker.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <sstream>
#include <thread>

// After gtest: Xlib defines macros (None, Bool) that clash with it.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using namespace editor_tests;
using namespace std::chrono_literals;

std::string run(const std::string& command)
{
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe))
            out += buffer;
        pclose(pipe);
    }
    return out;
}

// Runs the editor windows' pump until `done` holds or about three seconds pass.
bool pump_until(const std::function<bool()>& done)
{
    for (int i = 0; i < 300; ++i) {
        blix::Pump_Editor_Windows();
        if (done())
            return true;
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

// Runs `action` (xdotool) on a helper thread while this thread pumps the
// windows' events, as the game loop would.
void while_pumping(const std::function<void()>& action)
{
    std::atomic<bool> finished = false;
    std::thread helper([&] {
        action();
        finished = true;
    });
    pump_until([&] { return finished.load(); });
    helper.join();
    blix::Pump_Editor_Windows();
}

std::string visible_window(const std::string& caption)
{
    std::istringstream ids(run("xdotool search --onlyvisible --name '^" + caption + "$' 2>/dev/null"));
    std::string id;
    ids >> id;
    return id;
}

// What a window manager sends when a window's close box is clicked.
void request_close(const std::string& window)
{
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = std::stoul(window);
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, std::stoul(window), False, NoEventMask, &event);
    XCloseDisplay(display);
}

// The colour (0xRRGGBB) of one pixel of a window.
unsigned long pixel(const std::string& window, int x, int y)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return 0;
    unsigned long colour = 0;
    if (XImage* image = XGetImage(display, std::stoul(window), x, y, 1, 1, AllPlanes, ZPixmap)) {
        colour = XGetPixel(image, 0, 0) & 0xFFFFFF;
        XDestroyImage(image);
    }
    XCloseDisplay(display);
    return colour;
}

class EditorWindows : public EditorFixture {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no display";
        EditorFixture::SetUp();
        blix::Install_Light_Gizmo_Hooks();
        blix::Editor_Level() = {};
        blix::Light_Editor() = blix::LightEditor();
        blix::Show_Editor_Windows();
        ASSERT_TRUE(pump_until([&] {
            lights = visible_window("Svetla");
            objects = visible_window("Objekty");
            return !lights.empty() && !objects.empty();
        }));
    }
    void TearDown() override
    {
        if (!std::getenv("DISPLAY"))
            return;
        blix::Close_Editor_Windows();
        blix::Clear_Lights();
        EditorFixture::TearDown();
    }

    std::string lights, objects;
};

TEST_F(EditorWindows, GameInputIsOffWhileAnEditorWindowIsActive)
{
    // Another program's window to hand the keyboard to (the game window's stand-in).
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    const Window other = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 100, 100, 0, 0, 0);
    XStoreName(display, other, "game stand-in");
    XMapWindow(display, other);
    XSync(display, False);
    const std::string other_id = std::to_string(other);

    // The round start turns the game's input off as the editors open; while
    // the keyboard is elsewhere the game gets it back at once.
    run("xdotool windowfocus --sync " + other_id);
    blix::Show_Editor_Windows();
    blix::Game_Input_Enabled = blix::kFalse;
    EXPECT_TRUE(pump_until([] { return blix::Game_Input_Enabled == blix::kTrue; }));
    for (const std::string& editor : {lights, objects}) {
        run("xdotool windowfocus --sync " + editor);
        EXPECT_TRUE(pump_until([] { return blix::Game_Input_Enabled == blix::kFalse; })) << editor;
        run("xdotool windowfocus --sync " + other_id);
        EXPECT_TRUE(pump_until([] { return blix::Game_Input_Enabled == blix::kTrue; })) << editor;
    }
    XDestroyWindow(display, other);
    XCloseDisplay(display);
}

TEST_F(EditorWindows, ObjectEditorHasNoCloseBoxAndIgnoresCloseRequests)
{
    // The window manager is asked for no close function (bit 32 of the Motif hints).
    const std::string hints = run("xprop -id " + objects + " _MOTIF_WM_HINTS");
    EXPECT_NE(hints.find("= 0x1, 0xc, 0x0"), std::string::npos) << hints;
    request_close(objects);
    request_close(lights);
    EXPECT_TRUE(pump_until([] { return visible_window("Svetla").empty(); }));
    EXPECT_EQ(visible_window("Objekty"), objects);
    // A new round shows the light editor again.
    blix::Show_Editor_Windows();
    EXPECT_TRUE(pump_until([] { return !visible_window("Svetla").empty(); }));
}

TEST_F(EditorWindows, HiddenForTheEndPicturesAndBackAtTheNextRound)
{
    blix::Hide_Editor_Windows();
    EXPECT_TRUE(pump_until([] { return visible_window("Svetla").empty() && visible_window("Objekty").empty(); }));
    EXPECT_EQ(blix::Game_Input_Enabled, blix::kTrue) << "the end pictures' keys reach the game";
    blix::Show_Editor_Windows();
    EXPECT_TRUE(pump_until([] { return !visible_window("Svetla").empty() && !visible_window("Objekty").empty(); }));
}

TEST_F(EditorWindows, EscapeHeldInAnEditorReachesTheGameAndNothingElseDoes)
{
    blix::ScriptedKeyboard game_keys;
    blix::The_Keyboard = &game_keys;
    for (const std::string& editor : {lights, objects}) {
        SCOPED_TRACE(editor);
        run("xdotool windowfocus --sync " + editor);
        ASSERT_TRUE(pump_until([] { return blix::Game_Input_Enabled == blix::kFalse; }));
        while_pumping([&] { run("xdotool keydown a"); });
        EXPECT_FALSE(pump_until([] { return blix::Key_Down("Quarvik_A"); }));
        while_pumping([&] { run("xdotool keyup a keydown Escape"); });
        EXPECT_TRUE(pump_until([] { return blix::Key_Down("Quarvik_ESCAPE"); }));
        while_pumping([&] { run("xdotool keyup Escape"); });
        EXPECT_TRUE(pump_until([] { return !blix::Key_Down("Quarvik_ESCAPE"); }));
        EXPECT_EQ(visible_window("Svetla"), lights) << "Escape does not close the editor";
        EXPECT_EQ(visible_window("Objekty"), objects);
    }
    blix::The_Keyboard = nullptr;
}

TEST_F(EditorWindows, ColourBoxOpensThePaletteAndTheClickedColourPaintsTheLight)
{
    // A palette picture: left half red, right half blue.
    write_bytes(folder / "media/Maps/plocha/Paleta.bmp",
                bmp(64, 32, [](int x, int) { return x < 32 ? 0xFF0000u : 0x0000FFu; }));
    blix::Light_Editor().reset_lights();
    blix::Light_Editor().add_light();
    blix::Selected_Light = 3;
    blix::Light_Editor().Me_Refresh_Nastavenia();
    blix::Pump_Editor_Windows();

    // The colour boxes sit at (125..175, 200..224) and below, 30 pixels apart.
    const auto pick = [&](const std::function<void(const std::string& palette)>& in_palette) {
        // The palette's modal loop runs inside the pump until it closes.
        while_pumping([&] {
            run("xdotool mousemove --sync --window " + lights + " 150 242 click 1");
            std::string palette;
            for (int i = 0; i < 100 && palette.empty(); ++i) {
                std::this_thread::sleep_for(30ms);
                palette = visible_window("Paleta");
            }
            if (!palette.empty())
                in_palette(palette);
        });
    };

    // The picture starts at (8, 8) inside its frame: (30, 20) is red.
    blix::palette_colour = 12345;
    pick([](const std::string& palette) { run("xdotool mousemove --sync --window " + palette + " 30 20 click 1"); });
    EXPECT_EQ(blix::palette_colour, 255);
    const blix::Light_Record& light = blix::Light_Table().at(3);
    EXPECT_FLOAT_EQ(light.diffuse.r, 0.025f);
    EXPECT_EQ(light.diffuse.b, 0.0f);
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(pixel(lights, 150, 212 + 30 * row), 0xFF0000u) << row;

    // "Cancel" (bottom right of the palette) changes nothing.
    pick([](const std::string& palette) {
        std::istringstream shell(run("xdotool getwindowgeometry --shell " + palette));
        int width = 0, height = 0;
        for (std::string line; std::getline(shell, line);) {
            if (line.rfind("WIDTH=", 0) == 0)
                width = std::stoi(line.substr(6));
            if (line.rfind("HEIGHT=", 0) == 0)
                height = std::stoi(line.substr(7));
        }
        run("xdotool mousemove --sync --window " + palette + " " + std::to_string(width - 50) + " " +
            std::to_string(height - 20) + " click 1");
    });
    EXPECT_EQ(blix::palette_colour, -1);
    EXPECT_FLOAT_EQ(blix::Light_Table().at(3).diffuse.r, 0.025f);
    EXPECT_EQ(pixel(lights, 150, 242), 0xFF0000u);
}

TEST_F(EditorWindows, TypedStepsAndRangeReachTheLight)
{
    blix::Light_Editor().reset_lights();
    blix::Light_Editor().add_light();
    blix::Selected_Light = 3;
    blix::Light_Editor().Me_Refresh_Nastavenia();
    const float x = blix::Light_Table().at(3).position.x;
    const auto type_into = [&](int box_x, int box_y, const std::string& text) {
        while_pumping([&] {
            run("xdotool windowfocus --sync " + lights + " mousemove --sync --window " + lights + " " +
                std::to_string(box_x) + " " + std::to_string(box_y) + " click 1 key ctrl+a type '" + text + "'");
        });
    };
    // Range (75..155, 165..189): "2,5" with the home locale's comma.
    type_into(110, 177, "2,5");
    EXPECT_EQ(blix::Light_Table().at(3).range, 2.5f);
    // Move (75..155, 135..159): not a number, then "+ >" in the X: row.
    type_into(110, 147, "abc");
    run("xdotool mousemove --sync --window " + lights + " 230 52 click 1");
    EXPECT_TRUE(pump_until([] { return blix::Light_Editor().fields().move_step == "1"; }));
    EXPECT_EQ(blix::Light_Table().at(3).position.x, x);
    type_into(110, 147, "0.5");
    run("xdotool mousemove --sync --window " + lights + " 230 52 click 1");
    EXPECT_TRUE(pump_until([&] { return blix::Light_Table().at(3).position.x == x + 0.5f; }));
}

} // namespace
