// The rules of the arena game: two players on one keyboard, bombs on the grid
// cells, blasts along the four axis directions, crates worth 10 points, four
// bonuses worth 1 point and a better statistic each, the score match (mode 1)
// and the duel to three losses (mode 2).
//
// The state is process-wide like the shell's: the game loop calls
// Update_Player(0), Update_Player(1) and Update_Round every frame, and the
// round start, head-up display and round-end sequence through the hooks.
// Everything runs on the shell's globals (Frame_Factor, Game_Mode,
// Round_Over...), the collision library's box database, the main scene and
// the bomb scene, so tests drive it on the headless device with a scripted
// keyboard, a set Frame_Factor and a scripted random source.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "GameHooks.h"
#include "Globals.h"
#include "MD2_Load.h"

namespace blix {

// Movement takes at most this Frame_Factor (100 ms) per pass: the long pause
// of a level load or a covered window must not carry a player through a wall.
// Timers and fuses keep the full value.
constexpr float kMaxMoveFactor = 5.0f;

struct Player {
    std::unique_ptr<MD2_Load> main_model;
    std::unique_ptr<MD2_Load> weapon_model;  // never loaded
    std::unique_ptr<MD2_Load> armour_model;  // never loaded
    bool main_loaded = false, weapon_loaded = false, armour_loaded = false;
    Truth no_update = kFalse;
    Vector3 position{};
    float pitch = 0;    // degrees
    float heading = 0;  // degrees: 225 left, 45 right, -45 up, 135 down
};

struct Bomb {
    float range = 0;
    // Counts up from 0 by Frame_Factor. Kept as a float so a bomb explodes
    // after the same time at any frame rate (whole steps would stall it as
    // soon as a frame is shorter than 10 ms).
    float fuse = 0;
    Truth active = kFalse;
    Vector3 blast_point{};
    Vector3 cell{};
    float owner = 0;
};

constexpr int kBombSlots = 50;

extern std::array<Player, 2> Players;
// Per-player statistics, index = player; set at every round start.
extern std::array<float, 2> Bomb_Limit, Blast_Range, Speed_Bonus, Pierce, Score;
// Lost duel rounds; reset on the menu, not at round start.
extern std::array<float, 2> Losses;
// The player the last duel hit caught (0 or 1), for the banner between rounds.
extern int Last_Caught;
extern std::array<Bomb, kBombSlots> Bombs;
// One cooldown shared by both players, never reset.
extern float Bomb_Cooldown;
// Frame_Factor time the cooldown must pass before a bomb may be laid again.
constexpr float kBombCooldown = 20.0f;

// Cells player q walks per Frame_Factor unit: the base pace and the speed bonus.
inline float Walk_Speed(int q) { return Speed_Bonus[static_cast<std::size_t>(q)] + 0.05f; }

// The rules' random numbers, uniform in [0, 1): the shell's generator unless a
// test sets another.
extern std::function<float()> Game_Random;

// Round start: the statistics back to their start values.
void Reset_Statistics();
void Reset_Losses();

// One player's keys, bomb laying, bombs and movement (`q` 0 or 1; any other
// value does nothing).
void Update_Player(float q);
// Round-end test, the players' lights, the camera and both characters.
void Update_Round();
// The players' lights and the camera only (Update_Round places them too).
void Place_Camera_And_Lights();
// The score match's end: no crate left that a blast can break and no bonus
// left that a player can reach (an arena without crates ends at once).
bool Nothing_Left_To_Win();
bool Place_Bomb(const Vector3& position, float q);
// Advances every fuse and explodes the ripe bombs (`p` plays the sound).
void Update_Bombs(float p);
void Collect_Object(const std::string& event, float id, const Vector3& position, float q);
void Spawn_Bonus(const Vector3& position);

// The players' colours on the screen (0xAARRGGBB): red, blue.
constexpr std::uint32_t kPlayerColors[2] = {0xFFFF6A50u, 0xFF6AA8FFu};

// The head-up display: the eight bonus icons (at round start) and the texts.
void Add_Bonus_Icons();
void Draw_Head_Up_Display();
// The mode as the display writes it ("zápas o body", "súboj na 3 zásahy"),
// and player q's score (score match) or hits taken (duel), labelled.
std::string Mode_Title();
std::string Side_Tally(std::size_t q);
// A rough pixel width of a UTF-8 text in the game's font at `points`, enough
// to set it centred or flush right.
float Text_Width(const std::string& text, float points);
// Runs at the top of each game pass while Round_Over is set.
RoundEndOutcome Round_End_Sequence();

} // namespace blix
