#include "ui/board_input.h"

#include "engine/board.h"
#include "game/commands.h"
#include "game/edit_mode.h"
#include "game/flow.h"
#include "game/state.h"

namespace virelle {

namespace {

bool ComputerToMove() { return GameMode == AgainstComputer && SideToMove != HumanColour; }

// A full record takes no more moves, so the press would not play there.
bool IsPlayable(Square square) { return square != 0 && !IsRecordFull() && IsLegalMove(square, SideToMove); }

}  // namespace

Square SquareAtPoint(int x, int y, int width, int height) {
  int cellWidth = width / 8;
  int cellHeight = height / 8;
  // Integer division rounds towards zero: a point left of or above the
  // board would land in the first cell.
  if (x < 0 || y < 0 || cellWidth <= 0 || cellHeight <= 0) return 0;
  int column = x / cellWidth + 1;
  int row = y / cellHeight + 1;
  if (column > 8 || row > 8) return 0;
  return row * 10 + column;
}

void PressBoard(PointerButton button, int x, int y, int width, int height) {
  RunCommand(Command::BoardPress, [=] {
    Square square = SquareAtPoint(x, y, width, height);
    if (EditMode) {
      if (square != 0) EditSquare(square, button == PointerButton::Right ? White : Black);
      return;
    }
    if (ComputerToMove()) return;
    if (!IsPlayable(square)) return;
    HumanMove(square);
  });
}

void TrackBoardPointer(int x, int y, int width, int height) {
  RunCommand(Command::BoardPointer, [=] {
    Pointer shape = Pointer::Arrow;
    if (EditMode) {
      shape = Pointer::UpArrow;
    } else if (!ComputerToMove()) {
      Square square = SquareAtPoint(x, y, width, height);
      if (IsPlayable(square)) shape = Pointer::Cross;
    }
    View().SetBoardPointer(shape);
    View().SetScreenPointer(Pointer::Default);
  });
}

Pointer IndicatorPointer() { return EditMode ? Pointer::UpArrow : Pointer::Arrow; }

void TrackIndicatorPointer() {
  // Acts while Busy: during a search with the panel on, this is what lets
  // the hourglass give way over the indicators.
  RunCommand(Command::IndicatorPointer, [] { View().SetScreenPointer(Pointer::Default); });
}

}  // namespace virelle
