// The head-up display: the bonus icons down both sides with each player's
// figures on them, and along the top the mode, both players' names, scores
// (or in a duel the hits taken) and the duel's losses. Player 1 (blue) has
// the left side, player 0 (red) the right one, each written in its colour.
//
// At 640 x 480 the arena's walls reach to about 32 pixels from the sides and
// 36 from the top, so nothing but the icons stands beside them: the figures
// sit on the icons' lower corners, the scores and names in the strip above
// the top wall.
#include "GameRules.h"

#include <cstdio>

#include "FrontEndScreens.h"
#include "Help.h"

namespace blix {

namespace {

constexpr float kIconTops[4] = {2, 36, 70, 104};
constexpr const char* kIconLetters[4] = {"A", "B", "C", "D"};
constexpr std::uint32_t kShadow = 0xFF000000u;

std::string one_decimal(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(value));
    return With_Decimal_Mark(text);
}

float text_width(const std::string& text) { return Text_Width(text, Font_Size); }

// Text with a dark shadow, readable over the floor and the icons.
void draw_shadowed(const std::string& text, float top, float left, std::uint32_t color)
{
    Draw_Text(text, top + 1, left + 1, kShadow);
    Draw_Text(text, top, left, color);
}

struct Side {
    std::size_t player;
    bool left;          // the left side of the screen
    float icon_left;    // x of the side's icons
    std::uint32_t color;
    const char* name;
};

constexpr Side kSides[2] = {{1, true, 2, kPlayerColors[1], "MODRÝ"}, {0, false, 606, kPlayerColors[0], "ČERVENÝ"}};

// The top strip: two lines above the arena's top wall.
constexpr float kTopLine = 1, kSecondLine = 18, kStripInset = 40;

} // namespace

void Add_Bonus_Icons()
{
    Manazer_Objektov_2D& overlays = Overlays();
    for (float left : {2.0f, 606.0f})
        for (int i = 0; i < 4; ++i)
            overlays.Pridaj_plochu2D(left, kIconTops[i], 32, 32, true,
                                     Media_Paths.Maps + "bonus" + kIconLetters[i] + ".bmp", kIconLetters[i]);
}

float Text_Width(const std::string& text, float points)
{
    float characters = 0;
    for (unsigned char c : text)
        characters += (c & 0xC0) != 0x80;
    return characters * points * 0.8f;
}

std::string Mode_Title() { return Game_Mode == 2 ? "súboj na 3 zásahy" : "zápas o body"; }

std::string Side_Tally(std::size_t q)
{
    return Game_Mode == 2 ? "Zásahy : " + Number_To_Text(Losses[q]) : "Score : " + Number_To_Text(Score[q]);
}

void Draw_Head_Up_Display()
{
    const float u = Font_Size + 3;
    for (const Side& s : kSides) {
        const std::size_t q = s.player;
        // The figures on the lower right corner of their icons.
        const std::string figures[4] = {Number_To_Text(Bomb_Limit[q]), Number_To_Text(Blast_Range[q]),
                                        one_decimal(Speed_Bonus[q] * 100 + 1), Number_To_Text(Pierce[q])};
        for (int i = 0; i < 4; ++i)
            draw_shadowed(figures[i], kIconTops[i] + 32 - u - 1, s.icon_left + 33 - text_width(figures[i]), s.color);
        // Name with its marker, and the score or hits, flush with the side.
        const std::string name = s.left ? "● " + std::string(s.name) : std::string(s.name) + " ●";
        const std::string tally = Side_Tally(q);
        const float name_left = s.left ? kStripInset : Screen_Width - kStripInset - text_width(name);
        const float tally_left = s.left ? kStripInset : Screen_Width - kStripInset - text_width(tally);
        draw_shadowed(name, kTopLine, name_left, s.color);
        draw_shadowed(tally, kSecondLine, tally_left, s.color);
    }
    const std::string title = Mode_Title();
    draw_shadowed(title, kTopLine, (Screen_Width - text_width(title)) / 2, 0xFFFFE08Au);
    draw_shadowed(Number_To_Text(Losses[0]) + " : " + Number_To_Text(Losses[1]), kSecondLine, 25 * u, 0xFFFFFFFFu);
}

} // namespace blix
