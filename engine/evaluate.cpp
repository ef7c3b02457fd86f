#include "engine/evaluate.h"

#include <algorithm>

#include "engine/board.h"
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

std::array<std::int32_t, 100> SquareWeights{};
std::array<std::int32_t, 100> WorkWeights{};
std::array<CornerEdge, 4> CornerEdges{};
std::int32_t LastMoverMobility = 0;

namespace {

// Rows 1-4, columns 1-4; the other three quadrants are mirror images.
constexpr std::int32_t QuadrantWeights[4][4] = {
    {35, -8, 6, 5},
    {-8, -24, -2, -2},
    {6, -2, 3, 2},
    {5, -2, 2, 1},
};

// The edge rules write work weights for the squares along one edge, counted
// from the corner they start at: e(k) = corner + k * step.
void EdgeFromCorner(Square corner, std::int32_t along, std::int32_t inward, Square otherCorner) {
  const std::int32_t owner = Board[corner];
  auto e = [&](int k) { return corner + k * along; };
  WorkWeights[e(1) + inward] = 5;
  WorkWeights[e(2) + inward] = 3;
  WorkWeights[e(3) + inward] = 3;
  WorkWeights[e(1)] = 3;

  int run = 0;
  while (run < 6 && Board[e(run + 1)] == owner) {
    ++run;
    WorkWeights[e(run)] = 7;
  }

  if (run == 0) {
    // A lone intruder next to the corner, the rest of the edge ours: it is
    // sure to be taken.
    if (Board[e(1)] == 3 - owner && Board[otherCorner] == Empty) {
      for (int k = 2; k <= 6; ++k)
        if (Board[e(k)] != owner) return;
      WorkWeights[e(1)] = 68;
    }
    return;
  }
  if (Board[corner + inward] != owner) return;
  const int innerLength = std::min(run, 5);
  for (int j = 1; j <= innerLength; ++j) {
    const Square s = corner + inward + j * along;
    if (Board[s] != owner) break;
    WorkWeights[s] = 5;
  }
}

void EdgeBetweenEmptyCorners(Square corner, std::int32_t along, std::int32_t inward) {
  auto e = [&](int k) { return corner + k * along; };
  const std::int32_t owner = Board[e(2)];
  if (owner == Empty) return;
  if (Board[e(3)] != owner || Board[e(4)] != owner || Board[e(5)] != owner) return;

  WorkWeights[e(3)] = 6;
  WorkWeights[e(4)] = 6;
  WorkWeights[e(2) + inward] = -5;
  WorkWeights[e(3) + inward] = 0;
  WorkWeights[e(4) + inward] = 0;
  WorkWeights[e(5) + inward] = -5;

  if (Board[e(1)] == owner) {
    if (Board[e(6)] == owner) {
      WorkWeights[e(1)] = 2;
      WorkWeights[e(6)] = 2;
    } else if (Board[e(6)] == Empty) {
      WorkWeights[e(1)] = Board[e(5) + inward] == owner ? -16 : -2;
    }
  } else if (Board[e(6)] == owner && Board[e(1)] == Empty) {
    WorkWeights[e(6)] = Board[e(2) + inward] == owner ? -16 : -2;
  }
}

void AdjustEdges() {
  for (const CornerEdge& edge : CornerEdges) {
    const Square far = edge.corner + 7 * edge.along;
    if (Board[edge.corner] != Empty) EdgeFromCorner(edge.corner, edge.along, edge.inward, far);
    if (Board[far] != Empty) {
      EdgeFromCorner(far, -edge.along, edge.inward, edge.corner);
    } else if (Board[edge.corner] == Empty) {
      EdgeBetweenEmptyCorners(edge.corner, edge.along, edge.inward);
    }
  }
}

std::int32_t DiscDifferenceScore() {
  const std::int32_t d = DiscCount[ComputerColour] - DiscCount[HumanColour];
  return d > 0 ? d + 1000 : d - 1000;
}

// The number of moves the last mover had in the position before its move.
std::int32_t MobilityBeforeLastMove(std::int32_t lastMover) {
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

void InitEvaluationTables() {
  SquareWeights.fill(0);
  for (int r = 1; r <= 4; ++r)
    for (int c = 1; c <= 4; ++c) SquareWeights[r * 10 + c] = QuadrantWeights[r - 1][c - 1];
  for (int r = 1; r <= 4; ++r)
    for (int c = 1; c <= 4; ++c) SquareWeights[r * 10 + 9 - c] = SquareWeights[r * 10 + c];
  for (int r = 1; r <= 4; ++r)
    for (int c = 1; c <= 8; ++c) SquareWeights[(9 - r) * 10 + c] = SquareWeights[r * 10 + c];
  CornerEdges = {{{11, 1, 10}, {11, 10, 1}, {88, -1, -10}, {88, -10, -1}}};
}

std::int32_t DiscWeightFor(std::int32_t discs) {
  if (discs <= 24) return CoefDiscs + 2;
  if (discs <= 44) return CoefDiscs + 1;
  return CoefDiscs;
}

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

  WorkWeights = SquareWeights;
  AdjustEdges();

  std::int32_t positional = 0, frontier = 0, mobility = 0;
  for (Square s : SquareOrder) {
    const std::int32_t v = Board[s];
    if (v == ComputerColour) {
      positional += WorkWeights[s];
      if (IsFrontier(s)) frontier -= 1;
    } else if (v == HumanColour) {
      positional -= WorkWeights[s];
      if (IsFrontier(s)) frontier += 1;
    } else if (IsLegalMove(s, leafSide)) {
      mobility += 1;
    }
  }

  const std::int32_t a = LastMoverMobility;
  const std::int32_t b = mobility;
  const std::int32_t coefMobility = (a + b > 4 * a || a + b > 4 * b) ? CoefMobility2 : CoefMobility1;
  const std::int32_t mobilityDifference = leafSide == ComputerColour ? b - a : a - b;
  const std::int32_t discDifference =
      std::max(DiscCount[HumanColour], 3) - std::max(DiscCount[ComputerColour], 3);

  const std::int32_t score = CoefStructure * positional + coefMobility * mobilityDifference +
                             CoefFrontier * frontier + DiscWeight * discDifference;
  // Large coefficients could push a score onto the search's infinities.
  return std::clamp(score, -EvaluationBound, EvaluationBound);
}

}  // namespace virelle
