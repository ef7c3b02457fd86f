// A position as a value: the discs of the side to move and of the other side
// as two masks (bits as in squares.h), and the colour of the side to move.
// What-ifs (checking a record, the position after a game, the position
// after a reply) compute on values and write nothing program-wide; the
// program-wide position of the rules engine (board.h) is loaded from a value
// only through engine_position.h. Sixteen bytes and a colour: copied freely.
#pragma once

#include <array>
#include <cstdint>

#include "engine/squares.h"
#include "engine/types.h"

namespace virelle {

struct PositionValue {
  Bitboard mover = 0;          // the discs of the side to move
  Bitboard opponent = 0;       // the discs of the other side
  std::int32_t side = Black;   // the colour of the side to move

  // The start of a game: White on D4 and E5, Black on E4 and D5, Black to move.
  static PositionValue Start();
  // From the 64 cells A1, B1, ..., H8 (Empty, Black or White) and the side to move.
  static PositionValue OfCells(const std::array<std::int32_t, 64>& cells, std::int32_t side);
  // From the 10x10 board with its border ring, as Board and the save file keep it.
  static PositionValue OfBoard(const std::array<std::int32_t, 100>& board, std::int32_t side);
  std::array<std::int32_t, 64> Cells() const;

  Bitboard DiscsOf(std::int32_t colour) const { return colour == side ? mover : opponent; }
  std::int32_t At(Square square) const;  // Empty, Black or White
  std::int32_t CountOf(std::int32_t colour) const;
  std::int32_t Empties() const;

  // The squares where the side to move may play.
  Bitboard Moves() const;
  bool IsLegal(Square square) const;
  // The discs that a move on the empty `square` turns over.
  Bitboard FlipsOf(Square square) const;
  bool MustPass() const { return Moves() == 0; }
  // Neither side may move: a full board, or both sides without a move.
  bool IsOver() const;

  // Plays a legal move of the side to move, or the pass for Pass; the other
  // side is then to move.
  void Play(Square square);
  PositionValue After(Square square) const {
    PositionValue after = *this;
    after.Play(square);
    return after;
  }

  bool operator==(const PositionValue&) const = default;
};

}  // namespace virelle
