// The keys that work beside the players' own: "M" mutes and unmutes the
// sound anywhere, and "P" pauses a local match. A paused match stands
// still: the players, fuses, particles and the round's timers wait, the
// picture is dimmed with "pauza" over it. "P" again, or the game window
// getting the focus back, resumes it; losing the focus pauses it (not with
// the editors open, whose windows take the focus on purpose).
#pragma once

namespace blix {

// Whether the match is paused now.
bool Game_Paused();
void Set_Game_Paused(bool paused);

// Reads "M" (once per press) and mutes or unmutes, saving the settings.
// True when it switched.
bool Poll_Mute_Key();
// Reads "P" (once per press) in a match and pauses or resumes. True when it switched.
bool Poll_Pause_Key();
// The game window's focus changed: pauses a match on a loss, resumes on a gain.
void Game_Focus_Changed(bool gained);

// Dims what was drawn of this frame and writes "pauza" in the middle.
void Draw_Pause_Screen();

// Sends the settings' volume and mute to the window's sound.
void Apply_Sound_Settings();
// The player resized the window: remembered in the settings when it changed.
void Remember_Window_Size(int width, int height);

} // namespace blix
