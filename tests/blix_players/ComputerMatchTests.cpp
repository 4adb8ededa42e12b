// The computer opponent playing the real arenas against itself: score
// matches that end with every crate broken (against itself and against a red
// player that never moves), duels in which no computer is
// ever caught by its own blast, and a match that replays exactly from the
// same seeds.
#include "ArenaFixture.h"

#include <cmath>
#include <vector>

#include "QuarvikLibrary.h"

using namespace blix;
using namespace players_tests;

namespace {

// Ten minutes of game time: far beyond any match the computers finish.
constexpr int kMaxPasses = 30000;

struct MatchResult {
    int passes = 0;
    std::array<float, 2> scores{};
    int crates_at_start = 0, crates_left = 0;
    bool over = false;
};

class ComputerMatch : public Arena {
protected:
    MatchResult score_match(int level, std::uint32_t seed)
    {
        computers(seed);
        start_round(level, 1);
        MatchResult r;
        r.crates_at_start = crates_left();
        while (Round_Over == kFalse && r.passes < kMaxPasses) {
            frame();
            ++r.passes;
        }
        r.over = Round_Over != kFalse;
        r.crates_left = crates_left();
        r.scores = Score;
        return r;
    }

    // Who a pass of a duel caught, and whose blasts reached it there.
    struct Catch {
        bool caught = false;
        int loser = 0;
        bool own = false, other = false;
    };
    Catch duel_pass()
    {
        const std::array<Bomb, kBombSlots> before = Bombs;
        const std::array<float, 2> losses = Losses;
        const std::array<Vector3, 2> where{Players[0].position, Players[1].position};
        std::vector<Vector3> crates;
        for (const Scene_Instance& o : Main_Scene().objects())
            if (o.exists != kFalse && o.event == Fit_Name("None"))
                crates.push_back(o.position);
        frame();
        Catch c;
        if (Hit_Registered == kFalse)
            return c;
        c.caught = true;
        c.loser = Losses[0] > losses[0] ? 0 : 1;
        // The blasts of this pass that went off with the loser where it stood.
        for (int i = 0; i < kBombSlots; ++i) {
            const Bomb& b = before[std::size_t(i)];
            if (b.active == kFalse || Bombs[std::size_t(i)].active != kFalse)
                continue;
            const Vector3& p = where[std::size_t(c.loser)];
            // The loser may have moved in its pass; its blast test used one of the two places.
            const bool hit = reaches(b, p, crates) || reaches(b, Players[std::size_t(c.loser)].position, crates);
            (b.owner == float(c.loser) ? c.own : c.other) |= hit;
        }
        return c;
    }

    // Whether a blast from `bomb` reaches the cell of `p`, walked as the rules
    // walk it over the walls and the crates as they stood before the pass.
    static bool reaches(const Bomb& bomb, const Vector3& p, const std::vector<Vector3>& crates)
    {
        const float dx[4] = {-1, 1, 0, 0}, dz[4] = {0, 0, 1, -1};
        const int owner = bomb.owner == 1.0f ? 1 : 0;
        for (int d = 0; d < 4; ++d)
            for (int k = 0; k <= static_cast<int>(std::floor(bomb.range)); ++k) {
                const Vector3 at{bomb.cell.x + dx[d] * float(k), 0, bomb.cell.z + dz[d] * float(k)};
                const QuarvikVector q{at.x, 0, at.z};
                if (quarvik().DatabazaBBoxuDetekcia(&q, &Collision_Radius))
                    break;
                if (std::fabs(p.x - at.x) < 0.25f && std::fabs(p.z - at.z) < 0.25f)
                    return true;
                bool crate = false;
                for (const Vector3& c : crates)
                    crate = crate || (c.x == at.x && c.z == at.z);
                if (crate && !(Pierce[std::size_t(owner)] > float(k)))
                    break;
            }
        return false;
    }
};

TEST_F(ComputerMatch, ScoreMatchesOnEveryArenaEndWithEveryCrateBroken)
{
    for (int level = 1; level <= 3; ++level)
        for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
            SCOPED_TRACE("level " + std::to_string(level) + ", seed " + std::to_string(seed));
            const MatchResult r = score_match(level, seed);
            std::printf("level %d seed %u: %d passes, scores %g : %g\n", level, seed, r.passes, r.scores[0], r.scores[1]);
            ASSERT_GT(r.crates_at_start, 20);
            EXPECT_TRUE(r.over) << r.crates_left << " crates left after " << r.passes << " passes";
            EXPECT_EQ(r.crates_left, 0);
            EXPECT_EQ(objects_left(), 0) << "every bonus collected";
            // Every crate scores 10 for one of them; bonuses add 1 each.
            EXPECT_GE(r.scores[0] + r.scores[1], 10.0f * float(r.crates_at_start));
            EXPECT_GT(r.scores[0], 0);
            EXPECT_GT(r.scores[1], 0);
        }
}

