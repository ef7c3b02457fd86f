/*
 * Answers the rules on two disc masks kept relative to the side to move. The builders fold cell
 * arrays into the masks, and At and Cells unfold them. Moves, flips and the end of the game are
 * computed afresh from the masks on each call, and Play swaps the masks so that the same calls
 * then serve the other side.
 */
#include "engine/position.h"

#include "engine/bitboard.h"

namespace virelle {

namespace {

Bitboard MovesOf(Bitboard player, Bitboard opponent) { return LegalMoves(player, opponent); }

}  // namespace

PositionValue PositionValue::Start() {
  PositionValue start;
  // Square numbers are ten times the row plus the column: 45 is row 4, column 5.
  start.mover = BitOf(45) | BitOf(54);     // Black: E4, D5
  start.opponent = BitOf(44) | BitOf(55);  // White: D4, E5
  start.side = Black;
  return start;
}

PositionValue PositionValue::OfCells(const std::array<std::int32_t, 64>& cells, std::int32_t side) {
  PositionValue position;
  position.side = side;
  for (int bit = 0; bit < 64; ++bit) {
    if (cells[bit] == side) position.mover |= Bitboard{1} << bit;
    else if (cells[bit] == Opponent(side)) position.opponent |= Bitboard{1} << bit;
  }
  return position;
}

PositionValue PositionValue::OfBoard(const std::array<std::int32_t, 100>& board, std::int32_t side) {
  std::array<std::int32_t, 64> cells{};
  for (int bit = 0; bit < 64; ++bit) cells[bit] = board[SquareOfBit(bit)];
  return OfCells(cells, side);
}

std::array<std::int32_t, 64> PositionValue::Cells() const {
  std::array<std::int32_t, 64> cells{};
  for (int bit = 0; bit < 64; ++bit) cells[bit] = At(SquareOfBit(bit));
  return cells;
}

std::int32_t PositionValue::At(Square square) const {
  const Bitboard bit = BitOf(square);
  if (mover & bit) return side;
  if (opponent & bit) return Opponent(side);
  return Empty;
}

std::int32_t PositionValue::CountOf(std::int32_t colour) const { return CountBits(DiscsOf(colour)); }

std::int32_t PositionValue::Empties() const { return 64 - CountBits(mover | opponent); }

Bitboard PositionValue::Moves() const { return MovesOf(mover, opponent); }

bool PositionValue::IsLegal(Square square) const {
  const int row = square / 10, column = square % 10;
  // Must come before BitOf: border number 49, row 4 and column 9, stops here.
  if (row < 1 || row > 8 || column < 1 || column > 8) return false;
  return (Moves() & BitOf(square)) != 0;
}

Bitboard PositionValue::FlipsOf(Square square) const { return Flips(BitOfSquare(square), mover, opponent); }

bool PositionValue::IsOver() const { return Moves() == 0 && MovesOf(opponent, mover) == 0; }

void PositionValue::Play(Square square) {
  Bitboard placed = 0, flips = 0;
  if (square != Pass) {
    placed = BitOf(square);
    flips = FlipsOf(square);
  }
  // `next` needs the old `opponent`, so it is taken before that mask is overwritten. When Black
  // opens on 34, disc 44 flips: White keeps 55, Black holds 34, 44, 45 and 54. For Pass, flips and
  // placed stay zero and the masks just swap.
  const Bitboard next = opponent & ~flips;
  opponent = mover | flips | placed;
  mover = next;
  side = Opponent(side);
}

}  // namespace virelle
