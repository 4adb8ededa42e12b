/*
 * Keeps the run's single Settings, gives each action and opponent its name, and checks a key
 * binding before making it. Bind_Key checks four things in turn: the player and action exist, the
 * key has a label, the game does not reserve the key, and no other slot holds it. It writes only
 * after every check passes, so a refusal leaves the settings unchanged.
 */
#include "Settings.h"

#include "KeyLabels.h"

namespace blix {

namespace {

// Keys that keep their meaning in play whatever is bound: leave, pause, mute
// and full screen.
constexpr std::uint8_t kReserved[] = {0x01, 0x19, 0x32, 0x57};

// Indexed like the players of Settings::keys, 0 red and 1 blue, and used only in Bind_Key's
// refusal message.
const char* const kPlayerNames[2] = {"červený", "modrý"};

} // namespace

const char* Action_Word(int action)
{
    static const char* const kActionWords[kActionCount] = {"hore", "dole", "vľavo", "vpravo", "bomba"};
    return action >= 0 && action < kActionCount ? kActionWords[action] : "";
}

Settings& Current_Settings()
{
    static Settings settings;
    return settings;
}

const char* Action_Name(int action)
{
    static const char* const names[kActionCount] = {"up", "down", "left", "right", "bomb"};
    return action >= 0 && action < kActionCount ? names[action] : "";
}

const char* Opponent_Name(Opponent opponent)
{
    switch (opponent) {
    case Opponent::Easy: return "easy";
    case Opponent::Hard: return "hard";
    default: return "normal";
    }
}

// Copies only the keys of a freshly built Settings; volume, window, opponent and kept lines stay
// as they are.
void Default_Keys(Settings& settings) { settings.keys = Settings{}.keys; }

std::string Bind_Key(Settings& settings, int player, int action, std::uint8_t scan_code)
{
    if (player < 0 || player > 1 || action < 0 || action >= kActionCount)
        return "taká akcia nie je";
    const std::string label = Key_Label(scan_code);
    if (label.empty())
        return "tento kláves sa nedá priradiť";
    for (std::uint8_t reserved : kReserved)
        if (scan_code == reserved)
            return label + " patrí hre (Esc, P, M, F11)";
    // The slot being bound is skipped, so binding a key it already holds succeeds; the first other
    // holder found, red before blue, is named.
    for (int q = 0; q < 2; ++q)
        for (int a = 0; a < kActionCount; ++a)
            if ((q != player || a != action) && settings.keys[q][a] == scan_code)
                return label + " už má " + kPlayerNames[q] + " " + Action_Word(a);
    settings.keys[player][action] = scan_code;
    return {};
}

} // namespace blix
