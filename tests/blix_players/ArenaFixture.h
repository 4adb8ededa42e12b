// The game on the headless window with the build's own media: the three real
// arenas, both characters, the crate, bomb and bonus models. A fake clock (a
// frame factor of 1 per pass) and seeded random sources make every match
// replay exactly. Nothing is written: the media are only read.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <unistd.h>
#include <string>

#include "ComputerPlayer.h"
#include "FrontEndScreens.h"
#include "GameHookTable.h"
#include "GameHooks.h"
#include "GameRules.h"
#include "GameWorld.h"
#include "Help.h"
#include "Inicializacia.h"
#include "Level.h"
#include "Manazer_Objektov_3D.h"
#include "PlayerControls.h"
#include "QuarvikLibrary.h"
#include "Scena_3D.h"
#include "SubMain.h"

namespace players_tests {

class Arena : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!blix::quarvik().handle) {
            std::string error;
            ASSERT_TRUE(blix::load_quarvik(BLIX_QUARVIK_LIBRARY, blix::quarvik(), error)) << error;
        }
    }

    void SetUp() override
    {
        using namespace blix;
        game_hooks() = GameHooks{};
        // The collision library writes its log.txt into the working folder.
        folder = std::filesystem::temp_directory_path() /
                 ("blix-players-" + std::to_string(getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
        previous_folder = std::filesystem::current_path();
        std::filesystem::current_path(folder);
        Set_Global_Defaults();
        Main_Window = &window;
        window.set_tick_step(20);
        Build_Media_Paths(BLIX_PROGRAM_FOLDER);
        ASSERT_TRUE(Init_Direct3D(window, 640, 480, kFalse, 23, 80, 32));
        Running = kTrue;
        Init_Keyboard(window);
        Create_Font("Curier NEW", Font_Size);
        Set_Point_Sprites();
        Set_Projection(0.1f, 100.0f);
        Install_Overlay_Hooks();
        Install_Game_Hooks();
        Frame_Factor = 1;
        Bombs = {};
        Bomb_Cooldown = 0;
        Reset_Losses();
        Reset_Statistics();
    }

    void TearDown() override
    {
        using namespace blix;
        Player_Controls() = nullptr;
        Running = kFalse;
        Release_All();
        game_hooks() = GameHooks{};
        Main_Window = nullptr;
        Game_Random = [] { return Rnd(); };
        if (!previous_folder.empty())
            std::filesystem::current_path(previous_folder);
        std::filesystem::remove_all(folder);
    }

    // Both players played by the computer, the rules' draws from `seed`.
    void computers(std::uint32_t seed)
    {
        using namespace blix;
        random.seed(seed);
        Game_Random = [this] { return std::uniform_real_distribution<float>(0.0f, 1.0f)(random); };
        players[0].reset(seed * 2 + 1);
        players[1].reset(seed * 2 + 2);
        Player_Controls() = [this](int q, const PlayerControls&) { return players[q].decide(); };
    }

    // Level n set up as the game does before a round.
    void start_round(int level, std::int32_t mode)
    {
        using namespace blix;
        Game_Mode = mode;
        Round_Over = Hit_Registered = Match_Aborted = kFalse;
        Round_End_Timer = 0;
        if (!assets_loaded) {
            Load_Game_Assets();
            assets_loaded = true;
        }
        Selected_Level = static_cast<std::uint8_t>(level);
        Setup_Level(level);
        Bombs = {};
        Reset_Statistics();
        Game_Input_Enabled = kTrue;
        players[0].forget_plan();
        players[1].forget_plan();
        Main_Scene().render(fill_mode::kSolid, true, false);
    }

    // One game pass as the loop runs it.
    void frame()
    {
        using namespace blix;
        Update_Player(0);
        Update_Player(1);
        Update_Round();
        Main_Scene().render(fill_mode::kSolid, true, false);
        Particles().UpdateParticle();
        // The headless device keeps every draw: only the last pass's are of use.
        if (window.device())
            window.device()->clear_records();
    }

    static int crates_left()
    {
        int n = 0;
        for (const blix::Scene_Instance& o : blix::Main_Scene().objects())
            n += o.exists != blix::kFalse && o.event == blix::Fit_Name("None");
        return n;
    }

    static int objects_left()
    {
        int n = 0;
        for (const blix::Scene_Instance& o : blix::Main_Scene().objects())
            n += o.exists != blix::kFalse;
        return n;
    }

    blix::HeadlessWindow window;
    std::filesystem::path folder, previous_folder;
    std::mt19937 random;
    blix::ComputerPlayer players[2] = {blix::ComputerPlayer(0), blix::ComputerPlayer(1)};
    bool assets_loaded = false;
};

} // namespace players_tests
