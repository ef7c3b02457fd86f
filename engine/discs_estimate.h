// The levels' search score as discs, for whoever reads our figures in discs:
// the NBoard protocol, the review of a game, records' evaluations.
//
// The search scores a position in units of its own (square weights,
// mobility, frontier), which say which move is better but not by how many
// discs. DiscsEstimate turns such a score, from the side to move, into an
// estimate of the final disc difference with perfect play, by the Othello
// world's rule (the winner gets the empty squares): the score times a slope
// for the position's band of discs, fitted on self-played positions whose
// truth the exact solver gave (docs/PERFORMANCE.md has the fit and its
// error). The map is odd (the side to move's -x is the other side's x), so
// a move's value and the reply's agree. A score of a finished game seen
// within the horizon (beyond ±1000) is its disc difference by the game's own
// rule, as the search counts it.
#pragma once

#include <cstdint>

namespace virelle {

// The estimate for `score` with `discs` discs on the board, in -64..64.
double DiscsEstimate(std::int32_t score, std::int32_t discs);

// Whether the search's score is that of a finished game seen within the
// horizon rather than an evaluation.
constexpr bool IsFinishedGameScore(std::int32_t score) { return score >= 1000 || score <= -1000; }

}  // namespace virelle
