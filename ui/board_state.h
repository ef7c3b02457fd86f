// What the board view has drawn, and the small facts its drawing depends on.
#pragma once

#include <array>
#include <cstdint>

#include "engine/types.h"

namespace virelle {

// Per square, the Board value that was current when the square was last
// drawn; -1 (never a playing square's value) until then.
extern std::array<std::int32_t, 100> DrawnCells;

void ForgetDrawnCells();  // entries 1..99 back to -1
// A disc count as two digits: "02", "64".
std::array<char, 3> CounterText(std::int32_t discs);
// The blue frame marks this colour's indicator: its side is to move and the
// game is not over.
bool MarksSideToMove(std::int32_t colour);

}  // namespace virelle
