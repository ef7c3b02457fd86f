/*
 * Scores the position on Board from the computer's side. Evaluate briefly takes back the last move
 * to count what its mover could choose from, then lets the edge rules overwrite a fresh copy of
 * the square weights and sums weights, frontier discs and moves in one pass. EvaluationScore
 * combines the terms. At exhaustive depth only the disc difference counts.
 */
#include "engine/evaluate.h"

#include <algorithm>

#include "engine/board.h"
#include "engine/edge_rules.h"
#include "engine/random.h"
#include "engine/search.h"
#include "engine/sides.h"

namespace virelle {

std::int32_t CoefStructure = 2;
std::int32_t CoefMobility1 = 5;
std::int32_t CoefMobility2 = 7;
std::int32_t CoefFrontier = 4;
std::int32_t CoefDiscs = 3;
std::int32_t DiscWeight = 5;

namespace {

// Rows 1-4, columns 1-4; the other three quadrants are mirror images.
constexpr std::int32_t QuadrantWeights[4][4] = {
    {35, -8, 6, 5},
    {-8, -24, -2, -2},
    {6, -2, 3, 2},
    {5, -2, 2, 1},
};

constexpr std::array<std::int32_t, 100> MakeSquareWeights() {
  std::array<std::int32_t, 100> weights{};
  for (int r = 1; r <= 4; ++r)
    for (int c = 1; c <= 4; ++c) weights[r * 10 + c] = QuadrantWeights[r - 1][c - 1];
  // Columns are mirrored before rows, because the row pass copies all eight columns. The 35 of
  // square 11 thus reaches 18, then 81 and 88.
  for (int r = 1; r <= 4; ++r)
    for (int c = 1; c <= 4; ++c) weights[r * 10 + 9 - c] = weights[r * 10 + c];
  for (int r = 1; r <= 4; ++r)
    for (int c = 1; c <= 8; ++c) weights[(9 - r) * 10 + c] = weights[r * 10 + c];
  return weights;
}

}  // namespace

const std::array<std::int32_t, 100> SquareWeights = MakeSquareWeights();
std::array<std::int32_t, 100> WorkWeights{};
std::int32_t LastMoverMobility = 0;

namespace {

// The edge rules on Board, writing WorkWeights.
struct BoardCells {
  static std::int32_t Cell(Square s) { return Board[s]; }
  static void Write(Square s, std::int32_t weight) { WorkWeights[s] = weight; }
};

void AdjustEdges() {
  BoardCells cells;
  ApplyEdgeRules(cells);
}

// A draw scores -1000, on the losing side, since only a positive difference gains 1000; 33 to 31
// gives 1002.
std::int32_t DiscDifferenceScore() { return FinalScoreOfCounts(DiscCount[ComputerColour], DiscCount[HumanColour]); }

// The number of moves the last mover had in the position before its move.
std::int32_t MobilityBeforeLastMove(std::int32_t lastMover) {
  // Read before the take-back lowers MoveCount. The last record must be a move of lastMover, not a
  // pass; PlayMove then writes the same record again.
  const Square square = History[MoveCount].square;
  TakeBackMove(lastMover);
  std::int32_t count = 0;
  for (Square s : SquareOrder)
    if (IsLegalMove(s, lastMover)) ++count;
  PlayMove(square, lastMover);
  return count;
}

}  // namespace

void SetDefaultCoefficients() {
  CoefStructure = 2;
  CoefMobility1 = 5;
  CoefMobility2 = 7;
  CoefFrontier = 4;
  CoefDiscs = 3;
}

void InitCoefficients() {
  SeedRandomFromClock();
  SetDefaultCoefficients();
}

LeafCoefficients CurrentLeafCoefficients() {
  return {CoefStructure, CoefMobility1, CoefMobility2, CoefFrontier, DiscWeight};
}

// With the default 3, the weight is 5 up to 24 discs, 4 up to 44 and 3 after that.
std::int32_t DiscWeightFor(std::int32_t coefDiscs, std::int32_t discs) {
  if (discs <= 24) return coefDiscs + 2;
  if (discs <= 44) return coefDiscs + 1;
  return coefDiscs;
}

std::int32_t DiscWeightFor(std::int32_t discs) { return DiscWeightFor(CoefDiscs, discs); }

// Edge squares are excluded. An inner disc counts with three to six empty neighbours, so one with
// seven or eight does not.
bool IsFrontier(Square square) {
  const int row = square / 10;
  const int column = square % 10;
  if (row == 1 || row == 8 || column == 1 || column == 8) return false;
  int empties = 0;
  for (std::int32_t d : DirectionOffsets)
    if (Board[square + d] == Empty) ++empties;
  return empties >= 3 && empties <= 6;
}

std::int32_t FinalScore() {
  LeafCount += 1;
  return DiscDifferenceScore();
}

std::int32_t Evaluate(std::int32_t leafSide) {
  LeafCount += 1;
  if (DepthLimit >= ExhaustiveDepth) return DiscDifferenceScore();

  const std::int32_t lastMover = 3 - leafSide;
  LastMoverMobility = MobilityBeforeLastMove(lastMover);

  // Copied anew each time, because the edge rules leave their weights behind from the previous
  // position.
  WorkWeights = SquareWeights;
  AdjustEdges();

  std::int32_t positional = 0, frontier = 0, mobility = 0;
  for (Square s : SquareOrder) {
    const std::int32_t v = Board[s];
    if (v == ComputerColour) {
      positional += WorkWeights[s];
      // A frontier disc counts against its owner.
      if (IsFrontier(s)) frontier -= 1;
    } else if (v == HumanColour) {
      positional -= WorkWeights[s];
      if (IsFrontier(s)) frontier += 1;
    } else if (IsLegalMove(s, leafSide)) {
      mobility += 1;
    }
  }

  return EvaluationScore(positional, LastMoverMobility, mobility, leafSide == ComputerColour, frontier,
                         DiscCount[ComputerColour], DiscCount[HumanColour], CurrentLeafCoefficients());
}

}  // namespace virelle
