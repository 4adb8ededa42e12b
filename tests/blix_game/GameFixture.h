// The game on the headless window: the shell started on a HeadlessDevice with
// a scripted keyboard and a clock that moves 20 ms per reading (a frame
// factor of 1), the collision library bound from the build, and a small media
// tree written per test: 1 x 1 wall blocks and crates placed from a text grid
// like the arenas' (rows z = 5 down to -5, columns x = -7 to 7), the game's
// models as plain boxes, and one-colour pictures. The characters come from
// the build's media tree, copied in.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "EngineAssets.h"
#include "HeadlessGame.h"
#include "TestFiles.h"
#include "FrontEndScreens.h"
#include "GameHookTable.h"
#include "GameHooks.h"
#include "GameRules.h"
#include "GameWorld.h"
#include "Help.h"
#include "Inicializacia.h"
#include "KeyNames.h"
#include "Level.h"
#include "QuarvikLibrary.h"
#include "Scena_3D.h"
#include "SubMain.h"

namespace game_tests {

namespace fs = std::filesystem;

inline void write_file(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// A w x h 24-bit BMP of one colour (0xRRGGBB).
inline std::string bmp(int w, int h, std::uint32_t rgb)
{
    const std::vector<std::uint8_t> b = testsupport::bmp(w, h, rgb);
    return {b.begin(), b.end()};
}

// An X mesh of two triangles whose corners span the box (lo, hi).
inline std::string x_box(const std::string& name, blix::Vector3 lo, blix::Vector3 hi)
{
    std::ostringstream s;
    s << "Mesh " << name << " {\n4;\n" << lo.x << ";" << lo.y << ";" << lo.z << ";,\n" << hi.x << ";" << lo.y << ";"
      << lo.z << ";,\n" << hi.x << ";" << hi.y << ";" << hi.z << ";,\n" << lo.x << ";" << hi.y << ";" << hi.z
      << ";;\n2;\n3;0,1,2;,\n3;0,2,3;;\n}\n";
    return s.str();
}

inline std::string x_file(const std::string& meshes) { return "xof 0303txt 0032\n" + meshes; }

constexpr std::uint8_t kEscape = 0x01, kKey1 = 0x02, kKey4 = 0x05, kSpace = 0x39, kRightShift = 0x36, kW = 0x11,
                       kA = 0x1E, kS = 0x1F, kD = 0x20, kUp = 0xC8, kDown = 0xD0, kLeft = 0xCB, kRight = 0xCD;

// Keys of each player: bomb, up, down, left, right.
struct Keys {
    std::uint8_t bomb, up, down, left, right;
};
constexpr Keys kPlayerKeys[2] = {{kRightShift, kUp, kDown, kLeft, kRight}, {kSpace, kW, kS, kA, kD}};

class Game : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testsupport::bind_quarvik(BLIX_QUARVIK_LIBRARY); }

    void SetUp() override
    {
        using namespace blix;
        game_hooks() = GameHooks{};
        Set_Global_Defaults();
        Main_Window = &window;
        window.set_tick_step(20);
        window.set_on_pump([this] {
            if (each_pump)
                each_pump();
        });
        folder = testsupport::test_folder("blix-game-");
        fs::remove_all(folder);
        write_media();
        // The collision library writes its log.txt into the working folder.
        previous_folder = fs::current_path();
        fs::current_path(folder);
        Build_Media_Paths(folder.string() + "/");
        ASSERT_NO_FATAL_FAILURE(testsupport::open_game_shell(window));
        device = window.device();
        // No bonus drops unless a test asks for them.
        randoms.clear();
        Game_Random = [this] {
            if (randoms.empty())
                return 0.0f;
            const float r = randoms.front();
            randoms.erase(randoms.begin());
            return r;
        };
        // The particle pool lives for the run: let every emitter of an earlier test expire.
        Frame_Factor = 1.0e6f;
        Particles().UpdateParticle();
        Particles().UpdateParticle();
        Frame_Factor = 1;
        testsupport::clear_match();
    }

    void TearDown() override
    {
        testsupport::close_game_shell();
        if (!previous_folder.empty())
            fs::current_path(previous_folder);
        fs::remove_all(folder);
    }

    void write_media()
    {
        write_file(folder / "media/Maps/nic.bmp", bmp(2, 2, 0x808080));
        fs::create_directories(folder / "media/Light");
        fs::create_directories(folder / "media/Sound");
        const char* pictures[] = {"Nahravam.bmp", "UVOD.bmp", "zmenanastavenia.BMP", "O autoroch.bmp",
                                  "koniec hry.bmp", "vyhralc.bmp", "vyhralm.bmp", "zasahc.bmp", "zasahm.bmp"};
        std::uint32_t colour = 0x102030;
        for (const char* p : pictures)
            write_file(folder / "media/Maps/plocha" / p, bmp(4, 4, colour += 0x101010));
        for (const char* t : {"bonusA.bmp", "bonusB.bmp", "bonusC.bmp", "bonusD.bmp", "bonusE.bmp", "blixM.bmp",
                              "blix\xC4\x8C.bmp", "zorvan.bmp", "zorvan4.bmp"})
            write_file(folder / "media/Maps" / t, bmp(2, 2, 0xC04020));
        write_file(folder / "media/models/00krabica.X", x_file(x_box("krabica", {-0.45f, 0, -0.45f}, {0.45f, 0.9f, 0.45f})));
        write_file(folder / "media/models/00bomba.X", x_file(x_box("bomba", {-0.34f, 0, -0.34f}, {0.34f, 0.8f, 0.34f})));
        for (char letter : std::string("ABCDE"))
            write_file(folder / (std::string("media/models/00bonus") + letter + ".X"),
                       x_file(x_box(std::string("bonus") + letter, {-0.38f, 0, -0.38f}, {0.38f, 0.2f, 0.38f})));
        write_file(folder / "media/FileX/Plane.x", x_file(x_box("podlaha", {-8.5f, 0, -6.5f}, {8.5f, 0, 6.5f})));
        fs::create_directories(folder / "media/MD2");
        fs::copy_file(fs::path(BLIX_MEDIA_DIR) / "MD2/Bomber01.md2", folder / "media/MD2/Bomber01.md2");
        // One crate in a corner, so that a score match goes on.
        arena({"c"});
    }

