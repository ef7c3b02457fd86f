/*
 * Checks the leaf evaluation: the square weights and how corners and edges change them, frontier
 * squares, mobility, the disc term, final scores and the clamp. Evaluate works on global state and
 * leaves its by-products in WorkWeights, LastMoverMobility and LeafCount, which the tests read
 * after the call. It may take the last move back and replay it, so a position needs a last move on
 * the record, either played or marked. To look at one term alone, a test sets the other
 * coefficients to zero. Scores count from the computer's side, whichever side is to move.
 */
#include <array>
#include <cstdint>
#include <map>

#include <gtest/gtest.h>

#include "engine/board.h"
#include "engine/evaluate.h"
#include "engine/search.h"
#include "engine/sides.h"
#include "tests/engine/engine_test_support.h"

namespace virelle {
namespace {

using test::MarkLastMove;
using test::ResetEngine;
using test::Rows;
using test::SetCoefficients;
using test::SetPosition;

// Coefficients, colours, depth limit and disc weight are global too, so the reset also undoes what
// the previous test set.
class EvaluateTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetEngine(); }

  // The position with Black's disc on E5 (55) as Black's last move, White
  // to move at the leaf and the computer playing White.
  static void LeafAfterBlackOnE5(const std::string& position) {
    SetPosition(position);
    ComputerColour = White;
    HumanColour = Black;
    // Comes after SetPosition, which puts MoveCount back to 0 and would drop the mark.
    MarkLastMove(55);
  }

  // WorkWeights must equal SquareWeights except for the listed squares.
  static void ExpectWorkWeights(const std::map<Square, std::int32_t>& changed) {
    // Goes over all 100 cells, ring included, so that a change on a square that is not listed
    // fails as well.
    for (Square square = 0; square < 100; ++square) {
      const auto it = changed.find(square);
      const std::int32_t expected = it != changed.end() ? it->second : SquareWeights[square];
      EXPECT_EQ(WorkWeights[square], expected) << SquareName(square).c_str();
    }
  }
};

TEST_F(EvaluateTest, SquareWeightsTable) {
  constexpr std::array<std::array<std::int32_t, 8>, 8> expected = {{
      {35, -8, 6, 5, 5, 6, -8, 35},
      {-8, -24, -2, -2, -2, -2, -24, -8},
      {6, -2, 3, 2, 2, 3, -2, 6},
      {5, -2, 2, 1, 1, 2, -2, 5},
      {5, -2, 2, 1, 1, 2, -2, 5},
      {6, -2, 3, 2, 2, 3, -2, 6},
      {-8, -24, -2, -2, -2, -2, -24, -8},
      {35, -8, 6, 5, 5, 6, -8, 35},
  }};
  for (int row = 0; row <= 9; ++row) {
    for (int column = 0; column <= 9; ++column) {
      const bool ring = row == 0 || row == 9 || column == 0 || column == 9;
      // The table has no ring, hence the shift by one: square 11 is compared with expected[0][0],
      // which is 35.
      EXPECT_EQ(SquareWeights[row * 10 + column], ring ? 0 : expected[row - 1][column - 1])
          << row * 10 + column;
    }
  }
}

TEST_F(EvaluateTest, CornerEdgesScanFromA1AndH8) {
  // Two corners are enough for four edges: from A1 along row 1 and column A, from H8 along row 8
  // and column H. H1 and A8 are met as the far ends. The third number steps from the edge to the
  // line beside it, such as 10 from row 1 to row 2.
  const std::array<std::array<std::int32_t, 3>, 4> expected = {
      {{11, 1, 10}, {11, 10, 1}, {88, -1, -10}, {88, -10, -1}}};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(CornerEdges[i].corner, expected[i][0]) << i;
    EXPECT_EQ(CornerEdges[i].along, expected[i][1]) << i;
    EXPECT_EQ(CornerEdges[i].inward, expected[i][2]) << i;
  }
}

TEST_F(EvaluateTest, WorkedExampleAfterBlackD3ScoresFourForWhite) {
  PlayMove(34, Black);
  ComputerColour = White;
  HumanColour = Black;
  DepthLimit = 4;
  // Five discs lie on the board after D3. In this phase the weight is CoefDiscs plus 2, so the 5
  // asserted below means a default coefficient of 3.
  DiscWeight = DiscWeightFor(5);
  ASSERT_EQ(DiscWeight, 5);
  LeafCount = 0;
  EXPECT_EQ(Evaluate(White), 4);
  // Black's mobility before its last move: the four moves of the start position, not those it
  // would have now.
  EXPECT_EQ(LastMoverMobility, 4);
  EXPECT_EQ(LeafCount, 1);
}

