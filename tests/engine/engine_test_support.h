// Setting the program-wide engine state up for a test, and snapshots of it.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/board.h"
#include "engine/types.h"

namespace virelle::test {

// A position written as eight rows of eight squares, row 1 first, then the
// side to move ('X' or 'O'), in the command-line form.
std::string Rows(std::initializer_list<std::string_view> rows, char side);

// The engine as at program start: tables, default coefficients, a seeded
// generator, the start position with Black to move, the computer White at
// level 4, an empty record.
void ResetEngine();

// The computer plays the side to move.
void ComputerToMove();

// Puts a position in the command-line form on the board, MoveCount 0.
void SetPosition(std::string_view position);

// Makes the disc on square the last move of the record, with no flips, so
// that Evaluate may take it back and replay it. The disc must bracket
// nothing, or the replay would flip discs that the take-back never restored.
void MarkLastMove(Square square);

void SetCoefficients(std::int32_t structure, std::int32_t mobility1, std::int32_t mobility2,
                     std::int32_t frontier, std::int32_t discs);

// The state that a search must leave as it found it.
struct EngineSnapshot {
  std::array<std::int32_t, BoardCells> board;
  std::array<std::int32_t, 3> discCount;
  std::int32_t moveCount;
  std::array<Square, 64> squareOrder;
  bool operator==(const EngineSnapshot&) const = default;
};
EngineSnapshot TakeSnapshot();

std::string SquareList(const Square* squares, int count);

// Row 0 of PrincipalVariation up to its -1, as square names.
std::string ExpectedLine();

// Plays row 0 of PrincipalVariation from the current position for the side
// to move: every entry must be a legal move of the side to move, or 0 when
// that side has no legal move; it must end with -1 and leave no stale tail
// (a game over by two passes ends it). Restores the position.
::testing::AssertionResult LineIsPlayable();

}  // namespace virelle::test