    // The level file and scene file of level 1 from a grid: '#' a wall block,
    // 'c' a crate, 'A' to 'D' a bonus lying there, anything else free. Rows
    // that are missing are free.
    void arena(const std::vector<std::string>& rows)
    {
        std::string walls;
        std::vector<std::pair<blix::Vector3, std::string>> objects;
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (std::size_t c = 0; c < rows[r].size(); ++c) {
                const float x = float(c) - 7, z = 5 - float(r);
                const char ch = rows[r][c];
                if (ch == '#')
                    walls += x_box("wall" + std::to_string(r) + "_" + std::to_string(c), {x - 0.5f, 0, z - 0.5f},
                                   {x + 0.5f, 1, z + 0.5f});
                else if (ch == 'c')
                    objects.push_back({{x, 0, z}, "None"});
                else if (ch >= 'A' && ch <= 'D')
                    objects.push_back({{x, 0, z}, std::string("Bonus") + ch});
            }
        write_file(folder / "media/FileX/level01.x", x_file(walls));
        write_file(folder / "media/Scena/level01.scena", scene_file(objects));
    }

    // The scene file bytes: a float header (records - 1) and 125-byte records.
    static std::string scene_file(const std::vector<std::pair<blix::Vector3, std::string>>& objects)
    {
        std::string out;
        auto put_float = [&](float v) { out.append(reinterpret_cast<const char*>(&v), 4); };
        auto put_text = [&](const std::string& t) { out += blix::Fit_Name(t); };
        auto put16 = [&](std::int16_t v) { out.append(reinterpret_cast<const char*>(&v), 2); };
        put_float(float(objects.size()) - 1);
        for (std::size_t i = 0; i < objects.size(); ++i) {
            const auto& [position, event] = objects[i];
            const bool crate = event == "None";
            put_text(crate ? "Krabica" : "Predmet ");
            put_text(crate ? "bedna" : event);
            put_float(0);
            put_float(float(i));
            put16(-1);
            put16(-1);
            put_float(position.x);
            put_float(position.y);
            put_float(position.z);
            put_float(0);
            put_float(0);
            put_float(0);
            put_float(1);
            put16(-1);
            put_text(event);
            put_float(0);
            put_float(0);
        }
        return out;
    }

    // Level 1 set up as the game does before a round, and the main scene drawn
    // once (its box queries answer only once it has been drawn).
    void start_round(std::int32_t mode = 1)
    {
        using namespace blix;
        testsupport::new_round(mode);
        Load_Game_Assets();
        Selected_Level = 1;
        Setup_Level(1);
        Reset_Statistics();
        Add_Bonus_Icons();
        Game_Input_Enabled = kTrue;
        Main_Scene().render(fill_mode::kSolid, true, false);
    }

    // One game frame as the loop runs it, keys already set.
    void frame() { testsupport::play_pass(); }

    // Lays a bomb for player q where it stands and lets it explode.
    void bomb_and_wait(int q)
    {
        using namespace blix;
        Bomb_Cooldown = 21;
        keys.press(kPlayerKeys[q].bomb);
        Update_Player(float(q));
        keys.release(kPlayerKeys[q].bomb);
        for (int i = 0; i < 60 && any_bomb(); ++i)
            frame();
    }

    static int emitters_at(float x, float z)
    {
        int n = 0;
        for (const blix::explozia::Emitter& e : blix::Particles().emitters())
            n += e.active && e.position.x == x && e.position.z == z;
        return n;
    }

    static bool any_bomb()
    {
        for (const blix::Bomb& b : blix::Bombs)
            if (b.active != blix::kFalse)
                return true;
        return false;
    }

    static int crates_left() { return testsupport::crates_left(); }

    static bool crate_at(float x, float z)
    {
        for (const blix::Scene_Instance& o : blix::Main_Scene().objects())
            if (o.exists != blix::kFalse && o.position.x == x && o.position.z == z)
                return true;
        return false;
    }

    // The file name of the picture a full-screen overlay shows, or "".
    static std::string full_screen_picture()
    {
        if (!blix::The_Device)
            return {};
        for (const auto& o : blix::Overlays().overlays()) {
            float low = o.vertices[0].x, high = low;
            for (const blix::ScreenVertex& v : o.vertices) {
                low = std::min(low, v.x);
                high = std::max(high, v.x);
            }
            if (high - low >= 600)
                return fs::path(blix::Textures().Cesta_textury(o.texture_id)).filename().string();
        }
        return {};
    }

    blix::HeadlessWindow window;
    blix::ScriptedKeyboard& keys = window.scripted_keyboard();
    blix::HeadlessDevice* device = nullptr;
    fs::path folder, previous_folder;
    std::vector<float> randoms;
    std::function<void()> each_pump;
};

} // namespace game_tests
