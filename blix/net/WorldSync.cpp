/*
 * Copies the arena between the global game state and the WorldState the protocol carries. On the
 * host, Capture_World reads the players, active bombs, scene objects, figures and round flags,
 * clamping each list to the protocol's maximum. On the joiner, Apply_World writes all of it back
 * except the player positions, rebuilding the bomb scene and adding the round's new scene objects.
 * Predict_Walk moves one player locally with the same wall and crate tests. level_objects splits
 * the level's own objects from those added during the round and must match on both sides.
 */
#include "WorldSync.h"

#include <algorithm>
#include <cmath>

#include "EngineAssets.h"
#include "GameRules.h"
#include "Help.h"
#include "Manazer_Objektov_3D.h"
#include "RulesInternal.h"
#include "Scena_3D.h"
#include "view_frustum.h"

namespace blix::net {

namespace {

// Any value other than kFalse becomes 1.
std::uint8_t truth_byte(Truth t) { return t != kFalse ? 1 : 0; }

} // namespace

WorldState Capture_World(std::size_t level_objects)
{
    WorldState w;
    for (std::size_t q = 0; q < 2; ++q) {
        const Player& p = Players[q];
        w.players[q] = {p.position.x, p.position.z, p.heading, std::uint8_t(Anim_Prefix[q] == "run" ? 1 : 0)};
    }
    // Only active bombs are sent, up to kMaxBombs. The fuse is clamped into 0..100 to fit a byte,
    // so 37.8 becomes 37, and any nonzero owner becomes 1.
    for (const Bomb& b : Bombs)
        if (b.active != kFalse && w.bombs.size() < kMaxBombs)
            w.bombs.push_back({b.cell.x, b.cell.z, std::uint8_t(std::clamp(b.fuse, 0.0f, 100.0f)),
                               std::uint8_t(b.owner != 0.0f ? 1 : 0)});
    const std::vector<Scene_Instance>& objects = Main_Scene().objects();
    const std::size_t n = std::min(objects.size(), kMaxObjects);
    w.objects.resize(n);
    // Existence is sent for the first kMaxObjects objects. Objects from index level_objects onward
    // are also listed as spawned, with the model id cut to a byte.
    for (std::size_t i = 0; i < n; ++i) {
        w.objects[i] = objects[i].exists == kTrue ? 1 : 0;
        if (i >= level_objects && w.spawned.size() < kMaxSpawned)
            w.spawned.push_back({std::uint8_t(objects[i].model_id), objects[i].position.x, objects[i].position.z});
    }
    w.figures = {Score, Bomb_Limit, Blast_Range, Speed_Bonus, Pierce, Losses};
    // Any level outside 1..3 is clamped, and any mode other than 2 is sent as 1.
    w.round.level = std::clamp<std::uint8_t>(Selected_Level, 1, 3);
    w.round.mode = Game_Mode == 2 ? 2 : 1;
    w.round.round_over = truth_byte(Round_Over);
    w.round.match_aborted = truth_byte(Match_Aborted);
    w.round.hit = truth_byte(Hit_Registered);
    w.round.round_end_timer = Round_End_Timer;
    return w;
}

void Apply_World(const WorldState& world, std::size_t level_objects)
{
    // The bomb scene is rebuilt on every call. Slots are filled in order from world.bombs and the
    // rest go inactive; bombs beyond Bombs.size() are not shown.
    Bomb_Scene().Resetuj_Scenu();
    for (std::size_t i = 0; i < Bombs.size(); ++i) {
        Bomb& b = Bombs[i];
        if (i < world.bombs.size()) {
            const BombState& s = world.bombs[i];
            b.active = kTrue;
            b.cell = b.blast_point = {s.x, 0, s.z};
            b.fuse = s.fuse;
            b.owner = s.owner;
            rules::Add_Bomb_Object(b);
        } else {
            b.active = kFalse;
        }
    }

    // Bonuses the host added, in its order, then every object's existence;
    // objects the host does not have (a round behind) are hidden.
    Scena_3D& scene = Main_Scene();
    Manazer_Objektov_3D& library = Model_Library();
    // Adds only the spawned objects the local scene lacks. For example, with 40 level objects, 42
    // local objects and 5 spawned, it adds spawned[2..4] as objects 42..44. A scene shorter than
    // level_objects, or a model with no name, stops the loop.
    for (std::size_t i = scene.objects().size(); i < level_objects + world.spawned.size(); ++i) {
        if (i < level_objects)
            break;
        const SpawnState& s = world.spawned[i - level_objects];
        std::string model = library.Meno_objektu(s.model);
        if (model.empty())
            break;
        scene.Pridaj_objekt(model, "Predmet ", scene.Pocet_objektov(), {s.x, 0, s.z}, 0, 0, 0, 1, library);
        scene.Pridaj_vlastnosti(model, 0, 0);
    }
    const std::size_t count = scene.objects().size();
    // Objects past world.objects are hidden, and Nastav_existenciu runs only where the state
    // differs.
    for (std::size_t i = 0; i < count; ++i) {
        const Truth wanted = i < world.objects.size() && world.objects[i] ? kTrue : kFalse;
        if (scene.objects()[i].exists != wanted)
            scene.Nastav_existenciu(static_cast<float>(i), wanted);
    }

    const Figures& f = world.figures;
    Score = f.score;
    Bomb_Limit = f.bomb_limit;
    Blast_Range = f.blast_range;
    Speed_Bonus = f.speed_bonus;
    Pierce = f.pierce;
    Losses = f.losses;
    // This only ever raises Round_Over and never clears it.
    if (world.round.round_over && Round_Over == kFalse)
        Round_Over = kTrue;
    Hit_Registered = to_truth(world.round.hit != 0);
    for (std::size_t q = 0; q < 2; ++q)
        Anim_Prefix[q] = world.players[q].running ? "run" : "stand";
}

void Predict_Walk(int q, std::uint8_t controls)
{
    Player& player = Players[static_cast<std::size_t>(q)];
    // The frame factor is capped at kMaxMoveFactor, so a long frame cannot carry the player
    // through a wall.
    const float step = Walk_Speed(q) * std::min(Frame_Factor, kMaxMoveFactor);
    Scena_3D& scene = Main_Scene();
    const auto walk = [&](float heading) {
        player.heading = heading;
        // If the step is blocked, the position stays put but the new heading remains.
        const Vector3 candidate = Point_Ahead(player.position, heading + 45, player.pitch, step);
        if (rules::Wall_At(candidate))
            return;
        // A crate holds; a bonus is walked into (the host decides who gets it).
        if (scene.Detekcia_B_Boxu(candidate, Collision_Radius) &&
            scene.info_udalosť(scene.Info_kolizie()) == Fit_Name("None"))
            return;
        player.position = candidate;
    };
    // A horizontal and a vertical control can both apply in one call, as two steps each tested on
    // its own; the heading ends as the last step's.
    if (controls & kLeft)
        walk(225);
    else if (controls & kRight)
        walk(45);
    if (controls & kUp)
        walk(-45);
    else if (controls & kDown)
        walk(135);
}

} // namespace blix::net
