// The 40 level titles in play order; each is also the name of its map file.
#pragma once
#include <array>
#include <string_view>

namespace plinkmedia {

// Replacing these strings changes what levels are called and which map files are looked for.
// Spaces, capitals and apostrophes stay exactly as written. More than 40 entries fails to compile,
// while fewer would leave empty views at the end.
inline constexpr std::array<std::string_view, 40> kLevelTitles = {
    "go easy on me",
    "dutchie land",
    "oh deer",
    "arrr matey",
    "core dump",
    "have a heart",
    "dilbert",
    "bad to the bone",
    "diamond",
    "blue screen of death",
    "i sea turtle",
    "full of air",
    "it was a purple elephant i tell ya",
    "it's a kind of magic",
    "balls balls and balls",
    "open wide and say AAAH",
    "beware of the penguin",
    "sideways",
    "Simple Directmedia Layer",
    "milk and sugar",
    "rattle and snake",
    "oh christmas tree",
    "rainy day",
    "what you pointing at",
    "something fishy",
    "watch your fingers",
    "heavy traffic",
    "space invaders",
    "sponge bob",
    "triangular",
    "stop bugging me",
    "tutti fruity",
    "wakka wakka wakka",
    "that russian game",
    "quibbet is cool",
    "watch the birdy",
    "take your time",
    "won't let the sun go down on me",
    "x factor",
    "psychedelic earthworm",
};

}  // namespace plinkmedia
