// The words of the review window, in French, free of the windowing library:
// the cells of its table, the worst mistakes, the state of the review, and
// the curve told in words for a screen reader (its turning points).
#pragma once

#include <cstdint>
#include <string>

#include "game/game_review.h"

namespace virelle {

// "+8", "-3", "0".
std::string SignedDiscs(std::int32_t value);
// "F5", or "passe".
std::string MoveText(Square square);

// The table's columns, and the text of one cell of a row.
constexpr int ReviewColumns = 8;
std::string ReviewHeading(int column);
std::string ReviewCell(const ReviewRow& row, int column);

// The worst mistakes, Black's then White's, one a line; a game without one says so.
std::string WorstMistakesText(const GameReview& review);

// How far the review has come.
std::string ReviewProgressText(const GameReview& review, bool running, bool cancelled);

// What the values are and how they count.
std::string ReviewRuleText(ScoringRule rule);

// The curve in words: where it starts and ends from Black's side, where it
// becomes exact, and its turning points (the worst mistakes, in the order
// of the game, each with the value before and after).
std::string CurveDescription(const GameReview& review);

}  // namespace virelle
