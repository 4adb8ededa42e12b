/*
 * Holds the arena's rules state and drives it each frame. Update_Player reads one player's keys,
 * or a controls source's override, then lays bombs against a shared cooldown and a fixed slot
 * pool, advances the bombs and moves the player. Update_Round checks for the round's end, places
 * the lights and camera and draws both characters. Moves collide with the walls and the main
 * scene's boxes, and bonus or crate events go through Collect_Object, which updates the per-player
 * arrays that Reset_Statistics restores. All of the rules' randomness goes through Game_Random.
 */
#include "RulesInternal.h"

#include <algorithm>
#include <cmath>

#include "ArenaView.h"
#include "EngineAssets.h"
#include "GameWorld.h"
#include "Help.h"
#include "Inicializacia.h"
#include "LightAccessors.h"
#include "Manazer_Objektov_3D.h"
#include "PlayerControls.h"
#include "QuarvikLibrary.h"
#include "Scena_3D.h"
#include "Settings.h"
#include "SubMain.h"
#include "view_frustum.h"

namespace blix {

std::array<Player, 2> Players;
std::array<float, 2> Bomb_Limit{1, 1}, Blast_Range{1, 1}, Speed_Bonus{0, 0}, Pierce{1, 1}, Score{0, 0};
std::array<float, 2> Losses{0, 0};
int Last_Caught = 0;
std::array<Bomb, kBombSlots> Bombs;
float Bomb_Cooldown = 0;
// Callers scale the draw to pick from a range, so it must stay below 1.
std::function<float()> Game_Random = [] { return Rnd(); };

namespace {

// One step from the player's position along `heading`: moves the player when
// the cube around the candidate is free, or when what it meets in the main
// scene is a bonus (which it collects).
void try_move(int q, float heading, float step)
{
    Player& player = Players[static_cast<std::size_t>(q)];
    player.heading = heading;
    Anim_Prefix[static_cast<std::size_t>(q)] = "run";
    // Point_Ahead is given the heading plus 45 degrees, so the key headings 225, 45, -45 and 135
    // reach it as 270, 90, 0 and 180.
    const Vector3 candidate = Point_Ahead(player.position, heading + 45, player.pitch, step);
    const bool wall = rules::Wall_At(candidate);
    Scena_3D& scene = Main_Scene();
    const bool object = scene.Detekcia_B_Boxu(candidate, Collision_Radius);
    if (!wall && !object) {
        player.position = candidate;
        return;
    }
    if (object) {
        const float id = scene.Info_kolizie();
        const std::string event = scene.info_udalosť(id);
        // Only objects whose event is not "None" are collected; any other object blocks the move
        // without effect.
        if (event != Fit_Name("None")) {
            Collect_Object(event, id, candidate, static_cast<float>(q));
            // A bonus inside a wall's reach is collected, but the wall still holds.
            if (!wall)
                player.position = candidate;
        }
    }
}

// The direction keys held at the previous pass, per player (editor mode).
std::array<PlayerControls, 2> editor_keys_held;

// Editor mode: the player is a cursor for the editors, one whole cell per
// key press, through crates and bonuses but never into a wall, so that it
// stays inside the arena and in view.
void move_editor_cursor(int q, const PlayerControls& c)
{
    PlayerControls& held = editor_keys_held[static_cast<std::size_t>(q)];
    // Edge detection against the previous pass: only a newly pressed key counts, so holding right
    // gives dx 1 once, then 0 until the key is released.
    const int dx = (c.right && !held.right) - (c.left && !held.left);
    const int dz = (c.up && !held.up) - (c.down && !held.down);
    held = c;
    Player& player = Players[static_cast<std::size_t>(q)];
    // Snaps to the nearest cell first, so a cursor left between cells by normal walking moves in
    // whole cells from a grid point.
    Vector3 at{std::round(player.position.x), player.position.y, std::round(player.position.z)};
    if (dx != 0) {
        player.heading = dx < 0 ? 225.0f : 45.0f;
        const Vector3 next{at.x + static_cast<float>(dx), at.y, at.z};
        // Each axis is tested on its own, so a diagonal press into a wall still moves along the
        // free axis.
        if (!rules::Wall_At(next))
            at = next;
    }
    if (dz != 0) {
        player.heading = dz < 0 ? 135.0f : -45.0f;
        const Vector3 next{at.x, at.y, at.z + static_cast<float>(dz)};
        if (!rules::Wall_At(next))
            at = next;
    }
    if (dx != 0 || dz != 0)
        Anim_Prefix[static_cast<std::size_t>(q)] = "run";
    player.position = at;
}

} // namespace

void Reset_Statistics()
{
    Bomb_Limit = {1, 1};
    Blast_Range = {1, 1};
    Speed_Bonus = {0, 0};
    Pierce = {1, 1};
    Score = {0, 0};
}

void Reset_Losses() { Losses = {0, 0}; }

void Update_Player(float q_value)
{
    // Only exact 0 and 1 are players; any other value returns before any state changes.
    if (q_value != 0.0f && q_value != 1.0f)
        return;
    const int q = q_value == 0.0f ? 0 : 1;
    // The keys the settings chose (today's keys unless a player changed them).
    const auto& k = Current_Settings().keys[static_cast<std::size_t>(q)];
    PlayerControls c;
    // Once the round is over the controls stay all false, so bombs still advance below but nothing
    // is laid or walked.
    if (Round_Over == kFalse) {
        // Standing still shows the idle frames; a move below switches to running.
        Anim_Prefix[static_cast<std::size_t>(q)] = "stand";
        c.bomb = Key_Code_Down(k[kActionBomb]);
        c.up = Key_Code_Down(k[kActionUp]);
        c.down = Key_Code_Down(k[kActionDown]);
        c.left = Key_Code_Down(k[kActionLeft]);
        c.right = Key_Code_Down(k[kActionRight]);
        if (const PlayerControlsSource& source = Player_Controls())
            c = source(q, c);
    }
    // Example: a 300 ms hitch gives a Frame_Factor of 15, capped to 5, so the base speed of 0.05
    // walks 0.25 of a cell, not 0.75.
    const float move_factor = std::min(Frame_Factor, kMaxMoveFactor);
    const float step = Walk_Speed(q) * move_factor;
    if (Game_Input_Enabled == kFalse)
        return;

    // One counter serves both players, so each player's pass adds to it, and a laid bomb resets it
    // for both.
    Bomb_Cooldown += Frame_Factor;
    if (Bomb_Cooldown > kBombCooldown) {
        if (c.bomb) {
            Bomb_Cooldown = 0;
            Place_Bomb(Players[static_cast<std::size_t>(q)].position, q_value);
        }
    } else {
        Bomb_Cooldown += Frame_Factor;
    }

    Update_Bombs(q_value);

    // In editor mode, bombs are still laid and advanced before the cursor move takes the place of
    // walking.
    if (Editor_Mode != kFalse) {
        move_editor_cursor(q, c);
        return;
    }
    // Left wins over right and up over down, but a horizontal and a vertical key together make two
    // steps in one pass.
    if (c.left)
        try_move(q, 225, step);
    else if (c.right)
        try_move(q, 45, step);
    if (c.up)
        try_move(q, -45, step);
    else if (c.down)
        try_move(q, 135, step);
}

bool Place_Bomb(const Vector3& position, float q_value)
{
    int free_slot = -1;
    // Takes the lowest inactive slot; with all 50 in use, nothing is laid.
    for (int i = 0; i < kBombSlots; ++i)
        if (Bombs[static_cast<std::size_t>(i)].active == kFalse) {
            free_slot = i;
            break;
        }
    if (free_slot < 0)
        return false;
    const Vector3 cell{std::round(position.x), 0, std::round(position.z)};
    int owned = 0;
    for (const Bomb& b : Bombs) {
        if (b.active == kFalse)
            continue;
        // An occupied cell refuses a second bomb, whoever owns the first; a position of 2.4, -0.6
        // gives cell 2, -1.
        if (b.cell.x == cell.x && b.cell.z == cell.z)
            return false;
        owned += b.owner == q_value;
    }
    const std::size_t q = q_value == 0.0f ? 0 : 1;
    // Example: with a Bomb_Limit of 1 and one of the player's own bombs active, the second is
    // refused until the first explodes.
    if (static_cast<float>(owned) >= Bomb_Limit[q])
        return false;
    Bomb& b = Bombs[static_cast<std::size_t>(free_slot)];
    b.fuse = 0;
    b.active = kTrue;
    b.owner = q_value;
    b.range = Blast_Range[q];
    b.cell = b.blast_point = cell;
    rules::Add_Bomb_Object(b);
    return true;
}

void Collect_Object(const std::string& event, float id, const Vector3& position, float q_value)
{
    const std::size_t q = q_value == 0.0f ? 0 : 1;
    if (q_value != 0.0f && q_value != 1.0f)
        return;
    const std::string e = Fit_Name(event);
    Scena_3D& scene = Main_Scene();
    if (e == Fit_Name("Vybuch")) {
        Score[q] += 10;
        scene.Nastav_existenciu(id, kFalse);
        // r runs from 1 to 6, and 2 or 6 drops a bonus: a draw of 0.2 gives 2.2, r = 2, a drop.
        const int r = static_cast<int>(Game_Random() * 6 + 1);
        if (r == 2 || r == 6)
            Spawn_Bonus(position);
        return;
    }
    if (e == Fit_Name("BonusA"))
        Bomb_Limit[q] += 1;
    else if (e == Fit_Name("BonusB"))
        Blast_Range[q] += 1;
    else if (e == Fit_Name("BonusC"))
        Speed_Bonus[q] += 0.005f;
    else if (e == Fit_Name("BonusD"))
        Pierce[q] += 1;
    else
        return;
    Score[q] += 1;
    scene.Nastav_existenciu(id, kFalse);
}

void Spawn_Bonus(const Vector3& position)
{
    // Picks library index 2 to 5: a draw of 0.6 gives floor(2.4) + 2 = 4.
    const float model_id = std::floor(Game_Random() * 4) + 2;
    Manazer_Objektov_3D& library = Model_Library();
    std::string model = library.Meno_objektu(model_id);
    if (model.empty())
        return;
    Scena_3D& scene = Main_Scene();
    scene.Pridaj_objekt(model, "Predmet ", scene.Pocet_objektov(), position, 0, 0, 0, 1, library);
    scene.Pridaj_vlastnosti(model, 0, 0);
}

bool Nothing_Left_To_Win()
{
    ArenaView view;
    view.read();
    return !view.something_to_win({ArenaView::cell_at(Players[0].position), ArenaView::cell_at(Players[1].position)});
}

void Place_Camera_And_Lights()
{
    for (int q = 0; q < 2; ++q) {
        const Player& p = Players[static_cast<std::size_t>(q)];
        Nastav_Svetlo& light = Player_Light(q).nastav;
        light.Nastav_Svetlo_Pozicia({p.position.x, 2.2f, p.position.z});
        light.Nastav_Svetlo_Aktivuj_Zmeny();
    }
    // The same camera every time, the first frame of a round too.
    Camera_Pitch = 90;
    Camera_Yaw = 1;
    QuarvikVector eye{0, 0, 0};
    if (quarvik().Rotacia_Okolo_Y) {
        const QuarvikVector centre{0, 0, 0};
        const float radius = 0.5f, angle = (Camera_Yaw - 90) * kDegreesToRadians;
        quarvik().Rotacia_Okolo_Y(&eye, &centre, &radius, &angle);
    }
    Camera_Position = {eye.x, 16, eye.z};
    Update_Camera(kFalse, kFalse, kFalse);
}

void Update_Round()
{
    // Mode 1 ends as soon as nothing is left to win, before the camera is placed or the characters
    // are drawn for this frame.
    if (Game_Mode == 1 && Nothing_Left_To_Win()) {
        Round_Over = kTrue;
        return;
    }
    Place_Camera_And_Lights();
    if (Game_Mode == 2 && Hit_Registered != kFalse) {
        Round_Over = kTrue;
        return;
    }
    for (int q = 0; q < 2; ++q) {
        Player& p = Players[static_cast<std::size_t>(q)];
        // A character without a loaded model is skipped rather than drawn.
        if (!p.main_model || !p.main_loaded)
            continue;
        p.main_model->FramePrefix = Anim_Prefix[static_cast<std::size_t>(q)];
        // Lifts the model by two collision radii less a small margin, and turns it back by the
        // 45-degree heading offset.
        Set_World_Transform({p.position.x, p.position.y + 2 * Collision_Radius - 0.025f, p.position.z}, 0,
                            p.heading - 45, 0, 0.027f);
        p.main_model->render(nullptr, nullptr, 0, 0, 0, 0, 0, false);
    }
}

} // namespace blix
