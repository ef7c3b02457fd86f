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
    NboardAnswer choice;
    NboardAnswer hint;
  };
  const auto Run = [&](bool meddle) {
    NboardSearch search;
    Answers answers;
    NboardRequest choice;
    choice.job = NboardJob::Choice;
    choice.position = ValueOf(position);
    choice.level = 7;
    search.Start(choice);
    while (meddle && !search.Ended()) {
      SetUpPosition(ParsePosition(StartPosition));
      Level = 1 + (Level % 12);
      CoefStructure = 99 - CoefStructure;
      SquareOrder[0] = SquareOrder[0] == 11 ? 88 : 11;
      PrincipalVariation[0].fill(NoMove);
    }
    search.Wait();
    answers.choice = search.TakeAnswer();
    NboardRequest hint = choice;
    hint.job = NboardJob::Hint;
    hint.level = 5;
    search.Start(hint);
    while (meddle && !search.Ended()) {
      SetUpPosition(ParsePosition(StartPosition));
      Level = 1 + (Level % 12);
      CoefMobility1 = 99 - CoefMobility1;
    }
    search.Wait();
    answers.hint = search.TakeAnswer();
    return answers;
  };
  InitTables();
  const Answers quiet = Run(false);
  const Answers busy = Run(true);
  InitTables();
  SetDefaultCoefficients();
  ASSERT_FALSE(quiet.choice.stopped);
  ASSERT_EQ(quiet.choice.values.size(), 1u);
  ASSERT_EQ(busy.choice.values.size(), 1u);
  ASSERT_TRUE(quiet.choice.values[0].valued);
  EXPECT_EQ(busy.choice.values[0].move, quiet.choice.values[0].move);
  EXPECT_EQ(busy.choice.values[0].discs, quiet.choice.values[0].discs);
  EXPECT_EQ(busy.choice.nodes, quiet.choice.nodes);
  EXPECT_EQ(busy.choice.values[0].line, quiet.choice.values[0].line);
  ASSERT_EQ(busy.hint.values.size(), quiet.hint.values.size());
  ASSERT_GT(quiet.hint.values.size(), 1u);
  for (std::size_t i = 0; i < quiet.hint.values.size(); ++i) {
    EXPECT_EQ(busy.hint.values[i].move, quiet.hint.values[i].move);
    EXPECT_EQ(busy.hint.values[i].discs, quiet.hint.values[i].discs);
    EXPECT_EQ(busy.hint.values[i].line, quiet.hint.values[i].line);
  }
}

}  // namespace
}  // namespace virelle::tool
