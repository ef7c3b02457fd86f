/*
 * Converts between the one-line text of a position and the engine's shared board state. Text is
 * parsed and checked into a separate Position before anything global is touched, so bad input
 * raises an error and leaves the board as it was. Reading, installing and writing back all go
 * through the same square numbering, which keeps the three in step.
 */
#include "tools/position.h"

#include "engine/board.h"
#include "engine/sides.h"
#include "tools/command_line.h"

namespace virelle::tool {
namespace {

constexpr std::size_t SquareCount = 64;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// -1 for a character that stands for no square content.
std::int32_t CellOf(char c) {
  switch (c) {
    case 'X':
    case '*':
      return Black;
    case 'O':
      return White;
    case '-':
    case '.':
      return Empty;
    default:
      return -1;
  }
}

std::string Printable(char c) {
  // The cast matters where char is signed: a byte such as 0xC3 would otherwise be negative, fall
  // below 0x20 and be reported as a control character.
  if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return "a control character";
  return std::string("'") + c + "'";
}

// Gives row * 10 + column, both counted from 1: index 0 gives 11 (A1), index 27 gives row 4,
// column 4, so 44 (D4), and index 63 gives 88 (H8).
Square SquareAt(std::size_t index) {
  return static_cast<Square>((index / 8 + 1) * 10 + index % 8 + 1);
}

}  // namespace

Position ParsePosition(std::string_view text) {
  Position position;
  std::size_t squares = 0;
  while (squares < text.size() && !IsBlank(text[squares])) ++squares;
  if (squares != SquareCount) {
    throw CommandLineError("position has " + std::to_string(squares) +
                           " square characters before the side to move, not 64");
  }
  for (std::size_t i = 0; i < SquareCount; ++i) {
    const std::int32_t cell = CellOf(text[i]);
    if (cell < 0) {
      throw CommandLineError("position: square " + std::string(SquareName(SquareAt(i)).c_str()) +
                             " is " + Printable(text[i]) + ", not X, *, O, - or .");
    }
    position.cells[i] = cell;
  }
  // Exactly 64 non-blank characters came first, so the text either ends here or goes on with a
  // blank.
  std::size_t side = SquareCount;
  while (side < text.size() && IsBlank(text[side])) ++side;
  if (side == text.size()) throw CommandLineError("position: no side to move after the squares");
  switch (text[side]) {
    case 'X':
    case '*':
      position.sideToMove = Black;
      break;
    case 'O':
      position.sideToMove = White;
      break;
    default:
      throw CommandLineError("position: the side to move is " + Printable(text[side]) +
                             ", not X, * or O");
  }
  return position;
}

void SetUpPosition(const Position& position) {
  // The ring survives the loop below because SquareAt yields only rows and columns from 1 to 8.
  Board.fill(Border);
  DiscCount = {0, 0, 0};
  for (std::size_t i = 0; i < SquareCount; ++i) {
    const std::int32_t cell = position.cells[i];
    Board[SquareAt(i)] = cell;
    if (cell != Empty) ++DiscCount[cell];
  }
  SideToMove = position.sideToMove;
  MoveCount = 0;
}

std::string CurrentPosition() {
  std::string text;
  for (std::size_t i = 0; i < SquareCount; ++i) {
    const std::int32_t cell = Board[SquareAt(i)];
    text += cell == Black ? 'X' : cell == White ? 'O' : '-';
  }
  text += ' ';
  text += SideToMove == Black ? 'X' : 'O';
  return text;
}

}  // namespace virelle::tool
