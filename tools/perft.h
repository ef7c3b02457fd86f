// Counting the lines of play from a position, the usual check of a move
// generator against published counts.
#pragma once

#include <cstdint>

namespace virelle::tool {

// A game has at most 60 moves; deeper counts only add passes, and even 14
// plies take hours.
constexpr std::int32_t MaxPerftDepth = 60;

// The number of lines of exactly depth plies from the engine's position with
// SideToMove to move. A forced pass is a ply; a line that reaches a finished
// game earlier ends there and counts once. The position is left as found.
std::uint64_t CountLines(std::int32_t depth);

}  // namespace virelle::tool