// Blue alone against a red player that never moves: it breaks every crate,
// those around red's corner too, and the match ends.
TEST_F(ComputerMatch, AgainstAnIdleRedTheComputerBreaksEveryCrateOnEveryArena)
{
    for (int level = 1; level <= 3; ++level)
        for (std::uint32_t seed : {1u, 2u, 3u, 4u}) {
            SCOPED_TRACE("level " + std::to_string(level) + ", seed " + std::to_string(seed));
            computers(seed);
            Player_Controls() = [this](int q, const PlayerControls&) {
                return q == 1 ? players[1].decide() : PlayerControls{};
            };
            start_round(level, 1);
            const Vector3 red_start = Players[0].position;
            int passes = 0;
            while (Round_Over == kFalse && passes < kMaxPasses) {
                frame();
                ++passes;
            }
            std::printf("idle red, level %d seed %u: %d passes, blue %g\n", level, seed, passes, Score[1]);
            EXPECT_NE(Round_Over, kFalse) << crates_left() << " crates left; blue at " << Players[1].position.x << ","
                                          << Players[1].position.z << " aim " << int(players[1].aim()) << " goal "
                                          << players[1].goal().x << "," << players[1].goal().z;
            EXPECT_EQ(crates_left(), 0);
            EXPECT_EQ(Players[0].position.x, red_start.x);
            EXPECT_EQ(Players[0].position.z, red_start.z);
            EXPECT_EQ(Score[0], 0);
        }
}

TEST_F(ComputerMatch, AMatchReplaysExactlyFromTheSameSeeds)
{
    const MatchResult first = score_match(2, 7);
    const std::array<Vector3, 2> end_first{Players[0].position, Players[1].position};
    const MatchResult second = score_match(2, 7);
    EXPECT_EQ(first.passes, second.passes);
    EXPECT_EQ(first.scores, second.scores);
    EXPECT_EQ(Players[0].position.x, end_first[0].x);
    EXPECT_EQ(Players[1].position.z, end_first[1].z);
}

