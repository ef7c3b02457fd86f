// Problem lines of the OBF form that Othello programs exchange endgame
// positions in: the 64 squares A1..H1, A2..H8 (X Black, O White, - empty),
// the side to move, a ";", and optionally the known values of some moves,
// best first, each "F5:+12;", counted in discs for the side to move by the
// Othello world's rule (the empty squares at the end go to the winner).
// Lines starting with "%" are comments.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/types.h"

namespace virelle {

struct ObfValue {
  Square square = Pass;
  std::int32_t score = 0;
};

struct ObfProblem {
  std::array<std::int32_t, 64> cells{};  // A1, B1, ..., H1, A2, ..., H8: Empty, Black or White
  std::int32_t sideToMove = Black;
  std::array<ObfValue, 32> values{};  // the known values, in the line's order
  int valueCount = 0;
};

enum class ObfLineKind {
  Problem,  // `problem` holds the line's position
  Nothing,  // a blank line or a comment
  Refused,  // `error` says why, naming the line
};

// Reads one line (without its end-of-line characters; a "\r" left at the end
// is taken as a blank). A known value must be of a legal move of the side to
// move, once per square, within -64..64. On a refusal `error` is one line
// starting with "line <lineNumber>: ", and `problem` is unchanged.
ObfLineKind ReadObfLine(std::string_view line, int lineNumber, ObfProblem& problem, std::string& error);

// The line of a problem as ReadObfLine reads it, its known values included.
std::string ObfLineText(const ObfProblem& problem);

}  // namespace virelle
