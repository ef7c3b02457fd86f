// The three names of a square: its index on the 10x10 board with its border
// ring (Square, row * 10 + column), its bit on the 64-bit masks, which is
// also its index in a list of the 64 squares A1, B1, ..., H1, A2, ..., H8
// (bit (row - 1) * 8 + column - 1, so A1 is bit 0, H1 bit 7 and H8 bit 63),
// and its two characters (column letter, row digit). Every conversion
// between them is here.
#pragma once

#include <cstdint>

#include "engine/types.h"

namespace virelle {

using Bitboard = std::uint64_t;

constexpr int BitOfSquare(Square square) { return (square / 10 - 1) * 8 + square % 10 - 1; }
constexpr Square SquareOfBit(int bit) { return (bit / 8 + 1) * 10 + bit % 8 + 1; }
constexpr Bitboard BitOf(Square square) { return Bitboard{1} << BitOfSquare(square); }

// The square named by a column letter (either case) and a row digit, or
// NoMove when they name none.
constexpr Square SquareOfName(char column, char row) {
  const char letter = column >= 'a' && column <= 'z' ? static_cast<char>(column - 'a' + 'A') : column;
  if (letter < 'A' || letter > 'H' || row < '1' || row > '8') return NoMove;
  return (row - '0') * 10 + (letter - 'A' + 1);
}

// Two characters: column letter and row digit, or "**" for a pass or none.
struct SquareText {
  char text[3];
  const char* c_str() const { return text; }
};
SquareText SquareName(Square square);

}  // namespace virelle
