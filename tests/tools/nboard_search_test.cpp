// How the protocol's depth becomes one of the game's levels.
#include <gtest/gtest.h>

#include "tools/nboard_search.h"

namespace virelle::tool {
namespace {

TEST(LevelForDepth, IsTheLevelWhoseHorizonIsNearest) {
  // Up to 43 discs the horizon is the level.
  for (std::int32_t depth = 1; depth <= 12; ++depth) EXPECT_EQ(LevelForDepth(depth, 30), depth);
  EXPECT_EQ(LevelForDepth(0, 30), 1);
  EXPECT_EQ(LevelForDepth(20, 30), 12);
  // 50 discs: levels 1 to 6 look 3, 4, 6, 7, 8 and 9 plies deep, levels 7 to
  // 12 to the end, 14 empty squares away.
  EXPECT_EQ(LevelForDepth(3, 50), 1);
  EXPECT_EQ(LevelForDepth(5, 50), 2);  // 4 and 6 are as near: the lower level
  EXPECT_EQ(LevelForDepth(8, 50), 5);
  EXPECT_EQ(LevelForDepth(12, 50), 7);  // 14 is nearer than 9
  EXPECT_EQ(LevelForDepth(60, 50), 7);
}

}  // namespace
}  // namespace virelle::tool
