/*
 * Counts lines of play by walking the game tree depth first on the engine's one board.
 * PerftCommand checks its arguments before it sets up the engine, then CountLines starts the
 * recursion from SideToMove. CountFrom takes back each move it plays, so every call returns with
 * the board as it found it.
 */
#include "tools/perft.h"

#include <array>
#include <cstdint>
#include <cstdio>

#include "engine/board.h"
#include "engine/sides.h"
#include "tools/command_line.h"
#include "tools/commands.h"
#include "tools/position.h"

namespace virelle::tool {
namespace {

// The legal moves of colour in SquareOrder order; returns their number.
int LegalMoves(std::int32_t colour, std::array<Square, 64>& moves) {
  int count = 0;
  for (const Square square : SquareOrder) {
    if (IsLegalMove(square, colour)) moves[count++] = square;
  }
  return count;
}

bool HasLegalMove(std::int32_t colour) {
  for (const Square square : SquareOrder) {
    if (IsLegalMove(square, colour)) return true;
  }
  return false;
}

std::uint64_t CountFrom(std::int32_t depth, std::int32_t colour) {
  if (depth == 0) return 1;
  // Each depth keeps its own list; only the first count entries are set.
  std::array<Square, 64> moves;
  const int count = LegalMoves(colour, moves);
  if (count == 0) {
    // A pass, or the end of the game: either way one line at the last ply.
    if (depth == 1 || !HasLegalMove(Opponent(colour))) return 1;
    return CountFrom(depth - 1, Opponent(colour));
  }
  // The last ply is counted without being played: the start position at depth 1 gives 4 at once.
  if (depth == 1) return static_cast<std::uint64_t>(count);
  std::uint64_t lines = 0;
  for (int i = 0; i < count; ++i) {
    PlayMove(moves[i], colour);
    lines += CountFrom(depth - 1, Opponent(colour));
    // The remaining moves were found legal on this board, so it must be restored before the next
    // is played.
    TakeBackMove(colour);
  }
  return lines;
}

}  // namespace

std::uint64_t CountLines(std::int32_t depth) { return CountFrom(depth, SideToMove); }

int PerftCommand(Arguments arguments) {
  if (arguments.empty()) throw CommandLineError("perft: missing DEPTH");
  if (arguments.size() > 2) throw CommandLineError("perft: too many arguments");
  const auto depth =
      static_cast<std::int32_t>(ParseWholeNumber(arguments[0], 0, MaxPerftDepth, "perft: DEPTH"));
  const Position position =
      ParsePosition(arguments.size() == 2 ? std::string_view(arguments[1]) : StartPosition);
  InitTables();
  SetUpPosition(position);
  std::printf("%llu\n", static_cast<unsigned long long>(CountLines(depth)));
  return 0;
}

}  // namespace virelle::tool
