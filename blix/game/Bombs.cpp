// Fuses and blasts.
#include "RulesInternal.h"

#include <algorithm>
#include <cmath>

#include "BlastFlames.h"
#include "EngineAssets.h"
#include "GameWorld.h"
#include "Help.h"
#include "Manazer_Objektov_3D.h"
#include "QuarvikLibrary.h"
#include "Scena_3D.h"

namespace blix {

namespace {

// Within a quarter cell on either side: a player at 3.2 is caught by a blast at 3, since 2.95 < 3
// < 3.45.
bool inside(float player, float blast) { return player - 0.25f < blast && blast < player + 0.25f; }

// A bomb in the last third of its fuse swells and shrinks twice before it
// blasts, so a player sees the danger coming.
float bomb_scale(float fuse)
{
    constexpr float kWarning = 100.0f * 2 / 3, kSwell = 0.25f, kPulses = 2;
    if (fuse <= kWarning)
        return 1;
    // The warning stretch runs from about 66.67 to 100. At fuse 75, t = 0.25 and cos(π) = -1, so
    // the scale peaks at 1.25. At fuse 83.33, t = 0.5 and the scale is back to 1, and the second
    // peak comes at t = 0.75.
    const float t = std::min((fuse - kWarning) / (100.0f - kWarning), 1.0f);
    return 1 + kSwell * 0.5f * (1 - std::cos(t * kPulses * 2 * kPi));
}

void explode(Bomb& bomb)
{
    static const std::string crate = Fit_Name("None");
    const float o = bomb.owner;
    const std::size_t owner = o == 0.0f ? 0 : 1;
    // k runs from 0 to reach, so each direction covers reach + 1 cells and starts on the bomb's
    // own cell.
    const int reach = static_cast<int>(std::floor(bomb.range));
    const float dx[4] = {-1, 1, 0, 0}, dz[4] = {0, 0, 1, -1};
    Scena_3D& scene = Main_Scene();
    for (int d = 0; d < 4; ++d) {
        bomb.blast_point = bomb.cell;
        for (int k = 0; k <= reach; ++k) {
            // A wall stops the blast before that cell gets particles or a flame.
            if (rules::Wall_At(bomb.blast_point))
                break;
            Particles().Pridaj_zdroj(o, bomb.blast_point, 100);
            Add_Blast_Flame(bomb.blast_point, o);
            for (std::size_t j = 0; j < 2; ++j) {
                const Vector3& p = Players[j].position;
                if (inside(p.x, bomb.blast_point.x) && inside(p.z, bomb.blast_point.z)) {
                    // Once Hit_Registered is true, another player caught here adds no loss.
                    if (Hit_Registered == kFalse && Game_Mode == 2) {
                        Losses[j] += 1;
                        Last_Caught = static_cast<int>(j);
                    }
                    Hit_Registered = kTrue;
                }
            }
            if (scene.Detekcia_B_Boxu(bomb.blast_point, Collision_Radius)) {
                const float id = scene.Info_kolizie();
                if (scene.info_udalosť(id) == crate) {
                    Collect_Object("Vybuch", id, {scene.Info_Pozicia_X(id), 0, scene.Info_Pozicia_Z(id)}, o);
                    // The blast passes a crate only while Pierce exceeds k. With Pierce 1, a crate
                    // on the bomb's cell (k = 0) is passed, but one at k = 1 stops it after
                    // burning that cell.
                    if (!(Pierce[owner] > static_cast<float>(k)))
                        break;
                }
            }
            // Rounding keeps the blast point on whole cells, so float drift cannot add up.
            bomb.blast_point.x = std::nearbyint(bomb.blast_point.x + dx[d]);
            bomb.blast_point.z = std::nearbyint(bomb.blast_point.z + dz[d]);
        }
    }
    bomb.fuse = 0;
    bomb.active = kFalse;
}

} // namespace

namespace rules {

bool Wall_At(const Vector3& point)
{
    const QuarvikLibrary& q = quarvik();
    // Without the library's detection function, no walls are reported.
    if (!q.DatabazaBBoxuDetekcia)
        return false;
    const QuarvikVector p{point.x, point.y, point.z};
    return q.DatabazaBBoxuDetekcia(&p, &Collision_Radius) != 0;
}

void Add_Bomb_Object(const Bomb& bomb)
{
    std::string model = "bomba";
    Scena_3D& bombs = Bomb_Scene();
    bombs.Pridaj_objekt(model, "BLIX", bombs.Pocet_objektov(), bomb.cell, 0, 0, 0, bomb_scale(bomb.fuse),
                       Model_Library());
    bombs.Pridaj_vlastnosti(model, 0, 0);
}

} // namespace rules

void Update_Bombs(float p)
{
    Bomb_Scene().Resetuj_Scenu();
    for (Bomb& bomb : Bombs) {
        // An active bomb's fuse grows until it passes 100, and the bomb blasts on the following
        // pass. Inactive bombs are never exploded.
        if (bomb.fuse <= 100.0f && bomb.active != kFalse) {
            bomb.fuse += Frame_Factor;
            continue;
        }
        if (bomb.fuse < 100.0f)
            continue;
        if (bomb.active != kFalse) {
            Play_Sound("explode", p);
            explode(bomb);
        }
    }
    // Filled after the blasts, so bombs that just exploded no longer show.
    for (const Bomb& bomb : Bombs)
        if (bomb.active != kFalse)
            rules::Add_Bomb_Object(bomb);
}

} // namespace blix
