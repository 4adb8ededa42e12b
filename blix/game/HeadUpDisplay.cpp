// The head-up display: the bonus icons down both sides and, beside them, each
// player's statistics, with the scores below and the duel's losses on top.
#include "GameRules.h"

#include <cstdio>

#include "FrontEndScreens.h"
#include "Help.h"

namespace blix {

namespace {

constexpr float kIconTops[4] = {2, 36, 70, 104};
constexpr const char* kIconLetters[4] = {"A", "B", "C", "D"};

std::string one_decimal(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(value));
    return text;
}

} // namespace

void Add_Bonus_Icons()
{
    Manazer_Objektov_2D& overlays = Overlays();
    for (float left : {2.0f, 606.0f})
        for (int i = 0; i < 4; ++i)
            overlays.Pridaj_plochu2D(left, kIconTops[i], 32, 32, true,
                                     Media_Paths.Maps + "bonus" + kIconLetters[i] + ".bmp", kIconLetters[i]);
}

void Draw_Head_Up_Display()
{
    const float u = Font_Size + 3;
    // Player 1 on the left, player 0 on the right.
    const struct {
        std::size_t player;
        float score_left, stats_left;
    } columns[2] = {{1, 0.2f * u, 3 * u}, {0, 46 * u, 49 * u}};
    for (const auto& c : columns) {
        const std::size_t q = c.player;
        Draw_Text("Score : " + Number_To_Text(Score[q]), 12 * u, c.score_left);
        Draw_Text(Number_To_Text(Bomb_Limit[q]), u, c.stats_left);
        Draw_Text(Number_To_Text(Blast_Range[q]), 4 * u, c.stats_left);
        Draw_Text(one_decimal(Speed_Bonus[q] * 100 + 1), 6.5f * u, c.stats_left);
        Draw_Text(Number_To_Text(Pierce[q]), 9.5f * u, c.stats_left);
    }
    Draw_Text(Number_To_Text(Losses[0]) + " : " + Number_To_Text(Losses[1]), u, 25 * u);
}

} // namespace blix
