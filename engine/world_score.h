// Final scores of a finished game, by the two rules in use.
//
// The game's own rule, in the window, the analysis panel and the levels:
// Black's discs minus White's, and empty squares left at the end count for
// nobody. The Othello world's rule, in records (GGF's RE, WTHOR's results)
// and wherever another program reads our figures: the empty squares go to
// the winner, and a draw stays 0. So 30-28 with 6 squares empty is +2 by the
// game's rule and +8 by the world's.
#pragma once

#include <cstdint>

namespace virelle {

constexpr std::int32_t OwnRuleScore(std::int32_t black, std::int32_t white) { return black - white; }

constexpr std::int32_t WorldRuleScore(std::int32_t black, std::int32_t white) {
  const std::int32_t empties = 64 - black - white;
  if (black > white) return black + empties - white;
  if (white > black) return black - (white + empties);
  return 0;
}

}  // namespace virelle
