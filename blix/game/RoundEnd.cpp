// What happens once a round is over: about two seconds of the arena still
// running without input, then the winner pause with its picture, then a new
// duel round or the menu.
#include "GameRules.h"

#include "FrontEndScreens.h"
#include "Help.h"
#include "Inicializacia.h"
#include "SubMain.h"

namespace blix {

namespace {

void show_picture(const std::string& file)
{
    Manazer_Objektov_2D& overlays = Overlays();
    overlays.Reset_2D();
    overlays.Pridaj_plochu2D(0, 0, Screen_Width, Screen_Height, true, Media_Paths.Plocha + file, "");
    Begin_Frame();
    overlays.Render2D();
    End_Frame();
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
void winner_pause()
{
    for (;;) {
        Update_Frame_Timing(6);
        Round_End_Timer += Frame_Factor;
        if (Round_End_Timer > 200.0f)
            return;
        Round_End_Timer += Frame_Factor;
        if (const char* picture = winner_picture())
            show_picture(picture);
        else if (Main_Window)
            Main_Window->pace_pass();
        Pump_Messages();
        Keep_Menu_Key_Presses();
        if (Running == kFalse)
            return;
    }
}

} // namespace

RoundEndOutcome Round_End_Sequence()
{
    if (Game_Mode == 1 && Match_Aborted != kFalse)
        show_picture("koniec hry.bmp");
    Round_End_Timer += Frame_Factor;
    if (Round_End_Timer <= 200.0f) {
        Round_End_Timer += Frame_Factor;
        return RoundEndOutcome::Continue;
    }
    Round_End_Timer = 0;
    winner_pause();
    if (Running == kFalse)
        return RoundEndOutcome::Continue;  // the game loop ends the program at its next pass
    if (Match_Aborted != kFalse || Game_Mode == 1 || Losses[0] >= 3 || Losses[1] >= 3) {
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
