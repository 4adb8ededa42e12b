// The bomb rules on the headless device: blasts against walls, crates and
// players, laying bombs, the shared cooldown, walking, bonuses and the
// head-up display.
#include "GameFixture.h"
#include "BlastFlames.h"

#include <algorithm>
#include <map>

#include <cmath>

using namespace blix;
using namespace game_tests;

namespace {

// Row 5 of a grid is z = 0; column 7 is x = 0.
std::vector<std::string> middle_row(const std::string& row)
{
    // Eleven rows of fifteen open cells: row r lies at z = 5 - r and column c at x = c - 7, so
    // rows[0][13] is the cell (6, 5) beside player 0's start at (7, 5).
    std::vector<std::string> rows(11, std::string(15, '.'));
    rows[5] = row;
    return rows;
}

using Rules = Game;

// Each case puts one bomb at the origin on row 5 with the case's range and pierce, then checks
// which crates went, which cells caught fire and the score.
TEST_F(Rules, BlastsStopAtWallsAndAtCratesTheirPierceCannotPass)
{
    struct Case {
        const char* name;
        std::string row;         // z = 0, x = -7 .. 7 (column 7 is x = 0, where the bomb lies)
        float range, pierce;
        std::vector<float> gone; // x of the crates the blast destroys
        std::vector<float> kept; // x of the crates it leaves
        std::vector<float> fire; // x of the cells on the row that get particles (own cell: 4)
        float score;
    } cases[] = {
        {"open space", "...............", 1, 1, {}, {}, {-1, 0, 1}, 0},
        {"wall next to the bomb", "......#........", 2, 1, {}, {}, {0, 1, 2}, 0},
        {"crate behind a wall", ".....c#........", 2, 1, {}, {-2}, {0, 1, 2}, 0},
        {"pierce 1, two crates", "........cc.....", 2, 1, {1}, {2}, {-2, -1, 0, 1}, 10},
        {"pierce 2, two crates", "........cc.....", 2, 2, {1, 2}, {}, {-2, -1, 0, 1, 2}, 20},
        {"pierce 2 stops at distance 2", "........ccc....", 3, 2, {1, 2}, {3}, {-3, -2, -1, 0, 1, 2}, 20},
        {"crate on the bomb's own cell", ".......cc......", 1, 1, {0, 1}, {}, {-1, 0, 1}, 20},
        {"bonus lying in the way", "......A.c......", 2, 1, {1}, {}, {-2, -1, 0, 1}, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.row.size(), 15u);
        // The arena and the round are built again for each case, so crates, score and statistics
        // do not carry over from the case before.
        arena(middle_row(c.row));
        start_round();
        // One huge frame ages every emitter left from the previous case past its lifetime and the
        // second update frees them, so the emitter counts below start from zero.
        Frame_Factor = 1.0e6f;
        Particles().UpdateParticle();
        Particles().UpdateParticle();
        // Back to a factor of 1, so the fuse runs at its normal two units a pass.
        Frame_Factor = 1;
        Blast_Range[0] = c.range;
        Pierce[0] = c.pierce;
        // The bomb goes on the origin, then player 0 returns to its start corner, out of the
        // blast's reach, so no hit interferes.
        Players[0].position = {0, 0, 0};
        ASSERT_TRUE(Place_Bomb(Players[0].position, 0));
        Players[0].position = {7, 0, 5};
        // A fuse of 100 units at two a pass needs about 50 passes; 60 bounds the loop should the
        // bomb never blast.
        for (int i = 0; i < 60 && any_bomb(); ++i)
            frame();
        ASSERT_FALSE(any_bomb());
        for (float x : c.gone)
            EXPECT_FALSE(crate_at(x, 0)) << "crate at x = " << x;
        for (float x : c.kept)
            EXPECT_TRUE(crate_at(x, 0)) << "crate at x = " << x;
        for (float x = -7; x <= 7; ++x) {
            const bool burning = std::find(c.fire.begin(), c.fire.end(), x) != c.fire.end();
            // The bomb's own cell holds four emitters and each other burning cell one, e.g. open
            // space at range 1 gives 0 at x = -2, 1 at x = -1, 4 at x = 0.
            EXPECT_EQ(emitters_at(x, 0), !burning ? 0 : x == 0 ? 4 : 1) << "x = " << x;
        }
        // Ten points per crate destroyed: two crates give 20.
        EXPECT_EQ(Score[0], c.score);
        EXPECT_EQ(Score[1], 0);
    }
}

TEST_F(Rules, ARangeOneBombInOpenSpaceLightsEightEmittersAndSoundsOnce)
{
    start_round();
    Players[1].position = {0, 0, 0};
    bomb_and_wait(1);
    int total = 0;
    for (const explozia::Emitter& e : Particles().emitters())
        total += e.active;
    // Range 1 with nothing in the way: four emitters on the bomb's cell plus one on each of the
    // four neighbours makes eight.
    EXPECT_EQ(total, 8);
    EXPECT_EQ(emitters_at(0, 1) + emitters_at(0, -1) + emitters_at(-1, 0) + emitters_at(1, 0), 4);
    // The blast plays one explode sound, not one per burning cell.
    ASSERT_EQ(window.sounds().size(), 1u);
    EXPECT_EQ(window.sounds()[0], Media_Paths.Sound + "explode.wav");
    // Player 1's fire is drawn with its own texture.
    for (const explozia::Emitter& e : Particles().emitters()) {
        if (e.active) {
            EXPECT_EQ(e.texture_id, Textures().Hladaj_texturu("hrac2"));
        }
    }
}

TEST_F(Rules, InADuelOnlyTheFirstPlayerTheBlastReachesLoses)
{
    struct Case {
        const char* name;
        std::int32_t mode;
        Vector3 p0, p1;
        float losses0, losses1;
        Truth hit;
    } cases[] = {
        // Directions run -x, +x, +z, -z; within one, outward; player 0 before player 1.
        {"both on the bomb's cell", 2, {0, 0, 0}, {0.1f, 0, -0.1f}, 1, 0, kTrue},
        {"-x before +z", 2, {0, 0, 1}, {-1, 0, 0}, 0, 1, kTrue},
        {"+x before -z", 2, {0, 0, -1}, {1, 0, 0}, 0, 1, kTrue},
        {"a quarter cell off is missed", 2, {0.25f, 0, 0}, {0, 0, -1.25f}, 0, 0, kFalse},
        {"score match counts no loss", 1, {0, 0, 0}, {1, 0, 0}, 0, 0, kTrue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Mode 2 is the duel, mode 1 the score match, as the last case shows.
        start_round(c.mode);
        // Both are cleared each case so a hit from the previous case is not counted again.
        Hit_Registered = kFalse;
        Reset_Losses();
        ASSERT_TRUE(Place_Bomb({0, 0, 0}, 0));
        Players[0].position = c.p0;
        Players[1].position = c.p1;
        for (int i = 0; i < 60 && any_bomb(); ++i) {
            Update_Bombs(0);
            Update_Bombs(1);
        }
        EXPECT_EQ(Losses[0], c.losses0);
        EXPECT_EQ(Losses[1], c.losses1);
        EXPECT_EQ(Hit_Registered, c.hit);
        // Round_Over is cleared so that only this case's hit can end the round in Update_Round.
        Round_Over = kFalse;
        Update_Round();
        EXPECT_EQ(Round_Over, to_truth(c.mode == 2 && c.hit == kTrue));
    }
}

TEST_F(Rules, BombsNeedAFreeCellAFreeSlotAndRoomUnderTheLimit)
{
    start_round();
    Bomb_Limit[0] = 2;
    // (0.2, 0.4) rounds to the cell (0, 0).
    EXPECT_TRUE(Place_Bomb({0.2f, 0, 0.4f}, 0));
    // (-0.3, 0.1) also rounds to (0, 0), which is taken.
    EXPECT_FALSE(Place_Bomb({-0.3f, 0, 0.1f}, 0)) << "the cell already holds a bomb";
    EXPECT_FALSE(Place_Bomb({0, 0, 0}, 1)) << "whoever asks";
    EXPECT_TRUE(Place_Bomb({0.5f, 0, -0.5f}, 0)) << "halves round away from zero";
    EXPECT_EQ(Bombs[1].cell.x, 1);
    EXPECT_EQ(Bombs[1].cell.z, -1);
    EXPECT_FALSE(Place_Bomb({3, 0, 3}, 0)) << "player 0's limit of 2 is reached";
    EXPECT_TRUE(Place_Bomb({3, 0, 3}, 1)) << "player 1 has its own limit";
    // Three bombs were accepted, each an object in the bomb scene.
    EXPECT_EQ(Bomb_Scene().Pocet_objektov(), 3);
    EXPECT_EQ(Bomb_Scene().info_meno_objektu(0), Fit_Name("bomba"));
    // Slots 3 onward are marked active by hand and the limit raised, so only the lack of a free
    // slot can refuse the next bomb.
    for (int i = 3; i < kBombSlots; ++i)
        Bombs[std::size_t(i)].active = kTrue;
    Bomb_Limit[1] = 100;
    EXPECT_FALSE(Place_Bomb({-5, 0, -5}, 1)) << "all 50 slots are taken";
}

TEST_F(Rules, ABombSwellsAndShrinksInTheLastThirdOfItsFuseAndItsBlastBurnsOnTheFloor)
{
    arena(middle_row("......#........"));
    start_round();
    ASSERT_TRUE(Place_Bomb({0, 0, 0}, 0));
    Frame_Factor = 1;
    float early = 0, late = 0;
    // The fuse counts up; a fuse at or below 66 is its first two thirds, where the scale must stay
    // 1.
    while (Bombs[0].active != kFalse) {
        Update_Bombs(0);
        // Once the bomb has blasted its object is not read any more.
        if (Bombs[0].active == kFalse)
            break;
        const float scale = Bomb_Scene().objects().at(0).scale;
        (Bombs[0].fuse <= 66 ? early : late) = std::max(Bombs[0].fuse <= 66 ? early : late, scale);
    }
    EXPECT_EQ(early, 1.0f);
    EXPECT_GT(late, 1.15f);
    // Range 1 beside the wall at (-1, 0): the bomb's cell and three neighbours
    // burn in red, each once; then they burn out.
    std::vector<std::pair<float, float>> cells;
    for (const BlastFlame& f : Blast_Flames()) {
        EXPECT_EQ(f.owner, 0);
        cells.emplace_back(f.cell.x, f.cell.z);
    }
    std::sort(cells.begin(), cells.end());
    // The wall at (-1, 0) keeps the flame out of that cell, leaving the bomb's cell and the three
    // other neighbours.
    EXPECT_EQ(cells, (std::vector<std::pair<float, float>>{{0, -1}, {0, 0}, {0, 1}, {1, 0}}));
    // Thirty passes are enough for every flame to burn out.
    for (int pass = 0; pass < 30; ++pass)
        Update_Blast_Flames();
    EXPECT_TRUE(Blast_Flames().empty());
}

TEST_F(Rules, TheBombCooldownIsSharedAndHoldingTheKeyLaysOneBombPerCooldown)
{
    start_round();
    Bomb_Limit = {5, 5};
    // The cooldown starts at 21 so the first request is granted at once.
    Bomb_Cooldown = 21;
    // Right Shift is player 0's bomb key and Space player 1's; both are held in the same frame.
    keys.press(kRightShift);
    keys.press(kSpace);
    frame();
    EXPECT_TRUE(Bombs[0].active != kFalse && Bombs[0].owner == 0) << "player 0 is asked first";
    EXPECT_FALSE(Bombs[1].active != kFalse) << "player 1 is refused in the same frame";
    int frames = 1;
    while (Bombs[1].active == kFalse && frames < 20) {
        // Walking moves player 0 off its bomb's cell, so only the cooldown can keep it from laying
        // again.
        keys.press(kLeft);  // player 0 walks on, still holding its key
        frame();
        ++frames;
    }
    // Two calls a frame, each adding twice the frame factor: past 20 after five more frames.
    EXPECT_EQ(frames, 6);
    EXPECT_EQ(Bombs[1].owner, 1) << "player 0's call only brought the cooldown to 20";
}

TEST_F(Rules, PlayersWalkUntilAWallOrACrateAndEvenALongPauseCannotCarryThemThrough)
{
    std::vector<std::string> rows(11, std::string(15, '.'));
    rows[0] = "........#......";  // a wall at x = 1 on player 0's row
    rows[10] = "..c............"; // a crate at x = -5 on player 1's row
    arena(rows);
    start_round();
    // Player 0 walks -x from (7, 5), player 1 +x from (-7, -5).
    keys.press(kLeft);
    keys.press(kD);
    for (int i = 0; i < 200; ++i)
        frame();
    // The player's cube (half edge 0.25) stops short of the block's face.
    EXPECT_GE(Players[0].position.x, 1.5f + 0.25f);
    // A step at factor 1 is 0.05, so the player stops less than one step short of the face.
    EXPECT_LT(Players[0].position.x, 1.5f + 0.25f + 0.051f);
    // The crate's face is at -5.45, nearer its centre than the wall's face at 1.5 is to x = 1.
    EXPECT_LE(Players[1].position.x, -5.45f - 0.25f);
    EXPECT_GT(Players[1].position.x, -5.45f - 0.25f - 0.051f);
    EXPECT_FLOAT_EQ(Players[0].position.z, 5);
    EXPECT_EQ(Players[0].heading, 225);
    EXPECT_EQ(Players[1].heading, 45);

    // One huge frame (a level load, a window dragged): the step is capped.
    start_round();
    keys.release_all();
    keys.press(kLeft);
    Frame_Factor = 5000;
    Update_Player(0);
    // A factor of 5000 moves the player as far as kMaxMoveFactor frames would, no further.
    EXPECT_FLOAT_EQ(Players[0].position.x, 7 - 0.05f * kMaxMoveFactor);
    Frame_Factor = 1;
}

// In editor mode the red player is the editors' cursor: one cell per press,
// however long the key is held, and never into a wall.
TEST_F(Rules, InEditorModeAPlayerMovesOneCellPerPressAndStopsAtWalls)
{
    std::vector<std::string> rows(11, std::string(15, '.'));
    rows[0] = "..........#....";  // a wall at x = 3 on red's row
    rows[10] = "c..............";
    arena(rows);
    // Editor mode is set before the round starts so the players move cell by cell from the first
    // pass.
    Editor_Mode = kTrue;
    start_round();
    // Holds the key for the given passes, then releases it for one pass, so the next call is a
    // fresh press.
    const auto press = [&](std::uint8_t key, int passes) {
        keys.press(key);
        for (int i = 0; i < passes; ++i)
            frame();
        keys.release_all();
        frame();
    };
    press(kLeft, 30);
    EXPECT_EQ(Players[0].position, (Vector3{6, 0, 5})) << "held for 30 passes: one cell";
    // Two presses move 6 to 5 to 4; the third would enter the wall at x = 3 and is refused.
    press(kLeft, 1);
    press(kLeft, 1);
    press(kLeft, 1);
    EXPECT_EQ(Players[0].position, (Vector3{4, 0, 5})) << "the wall at x = 3 stops it";
    press(kUp, 5);
    press(kDown, 5);
    press(kDown, 5);
    EXPECT_EQ(Players[0].position, (Vector3{4, 0, 4}));
    Editor_Mode = kFalse;
}

TEST_F(Rules, MovingPlaysTheRunFramesAndStandingTheIdleOnes)
{
    start_round();
    // Before any pass the model keeps the prefix it was loaded with.
    EXPECT_EQ(Players[0].main_model->FramePrefix, "run") << "until the first pass decides";
    keys.press(kUp);
    frame();
    EXPECT_EQ(Anim_Prefix[0], "run");
    EXPECT_EQ(Players[0].main_model->FramePrefix, "run");
    EXPECT_EQ(Anim_Prefix[1], "stand");
    EXPECT_EQ(Players[1].main_model->FramePrefix, "stand");
    // Up turns player 0 to a heading of -45.
    EXPECT_EQ(Players[0].heading, -45);
    EXPECT_GT(Players[0].position.z, 5) << "up is +z";
    keys.release_all();
    frame();
    EXPECT_EQ(Players[0].main_model->FramePrefix, "stand");
}

TEST_F(Rules, WalkingIntoABonusCollectsItAndRaisesItsStatistic)
{
    struct Case {
        char letter;
        std::array<float, 2>* statistic;
        float before, after;
    } cases[] = {
        {'A', &Bomb_Limit, 1, 2},
        {'B', &Blast_Range, 1, 2},
        {'C', &Speed_Bonus, 0, 0.005f},
        {'D', &Pierce, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.letter));
        std::vector<std::string> rows(11, std::string(15, '.'));
        // The bonus lies at (6, 5), one cell left of player 0.
        rows[0][13] = c.letter;  // x = 6, next to player 0
        // Column 14 of row 10 is (7, -5); the crate keeps the scene from being empty, so the round
        // does not end when the bonus is taken.
        rows[10][14] = 'c';       // a crate far away keeps the round going
        arena(rows);
        start_round();
        EXPECT_EQ((*c.statistic)[0], c.before);
        keys.press(kLeft);
        for (int i = 0; i < 10; ++i)
            frame();
        keys.release_all();
        EXPECT_FLOAT_EQ((*c.statistic)[0], c.after);
        // A collected bonus scores one point.
        EXPECT_EQ(Score[0], 1);
        EXPECT_LT(Players[0].position.x, 7 - 0.45f) << "the player walks on over it";
        EXPECT_FALSE(crate_at(6, 5));
        // The collected bonus stays among the scene's objects.
        EXPECT_EQ(Main_Scene().Pocet_objektov(), 2) << "flagged, not removed";
    }
}

TEST_F(Rules, OneBrokenCrateInThreeDropsOneOfTheFourBonuses)
{
    struct Case {
        float roll, pick;
        const char* bonus;  // empty: no drop
    } cases[] = {
        {0.0f, 0, ""},
        {1.0f / 6 + 0.01f, 0.0f, "BonusA"},
        {2.0f / 6 + 0.01f, 0, ""},
        {5.0f / 6 + 0.01f, 0.26f, "BonusB"},
        {5.0f / 6 + 0.01f, 0.5f, "BonusC"},
        {1.0f / 6 + 0.01f, 0.99f, "BonusD"},
    };
    // The first random decides whether the crate drops a bonus, the second which one: 0.0 picks A,
    // 0.26 B, 0.5 C, 0.99 D.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.roll);
        arena(middle_row("........c......"));
        start_round();
        randoms = {c.roll, c.pick};
        Players[0].position = {0, 0, 0};
        // The crate at column 8 is x = 1, one cell from the bomb, within range 1.
        bomb_and_wait(0);
        EXPECT_EQ(Score[0], 10);
        const auto& objects = Main_Scene().objects();
        if (std::string(c.bonus).empty()) {
            EXPECT_EQ(objects.size(), 1u);
            continue;
        }
        ASSERT_EQ(objects.size(), 2u);
        EXPECT_EQ(objects[1].event, Fit_Name(c.bonus));
        EXPECT_EQ(objects[1].model_name, Fit_Name(c.bonus));
        EXPECT_EQ(objects[1].name, Fit_Name("Predmet "));
        // The bonus is dropped on the broken crate's cell.
        EXPECT_EQ(objects[1].position.x, 1);
        EXPECT_EQ(objects[1].position.z, 0);
        EXPECT_FALSE(Main_Scene().scena_prazdna()) << "the dropped bonus keeps the round going";
    }
}

