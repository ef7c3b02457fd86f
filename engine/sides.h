// Who plays which colour, whose turn it is and how strong the computer plays.
// The game flow owns these; the rules engine and the computer player read them.
#pragma once

#include <cstdint>

namespace virelle {

extern std::int32_t SideToMove;      // 1 or 2
extern std::int32_t HumanColour;     // 1 or 2; 3 after a new two-player game
extern std::int32_t ComputerColour;  // always 3 - HumanColour
extern std::int32_t Level;           // 1..12

}  // namespace virelle
