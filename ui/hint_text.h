// The words of a hint: the move advised for the person to move, and what it
// leads to. Free of the windowing library.
#pragma once

#include <cstdint>
#include <string>

#include "engine/search.h"
#include "engine/types.h"

namespace virelle {

// Exact, from the solver: "C4 : les Noirs gagnent de 6 pions", "C4 :
// égalité", `score` being the final disc difference for `side` with best
// play, counted as the counters count the end (empty squares for nobody).
std::string ExactHintText(Square move, std::int32_t side, std::int32_t score);

// Before the solver reaches: "C4 : estimation du niveau 12, suite attendue
// C4 F5 D6", the first moves of the line (up to its first NoMove), a pass
// written "passe".
constexpr int EstimateLineMoves = 6;
std::string EstimateHintText(Square move, const Line& line);

}  // namespace virelle
