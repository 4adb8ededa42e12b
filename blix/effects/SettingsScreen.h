// The settings page (menu key "9"): both players' keys, the effects volume
// and mute, the window or full screen at start and the computer opponent's
// level. Up and Down choose a line, Enter changes it (on a key line: waits
// for the key to bind; Escape there cancels), Left and Right step a value,
// Escape goes back to the menu. Every change is saved at once.
#pragma once

#include "GameHooks.h"

namespace blix {

// Builds the page (its picture) and starts on the first line.
void Show_Settings_Screen();
// One pass of the page's keys.
SettingsPageOutcome Settings_Screen_Keys();
// The page's lines over its picture.
void Draw_Settings_Screen();

// The line the page stands on and what it last told (for tests).
int Settings_Screen_Line();
const std::string& Settings_Screen_Message();

// Sets the shell's settings-page hooks.
void Install_Settings_Screen();

} // namespace blix
