/*
 * Brings the engine's program-wide state into a known condition for a test, captures the part a
 * search must not change, and checks an expected line by playing it. A test resets the engine,
 * puts up a position, often from text joined by Rows, and then assigns the colours or marks a last
 * move. The order matters, because the later steps overwrite or read what the earlier ones set.
 */
#include "tests/engine/engine_test_support.h"

#include "engine/evaluate.h"
#include "engine/random.h"
#include "engine/search.h"
#include "engine/sides.h"
#include "tools/position.h"

namespace virelle::test {

std::string Rows(std::initializer_list<std::string_view> rows, char side) {
  std::string text;
  for (const std::string_view row : rows) text += row;
  text += ' ';
  text += side;
  return text;
}

// Reads SideToMove, so the position has to be set up first.
void ComputerToMove() {
  ComputerColour = SideToMove;
  HumanColour = Opponent(SideToMove);
}

void ResetEngine() {
  InitTables();
  SetDefaultCoefficients();
  // A fixed seed makes the generator yield the same sequence in every test.
  SeedRandom(1);
  ResetBoard();
  MoveCount = 0;
  SideToMove = Black;
  HumanColour = Black;
  ComputerColour = White;
  Level = 4;
  DepthLimit = 4;
  // Has to follow SetDefaultCoefficients, which supplies the value copied here.
  DiscWeight = CoefDiscs;
  LeafCount = 0;
}

void SetPosition(std::string_view position) {
  tool::SetUpPosition(tool::ParsePosition(position));
}

void MarkLastMove(Square square) {
  MoveCount = 1;
  History[1].square = static_cast<std::int16_t>(square);
  History[1].FlipCounts.fill(0);
}

// Leaves DiscWeight as it was; a test that wants another disc term sets that itself.
void SetCoefficients(std::int32_t structure, std::int32_t mobility1, std::int32_t mobility2,
                     std::int32_t frontier, std::int32_t discs) {
  CoefStructure = structure;
  CoefMobility1 = mobility1;
  CoefMobility2 = mobility2;
  CoefFrontier = frontier;
  CoefDiscs = discs;
}

EngineSnapshot TakeSnapshot() { return {Board, DiscCount, MoveCount, SquareOrder}; }

std::string SquareList(const Square* squares, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    if (i > 0) text += ' ';
    text += SquareName(squares[i]).c_str();
  }
  return text;
}

std::string ExpectedLine() {
  int length = 0;
  while (length < LineLength && PrincipalVariation[0][length] != NoMove) ++length;
  return SquareList(PrincipalVariation[0].data(), length);
}

namespace {

// Asks square by square instead of calling CollectMoves, which would overwrite MoveList and
// MoveListCount.
bool HasMove(std::int32_t colour) {
  for (const Square square : SquareOrder) {
    if (IsLegalMove(square, colour)) return true;
  }
  return false;
}

}  // namespace

::testing::AssertionResult LineIsPlayable() {
  const Line& line = PrincipalVariation[0];
  std::int32_t colour = SideToMove;
  // The colour that acted at each ply, needed to take the moves back with the right colour.
  std::array<std::int32_t, LineLength> played{};
  int plies = 0;
  int passes = 0;
  ::testing::AssertionResult result = ::testing::AssertionSuccess();
  for (; plies < LineLength && line[plies] != NoMove; ++plies) {
    const Square square = line[plies];
    if (square == Pass) {
      if (HasMove(colour)) {
        result = ::testing::AssertionFailure() << "pass at column " << plies << " with a move";
        break;
      }
      ++passes;
    } else if (passes == 2 || !IsLegalMove(square, colour)) {
      result = ::testing::AssertionFailure()
               << SquareName(square).c_str() << " at column " << plies << " is not legal";
      break;
    } else {
      PlayMove(square, colour);
      passes = 0;
    }
    // Reached only by a ply that was accepted. A failing one breaks out before plies is raised, so
    // the loop at the end undoes just what was played.
    played[plies] = colour;
    colour = Opponent(colour);
  }
  // Tested only while the line is still good, so that an earlier and more precise failure keeps
  // its message.
  if (result && plies == LineLength) result = ::testing::AssertionFailure() << "no -1 in row 0";
  for (int k = plies - 1; k >= 0; --k) {
    // Goes from the last ply to the first and skips passes, which are 0 and were never put on the
    // record.
    if (line[k] > 0) TakeBackMove(played[k]);
  }
  return result;
}

}  // namespace virelle::test
