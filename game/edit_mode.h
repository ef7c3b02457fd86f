// Setting up a position in edit mode: discs put on and taken off the board,
// and the side to move chosen on the side indicators.
#pragma once

#include <cstdint>

#include "engine/types.h"

namespace virelle {

// Puts a disc of `colour` on the square, or takes it off when it is already
// there; the position becomes the game's start position.
void EditSquare(Square square, std::int32_t colour);

// In edit mode, `colour` is to move and the game goes on between two players.
void ChooseSideToMove(std::int32_t colour);

}  // namespace virelle
