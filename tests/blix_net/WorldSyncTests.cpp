// The arena as the network carries it, on the headless game: what the host's
// rules made of a round (crates gone, a bonus dropped, a bomb ticking, the
// scores) written into a freshly set-up level reads back the same there.
#include "GameFixture.h"

#include "WorldSync.h"

namespace {

using namespace blix;

class WorldSync : public game_tests::Game {};

TEST_F(WorldSync, WhatTheHostCapturedIsWhatTheJoinerShows)
{
    arena({"", "", "", "", "", "..c.c.....B...."});
    start_round();
    const std::size_t level_objects = Main_Scene().objects().size();
    ASSERT_EQ(level_objects, 3u);

    // The host's round: a crate broken (with a bonus dropped), a bomb laid, a bonus taken.
    randoms = {0.2f, 0.5f};
    Collect_Object("Vybuch", 0, {-5, 0, 0}, 1);
    Collect_Object("BonusB", 2, {3, 0, 0}, 0);
    ASSERT_TRUE(Place_Bomb({1, 0, 1}, 1));
    Bombs[0].fuse = 42.7f;
    Anim_Prefix[1] = "run";
    const net::WorldState host = net::Capture_World(level_objects);
    ASSERT_EQ(host.spawned.size(), Main_Scene().objects().size() - level_objects);
    EXPECT_EQ(host.objects, (std::vector<std::uint8_t>{0, 1, 0, 1}));
    EXPECT_EQ(host.figures.score[1], 10);
    EXPECT_EQ(host.figures.blast_range[0], 2);
    ASSERT_EQ(host.bombs.size(), 1u);
    EXPECT_EQ(host.bombs[0].fuse, 42);

    // The joiner: the same level as it was set up, then the host's world.
    start_round();
    Anim_Prefix = {"stand", "stand"};
    net::Apply_World(host, level_objects);
    net::WorldState joiner = net::Capture_World(level_objects);
    joiner.players = host.players;  // the players' places are the caller's to smooth
    EXPECT_EQ(joiner, host);
    EXPECT_EQ(Anim_Prefix[1], "run");
    EXPECT_EQ(Bomb_Scene().objects().size(), 1u) << "the bomb is drawn";

    // Applying it again adds nothing twice; a world from before the bonus hides it.
    net::Apply_World(host, level_objects);
    EXPECT_EQ(Main_Scene().objects().size(), level_objects + host.spawned.size());
    net::WorldState earlier = host;
    earlier.objects.resize(level_objects);
    earlier.spawned.clear();
    net::Apply_World(earlier, level_objects);
    EXPECT_EQ(Main_Scene().objects().back().exists, kFalse);
}

} // namespace