TEST_F(EvaluateTest, EvaluateLeavesThePositionAndTheRecordAsItFoundThem) {
  // A record of several moves with flips.
  for (const auto& [square, colour] : std::array<std::pair<Square, std::int32_t>, 5>{
           {{34, Black}, {33, White}, {43, Black}, {53, White}, {63, Black}}}) {
    ASSERT_TRUE(IsLegalMove(square, colour)) << square;
    PlayMove(square, colour);
  }
  const auto snapshot = test::TakeSnapshot();
  // A replay writes the last record again, and the snapshot holds only the number of records, so
  // the record is copied and compared separately.
  const MoveRecord last = History[MoveCount];
  DepthLimit = 4;
  DiscWeight = 5;
  Evaluate(White);
  EXPECT_EQ(test::TakeSnapshot(), snapshot);
  EXPECT_EQ(History[MoveCount].square, last.square);
  EXPECT_EQ(History[MoveCount].FlipCounts, last.FlipCounts);
}

// The four edges all empty except the listed discs: only the corner rules
// of A1 act.
TEST_F(EvaluateTest, AnOccupiedCornerMarksItsNeighbours) {
  // Either colour in the corner must give the same weights.
  for (const char corner : {'X', 'O'}) {
    std::string row1 = "--------";
    row1[0] = corner;
    LeafAfterBlackOnE5(Rows({row1, "--------", "--------", "--------", "----X---", "--------",
                             "--------", "--------"},
                            'O'));
    Evaluate(White);
    // With A1 taken, its neighbours stop being bad squares: B1 and A2 rise from -8 to 3, and B2
    // from -24 to 5.
    ExpectWorkWeights({{12, 3}, {21, 3}, {23, 3}, {24, 3}, {32, 3}, {42, 3}, {22, 5}});
  }
}

TEST_F(EvaluateTest, AStableBlockFromTheCornerGetsTheEdgeAndInnerWeights) {
  LeafAfterBlackOnE5(Rows({"XXXX----", "XXXX----", "--------", "--------", "----X---",
                           "--------", "--------", "--------"},
                          'O'));
  Evaluate(White);
  // Along row 1 the block reaches D1, so B1 to D1 weigh 7 and the squares beneath them 5. Down
  // column A it ends at A2, and B3 and B4 have the same 3 as beside a lone corner.
  ExpectWorkWeights({{12, 7}, {13, 7}, {14, 7}, {21, 7}, {22, 5}, {23, 5}, {24, 5}, {32, 3},
                     {42, 3}});
}

TEST_F(EvaluateTest, AWedgeNextToAnOwnCornerIsWorth68) {
  LeafAfterBlackOnE5(Rows({"XOXXXXX-", "--------", "--------", "--------", "----X---",
                           "--------", "--------", "--------"},
                          'O'));
  Evaluate(White);
  // White's B1 sits between black discs on A1 and C1. The square weighs 68 here, against 3 beside
  // a lone corner and 7 inside a solid block.
  EXPECT_EQ(WorkWeights[12], 68);
  EXPECT_EQ(WorkWeights[22], 5);
  EXPECT_EQ(WorkWeights[21], 3);
}

TEST_F(EvaluateTest, AnEdgeRunBetweenEmptyCorners) {
  struct Case {
    const char* row1;
    const char* row2;
    std::map<Square, std::int32_t> changed;
  };
  // The changes shared by all the cases: D1 and E1 go from 5 to 6, C2 and F2 from -2 to -5, D2 and
  // E2 from -2 to 0.
  const std::map<Square, std::int32_t> run = {{14, 6}, {15, 6}, {23, -5}, {24, 0},
                                              {25, 0}, {26, -5}};
  auto with = [&run](std::map<Square, std::int32_t> more) {
    // insert keeps an entry that is already there, so a case's own value would win over the shared
    // one for the same square.
    more.insert(run.begin(), run.end());
    return more;
  };
  // A run from B1 to F1 moves B1 from -8 to -2, and a further disc on F2, under its other end,
  // moves it to -16. The runs that reach G1 mirror this. With six discs from B1 to G1 both end
  // squares weigh 2.
  const Case cases[] = {
      {"--XXXX--", "--------", run},
      {"-XXXXX--", "--------", with({{12, -2}})},
      {"-XXXXX--", "-----X--", with({{12, -16}})},
      {"-XXXXXX-", "--------", with({{12, 2}, {17, 2}})},
      {"--XXXXX-", "--X-----", with({{17, -16}})},
      {"--XXXXX-", "--------", with({{17, -2}})},
      {"-XXXXXO-", "--------", run},  // the far end is the other colour: no more
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.row1) + " / " + c.row2);
    LeafAfterBlackOnE5(Rows({c.row1, c.row2, "--------", "--------", "----X---", "--------",
                             "--------", "--------"},
                            'O'));
    Evaluate(White);
    ExpectWorkWeights(c.changed);
  }
}

