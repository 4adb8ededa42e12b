// The real blix program with "/E" under the test run's X server: the editor
// windows open beside the game window with their captions, and clicks on
// their buttons (xdotool) save the level's light and scene files.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <thread>

// After gtest: Xlib defines macros (None, Bool) that clash with it.
#include "ProgramTest.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using testsupport::run;

struct Frame {
    int x = 0, y = 0, w = 0, h = 0;
};

bool overlap(const Frame& a, const Frame& b)
{
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Waits until `path` holds `size` bytes (or the time is up); its size then.
std::uintmax_t wait_for_size(const fs::path& path, std::uintmax_t size)
{
    std::error_code error;
    for (int i = 0; i < 100; ++i) {
        if (fs::file_size(path, error) == size && !error)
            return size;
        std::this_thread::sleep_for(50ms);
    }
    const std::uintmax_t now = fs::file_size(path, error);
    return error ? 0 : now;
}

class EditorProgram : public testsupport::ProgramTest {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no display";
        folder = testsupport::fresh_folder("blix-editor-program-");
        // The program with its own copy of the media: the editors write into it.
        const fs::path build = BLIX_PROGRAM_FOLDER;
        fs::create_directories(folder / "game");
        fs::copy(build / "blix", folder / "game" / "blix");
        fs::copy(build / "dll", folder / "game" / "dll", fs::copy_options::recursive);
        fs::copy(build / "media", folder / "game" / "media", fs::copy_options::recursive);
    }

    void start() { ProgramTest::start((folder / "game" / "blix").string(), {"/E"}, {"BLIX_MESSAGE_BOX=stderr"}); }

    // The first window whose whole caption is `caption`; empty when none comes.
    static std::string window(const std::string& caption) { return find_window("--name '^" + caption + "$'", 200); }

    Frame frame(const std::string& id)
    {
        std::istringstream shell(run("xdotool getwindowgeometry --shell " + id));
        std::map<std::string, int> values;
        std::string line;
        while (std::getline(shell, line))
            if (const std::size_t eq = line.find('='); eq != std::string::npos)
                values[line.substr(0, eq)] = std::atoi(line.c_str() + eq + 1);
        return {values["X"], values["Y"], values["WIDTH"], values["HEIGHT"]};
    }

    void click(const std::string& id, int x, int y)
    {
        run("xdotool mousemove --sync --window " + id + " " + std::to_string(x) + " " + std::to_string(y) +
            " click 1");
        std::this_thread::sleep_for(300ms);
    }
};

TEST_F(EditorProgram, WindowsBesideTheGameSaveAnAddedLightAndObject)
{
    const fs::path light_file = folder / "game/media/Light/level01.light";
    const fs::path scene_file = folder / "game/media/Scena/level01.scena";
    ASSERT_TRUE(fs::exists(scene_file));
    const std::uintmax_t scene_before = fs::file_size(scene_file);

    start();
    const std::string game = window("ZERADED");
    ASSERT_FALSE(game.empty()) << errors();
    std::this_thread::sleep_for(500ms);
    // Level 1 from the menu: the editors open at the round start.
    run("xdotool windowfocus --sync " + game + " keydown 1 sleep 1 keyup 1");
    const std::string lights = window("Svetla");
    const std::string objects = window("Objekty");
    ASSERT_FALSE(lights.empty()) << errors();
    ASSERT_FALSE(objects.empty()) << errors();
    std::this_thread::sleep_for(500ms);

    const Frame game_frame = frame(game), lights_frame = frame(lights), objects_frame = frame(objects);
    EXPECT_EQ(game_frame.w, 640);
    EXPECT_GT(lights_frame.w, 0);
    EXPECT_FALSE(overlap(lights_frame, game_frame));
    EXPECT_FALSE(overlap(objects_frame, game_frame));
    EXPECT_FALSE(overlap(lights_frame, objects_frame));

    // "Pridaj svetlo", then "Ulož": the three lights of the level and the new one.
    click(lights, 70, 312);
    click(lights, 70, 376);
    EXPECT_EQ(wait_for_size(light_file, 4 + 118 * 4), 4u + 118u * 4u) << errors();
    const std::string listed = run(std::string(BLIX_XINFO) + " '" + light_file.string() + "'");
    EXPECT_NE(listed.find("lights 4"), std::string::npos) << listed;
    EXPECT_NE(listed.find("light 3 name \"Osvetlenie\" type point on"), std::string::npos) << listed;

    // The first model of the list, "Pridaj na scénu", "Ulož": one record more.
    click(objects, 60, 18);
    click(objects, 150, 138);
    click(objects, 70, 590);
    EXPECT_EQ(wait_for_size(scene_file, scene_before + 125), scene_before + 125) << errors();
    const std::string scene = run(std::string(BLIX_XINFO) + " '" + scene_file.string() + "'");
    EXPECT_NE(scene.find("name \"Predmet\" model \"bedna\""), std::string::npos) << scene;
}

} // namespace
