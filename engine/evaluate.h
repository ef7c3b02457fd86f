// The static evaluation of a position, always from the computer's side.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "engine/types.h"

namespace virelle {

extern std::int32_t CoefStructure;  // default 2
extern std::int32_t CoefMobility1;  // default 5
extern std::int32_t CoefMobility2;  // default 7
extern std::int32_t CoefFrontier;   // default 4
extern std::int32_t CoefDiscs;      // default 3
extern std::int32_t DiscWeight;     // CoefDiscs plus a bonus by game phase

// The table of square weights, the same for the whole run of the program.
extern const std::array<std::int32_t, 100> SquareWeights;
extern std::array<std::int32_t, 100> WorkWeights;

struct CornerEdge {
  Square corner;
  std::int32_t along;   // step along the edge away from the corner
  std::int32_t inward;  // step from the edge towards the centre
};
inline constexpr std::array<CornerEdge, 4> CornerEdges = {{{11, 1, 10}, {11, 10, 1}, {88, -1, -10}, {88, -10, -1}}};
extern std::int32_t LastMoverMobility;

constexpr std::int32_t EvaluationBound = Infinity - 1;

// What the final formula weighs the terms with: the coefficients, the disc
// one as the game's phase makes it (DiscWeight).
struct LeafCoefficients {
  std::int32_t structure = 2, mobility1 = 5, mobility2 = 7, frontier = 4, discWeight = 5;
};
// The program-wide coefficients, as Evaluate uses them.
LeafCoefficients CurrentLeafCoefficients();

void SetDefaultCoefficients();
void InitCoefficients();  // also seeds the random generator from the clock
// The fast evaluation's tables, built from SquareWeights on the first call
// only and read-only from then on, by every thread.
void InitEvaluationTables();
std::int32_t DiscWeightFor(std::int32_t discs);
std::int32_t DiscWeightFor(std::int32_t coefDiscs, std::int32_t discs);

// The evaluation from its terms, in both forms of the evaluation: the
// positional sum and the frontier difference from the computer's side, the
// mobility of the last mover before its move and of the side to move, the
// discs of each side.
inline std::int32_t EvaluationScore(std::int32_t positional, std::int32_t lastMoverMobility, std::int32_t leafMobility,
                                    bool computerToMove, std::int32_t frontierDifference, std::int32_t computerDiscs,
                                    std::int32_t humanDiscs, const LeafCoefficients& coefficients) {
  const std::int32_t a = lastMoverMobility;
  const std::int32_t b = leafMobility;
  const bool lopsided = (a + b > 4 * a) | (a + b > 4 * b);  // both tested: no branch on the leaf's mobilities
  const std::int32_t coefMobility = lopsided ? coefficients.mobility2 : coefficients.mobility1;
  const std::int32_t mobilityDifference = computerToMove ? b - a : a - b;
  const std::int32_t discDifference = std::max(humanDiscs, 3) - std::max(computerDiscs, 3);
  const std::int32_t score = coefficients.structure * positional + coefMobility * mobilityDifference +
                             coefficients.frontier * frontierDifference + coefficients.discWeight * discDifference;
  // Large coefficients could push a score onto the search's infinities.
  return std::clamp(score, -EvaluationBound, EvaluationBound);
}

// The score of a finished game: the disc difference, 1000 beyond any evaluation.
inline std::int32_t FinalScoreOfCounts(std::int32_t computerDiscs, std::int32_t humanDiscs) {
  const std::int32_t d = computerDiscs - humanDiscs;
  return d > 0 ? d + 1000 : d - 1000;
}
bool IsFrontier(Square square);
std::int32_t FinalScore();
std::int32_t Evaluate(std::int32_t leafSide);

}  // namespace virelle