// Computer against computer, and the computer against a careless red player
// that wanders and lays bombs at random (so that blasts do catch players):
// whoever is caught, it is never a computer by its own bomb.
TEST_F(ComputerMatch, NoComputerIsEverCaughtByItsOwnBlastInADuel)
{
    int rounds = 0, hits = 0;
    std::mt19937 careless;
    PlayerControls wandering;
    for (bool against_careless : {false, true})
    for (int level = 1; level <= 3; ++level)
        for (std::uint32_t seed : {11u, 12u}) {
            SCOPED_TRACE(std::string(against_careless ? "careless red, " : "") + "level " + std::to_string(level) +
                         ", seed " + std::to_string(seed));
            computers(seed);
            if (against_careless) {
                careless.seed(seed);
                Player_Controls() = [&](int q, const PlayerControls&) {
                    if (q == 1)
                        return players[1].decide();
                    if (careless() % 20 == 0) {
                        wandering = {};
                        switch (careless() % 5) {
                        case 0: wandering.up = true; break;
                        case 1: wandering.down = true; break;
                        case 2: wandering.left = true; break;
                        case 3: wandering.right = true; break;
                        default: break;
                        }
                    }
                    PlayerControls c = wandering;
                    c.bomb = careless() % 40 == 0;
                    return c;
                };
            }
            Reset_Losses();
            // Up to three rounds of up to two minutes each.
            for (int round = 0; round < 3 && Losses[0] < 3 && Losses[1] < 3; ++round) {
                start_round(level, 2);
                ++rounds;
                for (int pass = 0; pass < 6000 && Hit_Registered == kFalse; ++pass) {
                    const Catch c = duel_pass();
                    if (!c.caught)
                        continue;
                    ++hits;
                    if (c.loser == 1 || !against_careless) {
                        EXPECT_TRUE(c.other || !c.own) << "player " << c.loser << " caught by its own bomb, pass " << pass;
                    }
                }
            }
        }
    EXPECT_GT(hits, 0) << "the careless red player gets caught";
    std::printf("duels: %d rounds, %d hits\n", rounds, hits);
}

// On the open arenas (the crates taken away) the computer hunts down a red
// player that does not move.
TEST_F(ComputerMatch, InADuelTheComputerCatchesARedPlayerThatStandsStill)
{
    for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        computers(5);
        Player_Controls() = [this](int q, const PlayerControls&) { return q == 1 ? players[1].decide() : PlayerControls{}; };
        Reset_Losses();
        start_round(level, 2);
        for (std::size_t i = 0; i < Main_Scene().objects().size(); ++i)
            Main_Scene().Nastav_existenciu(float(i), kFalse);
        ASSERT_EQ(crates_left(), 0);
        int pass = 0;
        while (Hit_Registered == kFalse && pass < 12000) {
            frame();
            ++pass;
        }
        EXPECT_EQ(Losses[0], 1) << "after " << pass << " passes; blue at " << Players[1].position.x << "," << Players[1].position.z << " aim " << int(players[1].aim()) << " goal " << players[1].goal().x << "," << players[1].goal().z << " crates " << crates_left();
        EXPECT_EQ(Losses[1], 0);
    }
}

// Blue played at each level against a normal red computer: in a minute of a
// score match easy breaks fewer crates than hard; in duels no level is ever
// caught by its own bomb.
TEST_F(ComputerMatch, EasyBreaksFewerCratesThanHardAndNoLevelIsCaughtByItsOwnBomb)
{
    const Opponent levels[] = {Opponent::Easy, Opponent::Normal, Opponent::Hard};
    std::array<float, 3> crates{};
    for (int l = 0; l < 3; ++l)
        for (int level = 1; level <= 3; ++level)
            for (std::uint32_t seed : {21u, 22u}) {
                SCOPED_TRACE(std::string(Opponent_Name(levels[l])) + ", level " + std::to_string(level) + ", seed " +
                             std::to_string(seed));
                computers(seed);
                players[1].set_level(levels[l]);
                start_round(level, 1);
                // One minute of game time: 3000 passes of 20 ms.
                for (int pass = 0; pass < 3000 && Round_Over == kFalse; ++pass)
                    frame();
                crates[std::size_t(l)] += std::floor(Score[1] / 10);

                // The duels' seeds of the test above.
                computers(seed - 10);
                players[1].set_level(levels[l]);
                Reset_Losses();
                start_round(level, 2);
                for (int pass = 0; pass < 6000 && Hit_Registered == kFalse; ++pass) {
                    const Catch c = duel_pass();
                    if (c.caught && c.loser == 1) {
                        EXPECT_TRUE(c.other || !c.own) << "blue caught by its own bomb, pass " << pass;
                    }
                }
            }
    std::printf("crates per minute (6 matches): easy %g, normal %g, hard %g\n", crates[0] / 6, crates[1] / 6,
                crates[2] / 6);
    EXPECT_LT(crates[0], crates[2]);
    players[1].set_level(Opponent::Normal);
}

} // namespace
