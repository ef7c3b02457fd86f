#include "engine/discs_estimate.h"

#include <algorithm>
#include <array>

namespace virelle {

namespace {

// Discs per unit of the search's score, by band of discs on the board: the
// least-squares slope through the origin of the solver's exact value (the
// world's rule) on the scores of levels 1 to 12 for the same positions
// (levels 1 to 8 up to 43 discs).
// Bands are named by their fewest discs; a position with fewer discs than
// the first band's, where the solver no longer reaches within seconds, takes
// the first band's slope.
struct DiscsBand {
  std::int32_t fromDiscs;
  double slope;
};

constexpr std::array<DiscsBand, 5> Bands = {{
    {0, 0.1360},   // 40 discs and fewer: fitted on 38 to 40
    {41, 0.1276},  // 41 to 44
    {45, 0.1009},  // 45 to 48
    {49, 0.0946},  // 49 to 52
    {53, 0.0790},  // 53 and more
}};

}  // namespace

double DiscsEstimate(std::int32_t score, std::int32_t discs) {
  if (score >= 1000) return std::min(score - 1000, 64);
  if (score <= -1000) return std::max(score + 1000, -64);
  double slope = Bands[0].slope;
  for (const DiscsBand& band : Bands)
    if (discs >= band.fromDiscs) slope = band.slope;
  return std::clamp(slope * score, -64.0, 64.0);
}

}  // namespace virelle
