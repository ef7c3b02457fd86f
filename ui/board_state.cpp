/*
 * Holds the record of drawn squares and derives the counter digits and the turn mark from the
 * game's state.
 */
#include "ui/board_state.h"

#include "engine/board.h"
#include "game/state.h"

namespace virelle {

std::array<std::int32_t, 100> DrawnCells = [] {
  std::array<std::int32_t, 100> cells;
  cells.fill(-1);
  return cells;
}();

void ForgetDrawnCells() {
  for (int square = 1; square < 100; ++square) DrawnCells[square] = -1;
}

// 37 gives '3' and '7'; only 0 to 99 yield two digits.
std::array<char, 3> CounterText(std::int32_t discs) {
  return {static_cast<char>('0' + discs / 10), static_cast<char>('0' + discs % 10), '\0'};
}

bool MarksSideToMove(std::int32_t colour) {
  return SideToMove == colour && PassCount < 2 && DiscCount[Black] + DiscCount[White] < 64;
}

}  // namespace virelle