TEST_F(EvaluateTest, FrontierSquaresHaveThreeToSixEmptyNeighbours) {
  constexpr std::array<Square, 8> neighbours = {45, 55, 54, 53, 43, 33, 34, 35};
  for (int empty = 0; empty <= 8; ++empty) {
    for (Square square = 11; square <= 88; ++square) {
      // Starts each round from a board full of black discs, so that the only empty neighbours of
      // D4 are those opened below.
      if (Board[square] != Border) Board[square] = Black;
    }
    // Opens the first squares of the list: with empty at 3 these are E4, E5 and D5, the smallest
    // number that makes D4 a frontier square. With 7 or 8 it no longer is one.
    for (int i = 0; i < empty; ++i) Board[neighbours[i]] = Empty;
    EXPECT_EQ(IsFrontier(44), empty >= 3 && empty <= 6) << empty << " empty neighbours";
  }
}

TEST_F(EvaluateTest, EdgeSquaresAreNeverFrontierSquares) {
  // On an empty board an edge square has 5 empty neighbours and a corner 3,
  // which would make an inner square a frontier square.
  for (Square square = 11; square <= 88; ++square) {
    if (Board[square] != Border) Board[square] = Empty;
  }
  for (Square square = 11; square <= 88; ++square) {
    const int row = square / 10;
    const int column = square % 10;
    if (Board[square] == Border || (row > 1 && row < 8 && column > 1 && column < 8)) continue;
    EXPECT_FALSE(IsFrontier(square)) << SquareName(square).c_str();
    // Asked again with a disc on the square, then emptied, so that the next square again sees an
    // empty board around it.
    Board[square] = White;
    EXPECT_FALSE(IsFrontier(square)) << SquareName(square).c_str();
    Board[square] = Empty;
  }
}

// Positions with one corner pattern per move (the corner side's disc, the
// other side's disc, an empty square): A is Black's mobility before its last
// move (E5), B White's at the leaf.
TEST_F(EvaluateTest, TheMobilityCoefficientDependsOnTheRatioOfMobilities) {
  struct Case {
    std::string position;
    std::int32_t a, b, score;
  };
  const auto pattern = [](const char* row1, const char* row2, const char* row8) {
    return Rows({row1, row2, "--------", "--------", "----X---", "--------", "--------", row8},
                'O');
  };
  // In the first case White can play C1, F1 and A3 and Black only C8, which gives 10 * (3 - 1) =
  // 20. The black disc added on H2 opens H3 to White, and the other coefficient takes over: 1000 *
  // (4 - 1) = 3000.
  const Case cases[] = {
      {pattern("OX----XO", "X-------", "XO------"), 1, 3, 10 * 2},    // 4 is not above 4
      {pattern("OX----XO", "X------X", "XO------"), 1, 4, 1000 * 3},  // 5 is above 4
      {pattern("OX------", "--------", "--------"), 0, 1, 1000 * 1},
      {pattern("--------", "--------", "--------"), 0, 0, 0},
  };
  // The two mobility coefficients lie far apart, so the score itself tells which one was used. The
  // disc term hangs on DiscWeight and is switched off separately.
  SetCoefficients(0, 10, 1000, 0, 0);
  DiscWeight = 0;
  DepthLimit = 4;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    LeafAfterBlackOnE5(c.position);
    EXPECT_EQ(Evaluate(White), c.score);
    EXPECT_EQ(LastMoverMobility, c.a);
  }
}

TEST_F(EvaluateTest, MobilityCountsFromTheComputersSideWhenTheHumanIsToMove) {
  // The colours of the first case above swapped: the human (Black) is to
  // move with 3 moves, the computer (White) had 1.
  SetPosition(Rows({"XO----OX", "O-------", "--------", "--------", "----O---", "--------",
                    "--------", "OX------"},
                   'X'));
  ComputerColour = White;
  HumanColour = Black;
  MarkLastMove(55);
  SetCoefficients(0, 10, 1000, 0, 0);
  DiscWeight = 0;
  // Negative because the score is the computer's: White's one move less Black's three, times 10,
  // is -20, although Black is the side to move.
  EXPECT_EQ(Evaluate(Black), 10 * (1 - 3));
}

