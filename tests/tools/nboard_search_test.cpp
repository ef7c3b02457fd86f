// How the protocol's depth becomes one of the game's levels.
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "engine/board.h"
#include "engine/evaluate.h"
#include "engine/search.h"
#include "engine/sides.h"
#include "tools/nboard_search.h"
#include "tools/position.h"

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

// The protocol's searches compute on the position they are given: whatever
// the program-wide engine holds or is given meanwhile (a position, a level,
// coefficients, an order, a line), the choice and the scores are those of a
// quiet run. Under ThreadSanitizer this also shows that they read none of it.
TEST(NboardSearch, ComputesOnItsPositionWhateverTheEngineHoldsMeanwhile) {
  const Position position =
      ParsePosition("----------O-------OOO-O-X-OOXXXXXXOOXXX-X--OXXX---OOOO-----O-O-- O");
  struct Answers {
    NboardChoice choice;
    std::vector<NboardChoice> hint;
  };
  const auto Run = [&](bool meddle) {
    NboardSearch search;
    Answers answers;
    std::atomic<int> done = 0;
    search.StartChoice(position, 7, [&](const NboardChoice& choice) {
      answers.choice = choice;
      done = 1;
    });
    while (meddle && done == 0) {
      SetUpPosition(ParsePosition(StartPosition));
      Level = 1 + (Level % 12);
      CoefStructure = 99 - CoefStructure;
      SquareOrder[0] = SquareOrder[0] == 11 ? 88 : 11;
      PrincipalVariation[0].fill(NoMove);
    }
    search.Wait();
    search.StartHint(position, 5, [&](const std::vector<NboardChoice>& scored) {
      answers.hint = scored;
      done = 2;
    });
    while (meddle && done == 1) {
      SetUpPosition(ParsePosition(StartPosition));
      Level = 1 + (Level % 12);
      CoefMobility1 = 99 - CoefMobility1;
    }
    search.Wait();
    return answers;
  };
  InitTables();
  const Answers quiet = Run(false);
  const Answers busy = Run(true);
  InitTables();
  SetDefaultCoefficients();
  ASSERT_TRUE(quiet.choice.searched);
  EXPECT_EQ(busy.choice.move, quiet.choice.move);
  EXPECT_EQ(busy.choice.score, quiet.choice.score);
  EXPECT_EQ(busy.choice.leaves, quiet.choice.leaves);
  EXPECT_EQ(busy.choice.line, quiet.choice.line);
  ASSERT_EQ(busy.hint.size(), quiet.hint.size());
  ASSERT_GT(quiet.hint.size(), 1u);
  for (std::size_t i = 0; i < quiet.hint.size(); ++i) {
    EXPECT_EQ(busy.hint[i].move, quiet.hint[i].move);
    EXPECT_EQ(busy.hint[i].score, quiet.hint[i].score);
    EXPECT_EQ(busy.hint[i].line, quiet.hint[i].line);
  }
}

}  // namespace
}  // namespace virelle::tool
