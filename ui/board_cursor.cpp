/*
 * Copies what the board shows out of the live game state into ShownPicture and places the keyboard
 * cursor. RestCursor searches that copy, so it should follow a fresh TakeBoardPicture. Squares are
 * numbered row * 10 + column, both from 1 to 8.
 */
#include "ui/board_cursor.h"

#include <algorithm>

#include "engine/board.h"
#include "game/aids.h"
#include "game/record_list.h"
#include "game/state.h"
#include "ui/board_state.h"

namespace virelle {

BoardPicture ShownPicture;
BoardCursor Cursor;

namespace {

bool HumanMayPlay() {
  // HumanColour counts only against the computer; otherwise both sides may play.
  return !IsGameOver() && !(GameMode == AgainstComputer && SideToMove != HumanColour);
}

}  // namespace

void TakeBoardPicture() {
  const bool humanMayPlay = HumanMayPlay();
  for (Square square = 11; square <= 88; ++square) {
    const std::int32_t cell = Board[square];
    ShownPicture.content[square] = cell == Black || cell == White ? cell : Empty;
    // Tests the raw cell, not the copied content, because the line above turns anything that is
    // not a disc into Empty.
    ShownPicture.playable[square] = cell == Empty && humanMayPlay && IsLegalMove(square, SideToMove);
  }
  ShownPicture.lastMove = ChosenAids.lastMove ? LastPlayedSquare() : 0;
  for (std::int32_t colour : {Black, White}) {
    ShownPicture.discs[colour] = DiscCount[colour];
    ShownPicture.marked[colour] = MarksSideToMove(colour);
  }
}

// `number` serves only Column and Row and is clamped, so 0 acts as 1 and 9 as 8. Left from 34
// gives 33; Left from 31 stays at 31.
Square CursorTarget(Square from, CursorStep step, int number) {
  int row = from / 10;
  int column = from % 10;
  switch (step) {
    case CursorStep::Left: column = std::max(1, column - 1); break;
    case CursorStep::Right: column = std::min(8, column + 1); break;
    case CursorStep::Up: row = std::max(1, row - 1); break;
    case CursorStep::Down: row = std::min(8, row + 1); break;
    case CursorStep::RowStart: column = 1; break;
    case CursorStep::RowEnd: column = 8; break;
    case CursorStep::Column: column = std::clamp(number, 1, 8); break;
    case CursorStep::Row: row = std::clamp(number, 1, 8); break;
  }
  return row * 10 + column;
}

Square FirstPlayable(const BoardPicture& picture) {
  for (int row = 1; row <= 8; ++row) {
    for (int column = 1; column <= 8; ++column) {
      if (picture.playable[row * 10 + column]) return row * 10 + column;
    }
  }
  return 0;
}

void RestCursor() {
  if (Cursor.shown) return;
  // With no playable square the cursor stays where it was.
  if (Square first = FirstPlayable(ShownPicture); first != 0) Cursor.square = first;
}

}  // namespace virelle
