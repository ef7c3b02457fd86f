/*
 * Collects the aids' marks as bit flags for each square, then filters them by what the square
 * holds.
 */
#include "ui/board_marks.h"

#include "engine/board.h"
#include "game/record_list.h"
#include "game/state.h"

namespace virelle {

BoardMarks ShownMarks;
std::array<std::uint8_t, 100> DrawnMarks{};

BoardMarks TakeBoardMarks(const Aids& aids, Square hint) {
  BoardMarks taken;
  if (hint != 0) taken.marks[hint] |= HintMark;
  if (aids.lastMove) {
    if (const Square last = LastPlayedSquare(); last != 0) taken.marks[last] |= LastMoveMark;
  }
  if (aids.possibleMoves && !EditMode && !IsGameOver() && IsHumansTurn()) {
    for (Square square = 11; square <= 88; ++square) {
      if (Board[square] == Empty && IsLegalMove(square, SideToMove)) taken.marks[square] |= PossibleMoveMark;
    }
  }
  return taken;
}

// Marks 5 (last move and hint) leave 1 on a disc and 4 on an empty square; content that is neither
// shows none.
std::uint8_t MarksOnCell(std::uint8_t marks, std::int32_t content) {
  const bool disc = content == Black || content == White;
  std::uint8_t allowed = NoMark;
  if (disc) allowed = LastMoveMark;
  if (content == Empty) allowed = PossibleMoveMark | HintMark;
  return static_cast<std::uint8_t>(marks & allowed);
}

}  // namespace virelle
