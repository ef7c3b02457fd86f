// The computer's move choice in a fresh program state, as the search command
// and the benchmark run it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/selection.h"
#include "engine/types.h"
#include "tools/position.h"

namespace virelle::tool {

using Coefficients = std::array<std::int32_t, 5>;  // S, M1, M2, F, D
constexpr Coefficients DefaultCoefficients = {2, 5, 7, 4, 3};
constexpr std::int32_t DefaultLevel = 4;

// The fast form on SearchThreads threads, or the literal one, the reference.
enum class SearchForm { Fast, Literal };

// Sets the program state up as at the start of a game from position (tables,
// coefficients, Level, the computer playing the side to move, an empty move
// record) and chooses the move from it in the form asked. The random
// generator is left as the caller seeded it.
SelectionResult ChooseMove(const Position& position, std::int32_t level, const Coefficients& coefficients,
                           SearchForm form = SearchForm::Fast);

// The fast form as ChooseMove runs it, on `context`, which another thread
// may stop (SelectionContext::Stop): the result then says `stopped`.
SelectionResult ChooseMoveOn(SelectionContext& context, const Position& position, std::int32_t level,
                             const Coefficients& coefficients);

// One line: "move=F5" alone when the choice ran no search, else
// "move=F5 score=12 depth=4 leaves=1234 line=F5 D6 C3 D3".
std::string DescribeChoice(const SelectionResult& result);

}  // namespace virelle::tool
