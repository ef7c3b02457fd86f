#include "ui/board_input.h"

#include "engine/board.h"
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
  if (Busy) return;
  if (EditMode) {
    EditSquare(button, x, y, width, height);
    return;
  }
  if (ComputerToMove()) return;
  Square square = SquareAtPoint(x, y, width, height);
  if (!IsPlayable(square)) return;
  HumanMove(square);
}

void EditSquare(PointerButton button, int x, int y, int width, int height) {
  Square square = SquareAtPoint(x, y, width, height);
  if (square == 0) return;
  std::int32_t colour = button == PointerButton::Right ? White : Black;
  Board[square] = Board[square] == colour ? Empty : colour;
  MoveCount = 0;
  RedoLimit = 0;
  PassCount = 0;
  RecountDiscs();
  View().RefreshBoard();
  View().RefreshStatus();
}

void TrackBoardPointer(int x, int y, int width, int height) {
  if (Busy) return;
  Pointer shape = Pointer::Arrow;
  if (EditMode) {
    shape = Pointer::UpArrow;
  } else if (!ComputerToMove()) {
    Square square = SquareAtPoint(x, y, width, height);
    if (IsPlayable(square)) shape = Pointer::Cross;
  }
  View().SetBoardPointer(shape);
  View().SetScreenPointer(Pointer::Default);
}

void ChooseSideToMove(std::int32_t colour) {
  // A click while a search, an undo, a redo or a load runs would change the
  // turn under that operation's feet.
  if (Busy || !EditMode || SideToMove == colour) return;
  SideToMove = colour;
  MoveCount = 0;
  RedoLimit = 0;
  PassCount = 0;
  View().RefreshStatus();
  PlayerChoice = 3;
  GameMode = TwoPlayers;
  View().UpdatePlayerMenu();
}

Pointer IndicatorPointer() { return EditMode ? Pointer::UpArrow : Pointer::Arrow; }

void TrackIndicatorPointer() {
  // No Busy test: during a search with the panel on, this is what lets the
  // hourglass give way over the indicators.
  View().SetScreenPointer(Pointer::Default);
}

}  // namespace virelle
