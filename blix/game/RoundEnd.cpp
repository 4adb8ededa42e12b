// What happens once a round is over: about two seconds of the arena still
// running without input, then the winner pause with its picture (and the
// final scores) or the duel's banner between rounds, then a new duel round
// or the menu.
#include "GameRules.h"

#include "FrontEndScreens.h"
#include "Help.h"
#include "Inicializacia.h"
#include "SubMain.h"

#include <vector>

namespace blix {

namespace {

// The final scores and the banner's hits: a larger font, low on the
// pictures, where they leave room for it.
constexpr float kTallyPoints = 16, kTallyTop = 428, kTallyLine = 26;
// Round_End_Timer grows by two Frame_Factor units a pass: one second.
constexpr float kEarlyLeave = 100;

// A full-screen picture (none: a black frame) with centred lines of text
// written over its lower part.
void show_screen(const char* file, const std::vector<std::string>& lines = {})
{
    Manazer_Objektov_2D& overlays = Overlays();
    overlays.Reset_2D();
    if (file)
        overlays.Pridaj_plochu2D(0, 0, Screen_Width, Screen_Height, true, Media_Paths.Plocha + file, "");
    Begin_Frame();
    overlays.Render2D();
    float top = kTallyTop;
    for (const std::string& line : lines) {
        const float left = (Screen_Width - Text_Width(line, kTallyPoints)) / 2;
        Draw_Text(line, top + 2, left + 2, 0xFF000000u);
        Draw_Text(line, top, left, 0xFFFFF4D0u);
        top += kTallyLine;
    }
    End_Frame();
}

void show_picture(const std::string& file) { show_screen(file.c_str()); }

// Both players' scores, or in a duel the hits each has taken.
std::string tally()
{
    if (Game_Mode == 2)
        return "Zásahy: červený " + Number_To_Text(Losses[0]) + " – modrý " + Number_To_Text(Losses[1]);
    return "Body: červený " + Number_To_Text(Score[0]) + " – modrý " + Number_To_Text(Score[1]);
}

bool any_key_down()
{
    if (!Read_Key_State())
        return false;
    for (std::uint8_t k : Key_State)
        if (k != 0)
            return true;
    return false;
}

// After leaving a screen early: the key goes up before the menu reads keys,
// so the press that left the match does not choose on the menu too.
void wait_for_keys_up()
{
    while (Running != kFalse && any_key_down()) {
        Pump_Messages();
        if (Main_Window)
            Main_Window->pace_pass();
    }
}

// Whether the match ends after this round's pause.
bool match_ends()
{
    return Match_Aborted != kFalse || Game_Mode == 1 || Losses[0] >= 3 || Losses[1] >= 3;
}

// The winner picture of the match so far, or none (equal scores).
const char* winner_picture()
{
    const char* picture = nullptr;
    if (Losses[0] >= 3)
        picture = "vyhralm.bmp";
    else if (Losses[1] >= 3)
        picture = "vyhralc.bmp";
    if (Game_Mode == 1) {
        if (Score[0] > Score[1])
            picture = "vyhralc.bmp";
        else if (Score[0] < Score[1])
            picture = "vyhralm.bmp";
    }
    return picture;
}

// The winner pause: a loop of its own that draws only the picture. It keeps
// the window alive (messages pumped, a close request honoured) and never
// spins faster than the display.
//
// At the end of a match it shows both final scores (or hits) with the
// winner's picture, and a key pressed after the first second leaves early;
// between duel rounds it shows the banner of who was caught and the hits.
void winner_pause()
{
    const bool match_over = match_ends();
    call_hook(game_hooks().Hide_Editors);
    // A key already held when the pause began is not a press.
    bool key_was_down = any_key_down();
    Create_Font("Curier NEW", kTallyPoints);
    for (;;) {
        Update_Frame_Timing(6);
        Round_End_Timer += Frame_Factor;
        if (Round_End_Timer > 200.0f)
            return;
        Round_End_Timer += Frame_Factor;
        const char* picture = winner_picture();
        if (!match_over)
            show_screen(Last_Caught == 0 ? "zasahc.bmp" : "zasahm.bmp", {tally()});
        else if (picture || Match_Aborted == kFalse)
            show_screen(picture, {tally()});  // equal scores: no picture, the scores on black
        else if (Main_Window)
            Main_Window->pace_pass();
        Pump_Messages();
        Keep_Menu_Key_Presses();
        if (Running == kFalse)
            return;
        const bool key_down = any_key_down();
        if (match_over && Round_End_Timer > kEarlyLeave && key_down && !key_was_down) {
            wait_for_keys_up();
            return;
        }
        key_was_down = key_down;
    }
}

} // namespace

RoundEndOutcome Round_End_Sequence()
{
    if (Game_Mode == 1 && Match_Aborted != kFalse) {
        call_hook(game_hooks().Hide_Editors);
        show_picture("koniec hry.bmp");
    }
    Round_End_Timer += Frame_Factor;
    if (Round_End_Timer <= 200.0f) {
        Round_End_Timer += Frame_Factor;
        return RoundEndOutcome::Continue;
    }
    Round_End_Timer = 0;
    winner_pause();
    if (Running == kFalse)
        return RoundEndOutcome::Continue;  // the game loop ends the program at its next pass
    if (match_ends()) {
        Return_To_Front_End();
        return RoundEndOutcome::FrontEnd;
    }
    Create_Font("Curier NEW", Font_Size);
    Hit_Registered = kFalse;
    Round_Over = kFalse;
    Round_End_Timer = 0;
    call_hook(game_hooks().Setup_Level, static_cast<int>(Selected_Level));
    return RoundEndOutcome::NewRound;
}

} // namespace blix
