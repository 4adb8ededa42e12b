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
#include "HeadlessGame.h"
#include "Help.h"
#include "Inicializacia.h"
#include "Level.h"
#include "Manazer_Objektov_3D.h"
#include "PlayerControls.h"
#include "QuarvikLibrary.h"
#include "Scena_3D.h"
#include "SubMain.h"
#include "TestFiles.h"

namespace players_tests {

class Arena : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testsupport::bind_quarvik(BLIX_QUARVIK_LIBRARY); }

    void SetUp() override
    {
        using namespace blix;
        game_hooks() = GameHooks{};
        // The collision library writes its log.txt into the working folder.
        folder = testsupport::test_folder("blix-players-");
        std::filesystem::create_directories(folder);
        previous_folder = std::filesystem::current_path();
        std::filesystem::current_path(folder);
        Set_Global_Defaults();
        Main_Window = &window;
        window.set_tick_step(20);
        Build_Media_Paths(BLIX_PROGRAM_FOLDER);
        ASSERT_NO_FATAL_FAILURE(testsupport::open_game_shell(window));
        Frame_Factor = 1;
        testsupport::clear_match();
    }

    void TearDown() override
    {
        using namespace blix;
        Player_Controls() = nullptr;
        testsupport::close_game_shell();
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
        testsupport::new_round(mode);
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
        testsupport::play_pass();
        Particles().UpdateParticle();
        // The headless device keeps every draw: only the last pass's are of use.
        if (window.device())
            window.device()->clear_records();
    }

    static int crates_left() { return testsupport::crates_left(); }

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
