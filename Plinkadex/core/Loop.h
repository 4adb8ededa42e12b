// The program's frame: events, fixed 25 ms game steps, game-state transitions and the
// per-frame state changes around drawing.
#pragma once

#include <string>

namespace plinkadex {

struct Context;
struct InputEvent;

constexpr unsigned kStepMs = 25;
// Frame period of play, about 60 a second.
constexpr unsigned kFrameMs = 16;
// The intro's and the menu's stars move twice per step: the pace they always had when
// each of a step's two loop passes drew a frame, now kept by the step clock so a pass
// that has nothing new to show draws nothing.
constexpr int kMenuStarMovesPerStep = 2;

// Everything after the screen is open: the first level (or the given map), the music, the
// star field and the step clock. mapTitle empty: start at the intro.
void StartGame(Context& context, const std::string& mapTitle);
// One pass of the main loop: sleep, events, steps, transitions, frame.
void RunPass(Context& context);
void HandleEvent(Context& context, const InputEvent& event);
// One 25 ms step of game time.
void RunStep(Context& context);
// Ball, bricks, bonuses and floaters; only while a ball is in play.
void GameStep(Context& context);
// Once per frame in the game.
void GameStateTransitions(Context& context);
// State changes of the frame (intro end, exit) around the host's drawing.
void DrawFrame(Context& context);
// Puts the pointer back to the centre of the window for play; motion that was made
// before (while the menu or the pause had the pointer free) is forgotten until the
// warp's echo arrives or a few steps have passed, so the paddle does not jump.
void RecentrePointer(Context& context);
// Empties every list; the star field goes too.
void ShutDown(Context& context);

}  // namespace plinkadex