TEST_F(EvaluateTest, TheDiscTermCountsAtLeastThreeDiscsPerSide) {
  // White (the computer) has only H8; Black 20 discs.
  LeafAfterBlackOnE5(Rows({"XXXXXXXX", "XXXXXXXX", "--------", "--------", "---XXXX-",
                           "--------", "--------", "-------O"},
                          'O'));
  ASSERT_EQ(DiscCount[Black], 20);
  ASSERT_EQ(DiscCount[White], 1);
  SetCoefficients(0, 0, 0, 0, 0);
  DiscWeight = 1;
  // White's single disc counts as 3, so the term is 20 - 3 = 17. It is positive for White, the
  // side with fewer discs: the term favours holding few. With a weight of 4 it becomes 68.
  EXPECT_EQ(Evaluate(White), 17);
  DiscWeight = 4;
  EXPECT_EQ(Evaluate(White), 68);
}

TEST_F(EvaluateTest, DiscWeightFollowsTheGamePhase) {
  // Two coefficients show that the phase adds to the coefficient: 2 up to 24 discs, 1 up to 44,
  // then nothing.
  for (const std::int32_t discs : {0, 3}) {
    CoefDiscs = discs;
    EXPECT_EQ(DiscWeightFor(4), discs + 2);
    EXPECT_EQ(DiscWeightFor(24), discs + 2);
    EXPECT_EQ(DiscWeightFor(25), discs + 1);
    EXPECT_EQ(DiscWeightFor(44), discs + 1);
    EXPECT_EQ(DiscWeightFor(45), discs);
    EXPECT_EQ(DiscWeightFor(64), discs);
  }
}

TEST_F(EvaluateTest, FinalScoreIsAThousandPlusTheDifferenceAndADrawLoses) {
  struct Case {
    std::int32_t computer, human, score;
  };
  // A win by 33 to 31 scores 1000 + 2 and a loss by 20 to 44 scores -1000 - 24. A draw gets -1000,
  // below every win but still above every loss.
  const Case cases[] = {{33, 31, 1002}, {32, 32, -1000}, {20, 44, -1024}, {31, 33, -1002},
                        {64, 0, 1064}};
  for (const std::int32_t computer : {Black, White}) {
    ComputerColour = computer;
    HumanColour = Opponent(computer);
    for (const Case& c : cases) {
      // Only the counts are set and no discs are placed, since the final score is taken from
      // DiscCount.
      DiscCount[ComputerColour] = c.computer;
      DiscCount[HumanColour] = c.human;
      // Starting from 7 shows that the counter is raised by one and not set.
      LeafCount = 7;
      EXPECT_EQ(FinalScore(), c.score) << c.computer << " against " << c.human;
      EXPECT_EQ(LeafCount, 8);
    }
  }
}

TEST_F(EvaluateTest, AnExhaustiveSearchScoresLeavesExactlyAndCountsThemOnce) {
  PlayMove(34, Black);
  PlayMove(33, White);
  ComputerColour = Black;
  HumanColour = White;
  // This call counts a leaf too, which is why LeafCount is cleared again before Evaluate.
  const std::int32_t final = FinalScore();
  ASSERT_EQ(final, -1000);  // 3 discs each: a draw
  DepthLimit = ExhaustiveDepth;
  LeafCount = 0;
  EXPECT_EQ(Evaluate(Black), final);
  // Evaluate gives the final score at this depth limit, and the leaf must not be counted a second
  // time on the way.
  EXPECT_EQ(LeafCount, 1);
}

TEST_F(EvaluateTest, ScoresStayInsideTheSearchWindowWithLargeCoefficients) {
  // With every coefficient at 99 this full board scores above +30000 for
  // Black unclamped (structure alone: 99 times more than 300).
  SetPosition("XO-XXXXXXXOOXXXXXXXXOXOXXXXXXOOXXXXXXOOXXXXXXXXXXXOOXOXXXXXXXXXX X");
  ComputerColour = Black;
  HumanColour = White;
  SetCoefficients(99, 99, 99, 99, 99);
  DiscWeight = DiscWeightFor(64);
  DepthLimit = 4;
  ASSERT_TRUE(IsLegalMove(13, Black));
  // Fills C1, the last empty square, so the evaluation sees 64 discs.
  PlayMove(13, Black);
  EXPECT_EQ(Evaluate(White), EvaluationBound);
  // Only the colours change hands; the board is as Evaluate left it, so the same position must now
  // reach the opposite bound.
  ComputerColour = White;
  HumanColour = Black;
  EXPECT_EQ(Evaluate(White), -EvaluationBound);
}

}  // namespace
}  // namespace virelle
