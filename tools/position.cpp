/*
 * Turns a position's text, 64 square characters, blanks and a side to move, into cells and back
 * again. Parsing touches no engine state and reports bad text by throwing CommandLineError; a
 * parsed position reaches the engine only through its conversion to a PositionValue, the same type
 * from which text is written.
 */
#include "tools/position.h"

#include "engine/board.h"
#include "engine/engine_position.h"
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

// The cast matters where char is signed: a byte such as 0xC3 would be negative there and pass for
// a control character.
std::string Printable(char c) {
  if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return "a control character";
  return std::string("'") + c + "'";
}

}  // namespace

Position ParsePosition(std::string_view text) {
  Position position;
  std::size_t squares = 0;
  while (squares < text.size() && !IsBlank(text[squares])) ++squares;
  // Checked before any square is read, so the loop below cannot index past the text. A side typed
  // without a blank counts as a square: 64 squares and X give 65.
  if (squares != SquareCount) {
    throw CommandLineError("position has " + std::to_string(squares) +
                           " square characters before the side to move, not 64");
  }
  for (std::size_t i = 0; i < SquareCount; ++i) {
    const std::int32_t cell = CellOf(text[i]);
    if (cell < 0) {
      throw CommandLineError("position: square " + std::string(SquareName(SquareOfBit(static_cast<int>(i))).c_str()) +
                             " is " + Printable(text[i]) + ", not X, *, O, - or .");
    }
    position.cells[i] = cell;
  }
  std::size_t side = SquareCount;
  while (side < text.size() && IsBlank(text[side])) ++side;
  // Reached when the text ends after the squares or only blanks follow them.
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

PositionValue ValueOf(const Position& position) {
  return PositionValue::OfCells(position.cells, position.sideToMove);
}

void SetUpPosition(const Position& position) { PutOnEngine(ValueOf(position)); }

// Writes one spelling, which ParsePosition accepts: a position given with * and . comes back with
// X and -.
std::string PositionText(const PositionValue& position) {
  std::string text;
  for (std::int32_t cell : position.Cells()) text += cell == Black ? 'X' : cell == White ? 'O' : '-';
  text += ' ';
  text += position.side == Black ? 'X' : 'O';
  return text;
}

std::string CurrentPosition() { return PositionText(PositionOnEngine()); }

}  // namespace virelle::tool
