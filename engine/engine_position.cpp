/*
 * Copies a position between a value and the engine's globals, resetting the counts along with the
 * board.
 */
#include "engine/engine_position.h"

#include "engine/board.h"
#include "engine/sides.h"

namespace virelle {

PositionValue PositionOnEngine() { return PositionValue::OfBoard(Board, SideToMove); }

void PutOnEngine(const PositionValue& position) {
  // Cells outside the 64 squares keep this value.
  Board.fill(Border);
  for (int bit = 0; bit < 64; ++bit) Board[SquareOfBit(bit)] = position.At(SquareOfBit(bit));
  DiscCount = {0, position.CountOf(Black), position.CountOf(White)};
  SideToMove = position.side;
  MoveCount = 0;
}

}  // namespace virelle
