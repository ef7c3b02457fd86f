// The static evaluation of a position, always from the computer's side.
#pragma once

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

extern std::array<std::int32_t, 100> SquareWeights;
extern std::array<std::int32_t, 100> WorkWeights;

struct CornerEdge {
  Square corner;
  std::int32_t along;   // step along the edge away from the corner
  std::int32_t inward;  // step from the edge towards the centre
};
extern std::array<CornerEdge, 4> CornerEdges;
extern std::int32_t LastMoverMobility;

constexpr std::int32_t EvaluationBound = Infinity - 1;

void SetDefaultCoefficients();
void InitCoefficients();  // also seeds the random generator from the clock
void InitEvaluationTables();
std::int32_t DiscWeightFor(std::int32_t discs);
bool IsFrontier(Square square);
std::int32_t FinalScore();
std::int32_t Evaluate(std::int32_t leafSide);

}  // namespace virelle
