// Whole matches through the program's own loops on the headless window: the
// menu keys, a scripted pair of players, the round end, the winner pictures
// and the way back to the menu.
#include "GameFixture.h"

#include <set>

using namespace blix;
using namespace game_tests;

namespace {

class Match : public Game {
protected:
    void SetUp() override
    {
        Game::SetUp();
        GameHooks& h = game_hooks();
        auto setup = h.Setup_Level;
        h.Setup_Level = [this, setup](int level) {
            ++setups;
            setup(level);
        };
        auto round_start = h.Reset_Statistics;
        h.Reset_Statistics = [this, round_start] {
            ++rounds;
            round_start();
        };
        // Stand-ins for the editor windows: up until the end pictures hide them.
        h.Hide_Editors = [this] { editors_up = false; };
        h.Show_Editors = [this] { editors_up = true; };
        auto release = h.Release_Level;
        h.Release_Level = [this, release] {
            ++front_ends;
            release();
        };
        each_pump = [this] {
            const std::string picture = full_screen_picture();
            if (picture != (pictures.empty() ? "" : pictures.back()))
                pictures.push_back(picture);
            if (editors_up && rounds > 0 && front_ends == 0 && !picture.empty())
                end_pictures_under_editors.insert(picture);
            if (Round_Over == kFalse && rounds > 0 && front_ends == 0)
                ++passes_in_play;
            script();
        };
    }

    // Plays the program until it ends: `menu` are the keys to give on the
    // menu (each held until it was taken), then the players' script runs
    // until the game goes back to the menu, where Escape ends the program.
    int play(std::vector<std::uint8_t> menu, std::function<void()> players)
    {
        script = [this, menu, players]() mutable {
            keys.release_all();
            if (front_ends > 0) {
                // A fresh press: the menu does not take an Escape held over from the end pictures.
                if (++menu_pumps % 2 == 0)
                    keys.press(kEscape);
                return;
            }
            if (rounds == 0) {
                if (menu.size() > 1 && menu[0] == kKey4 && Game_Mode == 2)
                    menu.erase(menu.begin());
                keys.press(menu.front());
                return;
            }
            last_scores = Score;
            last_limits = Bomb_Limit;
            if (Round_Over == kFalse)
                players();
        };
        return Main(window, "", folder.string() + "/");
    }

    // Walks player q towards x = `x` on its row; true once it is there.
    bool walk(int q, float x)
    {
        const Player& p = Players[std::size_t(q)];
        if (p.position.x < x - 0.03f) {
            keys.press(kPlayerKeys[q].right);
            return false;
        }
        if (p.position.x > x + 0.03f) {
            keys.press(kPlayerKeys[q].left);
            return false;
        }
        return true;
    }

    // Walks player q to x = `x`, then holds its bomb key until it has a bomb
    // on the board, once.
    void walk_and_bomb(int q, float x, bool& laid)
    {
        if (!walk(q, x))
            return;
        for (const Bomb& b : Bombs)
            laid = laid || (b.active != kFalse && b.owner == float(q));
        if (!laid)
            keys.press(kPlayerKeys[q].bomb);
    }

