#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "engine/board.h"
#include "engine/evaluate.h"
#include "engine/search.h"
#include "engine/select.h"
#include "engine/sides.h"
#include "tests/engine/engine_test_support.h"
#include "tests/engine/search_comparison.h"

namespace virelle {
namespace {

using test::ExpectedLine;
using test::ResetEngine;
using test::Rows;
using test::SetPosition;

class SearchTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetEngine(); }

  static void ComputerToMove(const std::string& position) {
    SetPosition(position);
    test::ComputerToMove();
    DiscWeight = DiscWeightFor(DiscCount[Black] + DiscCount[White]);
  }

  // One root move searched as the first root move of a pass: full window,
  // row 0 empty, the context at the root.
  static bool SearchRootMove(Square move, std::int32_t depthLimit) {
    DepthLimit = depthLimit;
    LeafCount = 0;
    PlyScore[-1] = Infinity;
    PlyScore[0] = -Infinity;
    PrincipalVariation[0].fill(NoMove);
    SearchContext context;
    PlayMove(move, ComputerColour);
    const bool best = SearchNode(context, HumanColour);
    if (best) PrincipalVariation[0][0] = move;
    EXPECT_EQ(context.Depth, 0);
    EXPECT_EQ(context.Ply, 0);
    TakeBackMove(ComputerColour);
    return best;
  }
};

TEST_F(SearchTest, AtDepthOneEveryRootMoveIsScoredByTheEvaluation) {
  // After Black D3, White (the computer) has C3, C5 and E3; no corner is near.
  PlayMove(34, Black);
  SideToMove = White;
  ComputerColour = White;
  HumanColour = Black;
  Level = 1;
  MoveCount = 0;  // the position after D3 is the start of the record
  History[1] = {};
  // The expected best: the first root move with the highest static score.
  DepthLimit = 1;
  DiscWeight = DiscWeightFor(5);
  Square best = Pass;
  std::int32_t bestScore = -Infinity;
  for (const Square move : {33, 53, 35}) {
    PlayMove(move, White);
    const std::int32_t score = Evaluate(Black);
    TakeBackMove(White);
    if (score > bestScore) {
      best = move;
      bestScore = score;
    }
  }
  const Square chosen = test::ChooseInBothForms();
  ASSERT_TRUE(SelectionSearched);
  EXPECT_EQ(chosen, best);
  EXPECT_EQ(PlyScore[0], bestScore);
  EXPECT_EQ(DepthLimit, 1);
  EXPECT_EQ(LeafCount, 3);
  EXPECT_EQ(PrincipalVariation[0][0], best);
  EXPECT_EQ(PrincipalVariation[0][1], NoMove);
}

TEST_F(SearchTest, ARootMoveThatFillsTheBoardIsALeafAtOnce) {
  ComputerToMove("XO-XXXXXXXOOXXXXXXXXOXOXXXXXXOOXXXXXXOOXXXXXXXXXXXOOXOXXXXXXXXXX X");
  PlayMove(13, Black);
  const std::int32_t evaluation = Evaluate(White);
  const std::int32_t final = FinalScore();
  TakeBackMove(Black);

  EXPECT_TRUE(SearchRootMove(13, 4));
  EXPECT_EQ(PlyScore[0], evaluation);
  EXPECT_EQ(LeafCount, 1);
  EXPECT_EQ(ExpectedLine(), "C1");

  EXPECT_TRUE(SearchRootMove(13, ExhaustiveDepth));
  EXPECT_EQ(PlyScore[0], final);
  EXPECT_EQ(LeafCount, 1);
}

TEST_F(SearchTest, TwoPassesInARowEndTheGameWithItsFinalScore) {
  // White takes C1: Black has no disc left and neither side can move.
  ComputerToMove(Rows({"OX------", "--------", "--------", "--------", "--------", "--------",
                       "--------", "--------"},
                      'O'));
  EXPECT_TRUE(SearchRootMove(13, 4));
  EXPECT_EQ(PlyScore[0], 1003);
  EXPECT_EQ(LeafCount, 1);
  EXPECT_EQ(ExpectedLine(), "C1 ** **");
  EXPECT_TRUE(test::LineIsPlayable());
}

TEST_F(SearchTest, APassGivesTheOtherSideAnotherMoveAtTheSameDepth) {
  // After White's C1 Black must pass and White takes F1: the game ends with
  // six White discs. With depth 2 the line still reaches the end, because
  // the pass does not count against the horizon.
  ComputerToMove(Rows({"OX----XO", "--------", "--------", "--------", "--------", "--------",
                       "--------", "--------"},
                      'O'));
  EXPECT_TRUE(SearchRootMove(13, 2));
  EXPECT_EQ(ExpectedLine(), "C1 ** F1");
  EXPECT_TRUE(SearchRootMove(13, 3));
  EXPECT_EQ(PlyScore[0], 1006);
  EXPECT_EQ(ExpectedLine(), "C1 ** F1 ** **");

  Level = 4;
  EXPECT_EQ(test::ChooseInBothForms(), 13);  // F1 ties with it and comes later
  EXPECT_EQ(PlyScore[0], 1006);
  EXPECT_EQ(LeafCount, 2);
  EXPECT_EQ(ExpectedLine(), "C1 ** F1 ** **");
  EXPECT_TRUE(test::LineIsPlayable());
}

TEST_F(SearchTest, ACornerThreatAtTheHorizonExtendsTheSearch) {
  // White threatens A1 over B2. After White's E3 at depth 1 all four replies
  // of Black are searched; after each one that leaves A1 open (all but F6,
  // which flips C3) White takes the corner before the leaf.
  ComputerToMove(Rows({"--------", "-X------", "--O-----", "---OX---", "---XO---", "--------",
                       "--------", "--------"},
                      'O'));
  ASSERT_TRUE(IsLegalMove(11, White));
  EXPECT_TRUE(SearchRootMove(35, 1));
  EXPECT_EQ(LeafCount, 4);
  EXPECT_EQ(ExpectedLine(), "E3 D3 A1");
  EXPECT_EQ(PlyScore[0], 54);
  EXPECT_TRUE(test::LineIsPlayable());
}

TEST_F(SearchTest, LargeCoefficientsStillGiveALegalMoveAndABoundedScore) {
  ComputerToMove("-OXXXXXX-OXXXXXX-XOOXXXXXXOOOXXXX-XOOXOOXOOXOXO-X-OXXOO--OOOOXO- O");
  test::SetCoefficients(99, 99, 99, 99, 99);
  Level = 1;
  const Square move = test::ChooseInBothForms();
  ASSERT_TRUE(SelectionSearched);
  EXPECT_TRUE(IsLegalMove(move, White));
  EXPECT_EQ(PlyScore[0], -EvaluationBound);
  EXPECT_TRUE(test::LineIsPlayable());
}

}  // namespace
}  // namespace virelle
