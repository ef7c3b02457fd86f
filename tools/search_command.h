// The computer's move choice in a fresh program state, as the search command
// and the benchmark run it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/types.h"
#include "tools/position.h"

namespace virelle::tool {

using Coefficients = std::array<std::int32_t, 5>;  // S, M1, M2, F, D
constexpr Coefficients DefaultCoefficients = {2, 5, 7, 4, 3};
constexpr std::int32_t DefaultLevel = 4;

// Sets the program state up as at the start of a game from position (tables,
// coefficients, Level, the computer playing the side to move, an empty move
// record) and asks SelectMove for its choice. The random generator is left
// as the caller seeded it.
Square ChooseMove(const Position& position, std::int32_t level, const Coefficients& coefficients);

// One line: "move=F5" alone when the last SelectMove ran no search, else
// "move=F5 score=12 depth=4 leaves=1234 line=F5 D6 C3 D3".
std::string DescribeChoice(Square move);

}  // namespace virelle::tool
