/*
 * Until changed, the human plays Black and moves first, against level 4.
 */
#include "engine/sides.h"

#include "engine/types.h"

namespace virelle {

std::int32_t SideToMove = Black;
std::int32_t HumanColour = Black;
std::int32_t ComputerColour = White;
std::int32_t Level = 4;

}  // namespace virelle