TEST_F(Rules, TheHeadUpDisplayShowsEachPlayersFiguresOnItsSideInItsColour)
{
    arena(middle_row("........c......"));
    start_round();
    // Eight overlays, the first with the id "A".
    ASSERT_EQ(Overlays().overlays().size(), 8u);
    EXPECT_EQ(Overlays().overlays()[0].id, "A");
    Players[0].position = {0, 0, 0};
    bomb_and_wait(0);
    // Figures are set after the blast so the display reads them as they stand, not as the round
    // started.
    Speed_Bonus[1] = 0.01f;
    Losses = {2, 1};
    // Every text but the shadows (drawn first, black): where and in which colour.
    auto draw = [&] {
        device->clear_records();
        Draw_Head_Up_Display();
        std::map<std::string, TextRecord> shown;
        for (const TextRecord& t : device->texts())
            if (t.color != 0xFF000000u)
                shown[t.text] = t;
        return shown;
    };
    const std::uint32_t red = kPlayerColors[0], blue = kPlayerColors[1];
    auto shown = draw();
    // Speed is shown as 1 + bonus × 100: blue's 0.01 reads "2.0", red's 0 reads "1.0".
    ASSERT_TRUE(shown.count("Score : 10") && shown.count("Score : 0") && shown.count("2.0") && shown.count("1.0"));
    EXPECT_EQ(shown["Score : 10"].color, red);
    EXPECT_GT(shown["Score : 10"].rect.left, 320) << "red on the right";
    EXPECT_EQ(shown["Score : 0"].color, blue);
    EXPECT_LT(shown["Score : 0"].rect.left, 320);
    EXPECT_EQ(shown["2.0"].color, blue) << "blue's speed on its icon";
    EXPECT_LT(shown["2.0"].rect.left, 34);
    EXPECT_EQ(shown["1.0"].rect.top, shown["2.0"].rect.top);
    // "2 : 1" is the losses of player 0 against player 1, in white.
    EXPECT_EQ(shown["2 : 1"].color, 0xFFFFFFFFu);
    EXPECT_TRUE(shown.count("zápas o body"));
    EXPECT_TRUE(shown.count("ČERVENÝ ●") && shown.count("● MODRÝ"));
    // Nothing between the icons' columns below the strip over the top wall.
    for (const auto& [text, t] : shown)
        EXPECT_TRUE(t.rect.top < 34 || t.rect.left < 34 || t.rect.left >= 606) << text;
    ASSERT_FALSE(device->texts().empty());
    // The first text drawn is 9 points.
    EXPECT_EQ(device->texts()[0].points, 9);

    // The duel counts hits taken, labelled, and says so at the top.
    Game_Mode = 2;
    shown = draw();
    EXPECT_TRUE(shown.count("súboj na 3 zásahy"));
    EXPECT_EQ(shown["Zásahy : 2"].color, red);
    EXPECT_EQ(shown["Zásahy : 1"].color, blue);
    EXPECT_FALSE(shown.count("Score : 10"));
    Game_Mode = 1;
}

} // namespace
