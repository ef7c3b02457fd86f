// The search's score as discs: the shape of the map, whatever its fitted slopes.
#include <gtest/gtest.h>

#include "engine/discs_estimate.h"

namespace virelle {
namespace {

TEST(DiscsEstimate, IsOddMonotoneAndWithinTheBoard) {
  for (std::int32_t discs = 4; discs <= 63; ++discs) {
    double last = -65;
    for (std::int32_t score = -999; score <= 999; score += 37) {
      const double estimate = DiscsEstimate(score, discs);
      EXPECT_DOUBLE_EQ(DiscsEstimate(-score, discs), -estimate) << score << " with " << discs << " discs";
      EXPECT_GE(estimate, last) << score << " with " << discs << " discs";
      EXPECT_GE(estimate, -64);
      EXPECT_LE(estimate, 64);
      last = estimate;
    }
    EXPECT_EQ(DiscsEstimate(0, discs), 0);
  }
}

TEST(DiscsEstimate, AFinishedGameSeenByTheSearchIsItsDiscDifference) {
  struct Case {
    std::int32_t score;
    double discs;
  };
  // The search scores a won game 1000 beyond its difference, a draw -1000.
  for (const Case& c : {Case{1012, 12}, Case{-1030, -30}, Case{-1000, 0}, Case{1064, 64}, Case{1001, 1}}) {
    EXPECT_EQ(DiscsEstimate(c.score, 40), c.discs) << c.score;
    EXPECT_EQ(DiscsEstimate(c.score, 60), c.discs) << c.score;
  }
}

}  // namespace
}  // namespace virelle