    std::function<void()> script;
    std::array<float, 2> last_scores{}, last_limits{};
    int setups = 0, rounds = 0, front_ends = 0, passes_in_play = 0, menu_pumps = 0;
    std::vector<std::string> pictures;
    bool editors_up = true;
    std::set<std::string> end_pictures_under_editors;
};

TEST_F(Match, AScoreMatchEndsWhenTheLastCrateAndBonusAreGoneAndShowsTheWinner)
{
    std::vector<std::string> rows(11, std::string(15, '.'));
    rows[0] = "............c..";  // (5, 5), next to player 0's bomb at (6, 5)
    rows[1] = ".............c.";  // (6, 4)
    rows[10] = "..c............"; // (-5, -5), next to player 1's bomb at (-6, -5)
    arena(rows);
    // The first crate broken, at (5, 5), drops bonus A where it stood.
    randoms = {1.0f / 6 + 0.01f, 0.0f};
    bool laid[2] = {false, false};
    int passes_with_bonus_only = 0;
    const int status = play({kKey1}, [&] {
        if (crates_left() > 0) {
            walk_and_bomb(0, 6, laid[0]);
            walk_and_bomb(1, -6, laid[1]);
        } else if (++passes_with_bonus_only > 100) {
            walk(0, 5);  // player 0 goes to pick it up
        }
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(setups, 1);
    EXPECT_EQ(front_ends, 1);
    EXPECT_GT(passes_with_bonus_only, 100) << "the round went on while the bonus lay there";
    EXPECT_EQ(last_scores[0], 21);
    EXPECT_EQ(last_scores[1], 10);
    EXPECT_EQ(last_limits[0], 2);
    const std::vector<std::string> expected{"Nahravam.bmp", "UVOD.bmp", "", "vyhralc.bmp", "UVOD.bmp"};
    EXPECT_EQ(pictures, expected);
    EXPECT_TRUE(end_pictures_under_editors.empty()) << *end_pictures_under_editors.begin();
}

TEST_F(Match, EqualScoresShowNoWinnerPicture)
{
    std::vector<std::string> rows(11, std::string(15, '.'));
    rows[0] = "............c..";
    rows[10] = "..c............";
    arena(rows);
    bool laid[2] = {false, false};
    const int status = play({kKey1}, [&] {
        walk_and_bomb(0, 6, laid[0]);
        walk_and_bomb(1, -6, laid[1]);
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(front_ends, 1);
    const std::vector<std::string> expected{"Nahravam.bmp", "UVOD.bmp", "", "UVOD.bmp"};
    EXPECT_EQ(pictures, expected);
}

// On the fake clock (20 ms a pass, a frame factor of 1): the fuse burns 100
// units, two a pass, and the bomb blasts in the next pass, about a second
// after it was laid. The round end then runs the arena for 200 units and
// shows the winner for 200 more, about two seconds each.
TEST_F(Match, TheFuseAndTheRoundEndKeepTheirTimes)
{
    std::vector<std::string> rows(11, std::string(15, '.'));
    rows[0] = ".............c.";  // (6, 5), beside red's start cell
    arena(rows);
    // The game's clock (ms) when each was first seen at a pump.
    float laid_at = -1, blast_at = -1, over_at = -1, menu_at = -1, winner_from = -1, winner_to = -1;
    const auto base = each_pump;
    each_pump = [&] {
        const auto first = [](float& at) { at = at < 0 ? Tick_Now : at; };
        if (any_bomb())
            first(laid_at);
        if (laid_at >= 0 && !any_bomb())
            first(blast_at);
        if (Round_Over != kFalse)
            first(over_at);
        if (front_ends > 0)
            first(menu_at);
        if (full_screen_picture() == "vyhralc.bmp") {
            first(winner_from);
            winner_to = Tick_Now;
        }
        base();
    };
    bool laid = false;
    EXPECT_EQ(play({kKey1}, [&] { walk_and_bomb(0, 7, laid); }), 0);
    EXPECT_NEAR(blast_at - laid_at, 1000, 40) << "ms from laying to the blast";
    EXPECT_EQ(over_at, blast_at) << "the last crate gone ends the round";
    EXPECT_NEAR(winner_from - over_at, 2000, 60) << "ms of the arena running on";
    EXPECT_NEAR(winner_to - winner_from, 2000, 60) << "ms on the winner picture";
    EXPECT_NEAR(menu_at - over_at, 4000, 100) << "ms from the round's end to the menu";
}

// Nothing a blast can break: no crate at all, or a crate walled in on every
// side. The score match ends at once, 0 : 0, on the usual pictures.
TEST_F(Match, AScoreMatchWithNothingToBreakEndsAtOnce)
{
    const std::vector<std::string> walled_in{"", "", "", "", "......###", "......#c#", "......###"};
    for (const auto& rows : {std::vector<std::string>{}, walled_in}) {
        SCOPED_TRACE(rows.size());
        arena(rows);
        setups = rounds = front_ends = passes_in_play = menu_pumps = 0;
        pictures.clear();
        // Escape after a while, should the round go on.
        const int status = play({kKey1}, [this] {
            if (passes_in_play > 200)
                keys.press(kEscape);
        });
        EXPECT_EQ(status, 0);
        EXPECT_EQ(front_ends, 1);
        EXPECT_LE(passes_in_play, 2);
        EXPECT_EQ(last_scores, (std::array<float, 2>{0, 0}));
        // The arena, no winner picture, the menu (a second run starts on the menu).
        const std::vector<std::string> ending{"Nahravam.bmp", "UVOD.bmp", "", "UVOD.bmp"};
        ASSERT_GE(pictures.size(), ending.size());
        EXPECT_TRUE(std::equal(ending.begin(), ending.end(), pictures.end() - 4)) << testing::PrintToString(pictures);
    }
}

TEST_F(Match, ADuelEndsAfterThreeLossesOnTheWinnersPicture)
{
    arena({});
    std::vector<float> losses_at_setup;
    const int status = play({kKey4, kKey1}, [&] {
        // Player 0 lays a bomb on its own cell and waits in it.
        if (setups > int(losses_at_setup.size()))
            losses_at_setup.push_back(Losses[0]);
        if (!any_bomb())
            keys.press(kRightShift);
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(setups, 3) << "one set-up per round";
    EXPECT_EQ(losses_at_setup, (std::vector<float>{0, 1, 2}));
    EXPECT_EQ(front_ends, 1);
    ASSERT_GE(pictures.size(), 2u);
    EXPECT_EQ(pictures[pictures.size() - 2], "vyhralm.bmp") << "player 1 wins";
    EXPECT_EQ(pictures.back(), "UVOD.bmp");
    EXPECT_EQ(std::count(pictures.begin(), pictures.end(), "zasahc.bmp"), 2) << "the banner of red caught, twice";
    EXPECT_EQ(Game_Mode, 2) << "the mode stays chosen";
}

TEST_F(Match, TheEndScreenShowsTheFinalHitsAndAKeyAfterOneSecondLeavesIt)
{
    arena({});
    float end_timer = 0;
    int press_pumps = 0;
    std::vector<std::string> banner_texts, end_texts;
    auto base = each_pump;
    each_pump = [&, base] {
        base();
        HeadlessDevice* d = window.device();
        const std::string picture = full_screen_picture();
        for (const TextRecord& t : d->texts())
            if (t.color != 0xFF000000u && t.points == 16)
                (picture == "zasahc.bmp" ? banner_texts : end_texts).push_back(t.text);
        d->clear_records();
        if (picture != "vyhralm.bmp")
            return;
        // A press within the first second stays; one after it leaves. The
        // timer grows by 2 a pass of 20 ms: 100 is one second.
        if ((end_timer < 40 && Round_End_Timer >= 40) || (end_timer < 120 && Round_End_Timer >= 120))
            press_pumps = 2;
        end_timer = std::max(end_timer, Round_End_Timer);
        if (press_pumps > 0) {
            --press_pumps;
            keys.press(kSpace);
        }
    };
    const int status = play({kKey4, kKey1}, [&] {
        if (!any_bomb())
            keys.press(kRightShift);
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(front_ends, 1);
    ASSERT_FALSE(banner_texts.empty());
    EXPECT_EQ(banner_texts.front(), "Zásahy: červený 1 – modrý 0");
    ASSERT_FALSE(end_texts.empty());
    EXPECT_EQ(end_texts.back(), "Zásahy: červený 3 – modrý 0");
    EXPECT_GE(end_timer, 120) << "the early press did not leave";
    EXPECT_LT(end_timer, 130) << "the press after one second left at once";
}

TEST_F(Match, EscapeDuringARoundShowsTheEndPictureAndGoesBackToTheMenu)
{
    arena({"..............c"});
    int passes = 0;
    const int status = play({kKey1}, [&] {
        if (++passes == 20)
            keys.press(kEscape);
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(front_ends, 1);
    ASSERT_GE(pictures.size(), 2u);
    EXPECT_EQ(pictures[pictures.size() - 2], "koniec hry.bmp");
    EXPECT_EQ(pictures.back(), "UVOD.bmp");
    EXPECT_TRUE(end_pictures_under_editors.empty()) << *end_pictures_under_editors.begin();
}

} // namespace
