// Colours, squares and the small constants shared by the whole program.
#pragma once

#include <cstdint>

namespace virelle {

// A square is row * 10 + column on the 10x10 board with its border ring;
// 0 stands for no square and marks a pass.
using Square = std::int32_t;

constexpr std::int32_t Empty = 0;
constexpr std::int32_t Black = 1;
constexpr std::int32_t White = 2;
constexpr std::int32_t Border = -1;

constexpr Square Pass = 0;
constexpr Square NoMove = -1;  // ends a line of moves

// Scores count from the computer's side; these are the search's infinities.
constexpr std::int32_t Infinity = 30000;

inline constexpr std::int32_t Opponent(std::int32_t colour) { return 3 - colour; }

}  // namespace virelle
