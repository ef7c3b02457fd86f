/*
 * Checks how the engine picks a move: the horizon for each level and disc count, the preliminary
 * pass that sorts the root moves, the cases settled without a search, and the planned answer taken
 * from the previous search's line. The tests put a position, a level and sometimes an earlier line
 * into the program-wide state, call ChooseInBothForms, and read the result from that same state,
 * which stands as the literal form left it. Values needed from one choice must therefore be read
 * before the next choice or search. HorizonCell gives the expected depths to both the table test
 * and the preliminary pass test.
 */
#include <algorithm>
#include <array>
#include <cstdint>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/board.h"
#include "engine/evaluate.h"
#include "engine/random.h"
#include "engine/search.h"
#include "engine/select.h"
#include "engine/sides.h"
#include "tests/engine/engine_test_support.h"
#include "tests/engine/search_comparison.h"
#include "tools/position.h"

namespace virelle {
namespace {

using test::ResetEngine;
using test::Rows;
using test::SetCoefficients;
using test::SetPosition;

constexpr std::int32_t E = ExhaustiveDepth;

// The horizon table: the horizon below 44 discs with its preliminary pass
// (0: none), then the ranges from 44 discs on.
struct HorizonRange {
  // Both ends of a range are inclusive.
  std::int32_t from, to, depth, preliminary;
};
struct HorizonRow {
  std::int32_t below44, preliminaryBelow44;
  std::array<HorizonRange, 7> ranges;  // unused entries have from = 0
};
// Row index is level - 1. Read for level 3: below 44 discs the horizon is 3 with no preliminary
// pass, at 50 it is 6 after a pass at depth 3, at 54 it is 7 without one, and from 56 on it is
// ExhaustiveDepth.
constexpr std::array<HorizonRow, 12> HorizonTable = {{
    {1, 0, {{{44, 47, 2, 0}, {48, 50, 3, 0}, {51, 54, 4, 0}, {55, 57, 5, 0}, {58, 64, E, 0}}}},
    {2, 0, {{{44, 47, 3, 0}, {48, 50, 4, 0}, {51, 53, 5, 0}, {54, 56, 6, 0}, {57, 64, E, 0}}}},
    {3, 0, {{{44, 46, 4, 0}, {47, 49, 5, 0}, {50, 52, 6, 3}, {53, 53, 7, 4}, {54, 55, 7, 0},
             {56, 64, E, 0}}}},
    {4, 0, {{{44, 46, 5, 0}, {47, 49, 6, 3}, {50, 52, 7, 4}, {53, 53, 8, 4}, {54, 54, 8, 0},
             {55, 64, E, 0}}}},
    {5, 0, {{{44, 46, 6, 3}, {47, 48, 7, 4}, {49, 51, 8, 4}, {52, 53, 9, 4}, {54, 64, E, 0}}}},
    {6, 3, {{{44, 46, 7, 4}, {47, 48, 8, 4}, {49, 50, 9, 4}, {51, 53, E, 4}, {54, 64, E, 0}}}},
    {7, 4, {{{44, 45, 8, 4}, {46, 47, 9, 4}, {48, 48, 10, 4}, {49, 53, E, 4}, {54, 64, E, 0}}}},
    {8, 4, {{{44, 45, 9, 4}, {46, 47, 10, 4}, {48, 48, 11, 4}, {49, 53, E, 4}, {54, 64, E, 0}}}},
    {9, 4, {{{44, 45, 10, 4}, {46, 46, 11, 4}, {47, 48, 12, 4}, {49, 53, E, 4}, {54, 64, E, 0}}}},
    {10, 4, {{{44, 45, 11, 4}, {46, 46, 12, 4}, {47, 47, 13, 4}, {48, 48, 14, 4}, {49, 53, E, 4},
              {54, 64, E, 0}}}},
    {11, 4, {{{44, 44, 12, 4}, {45, 45, 13, 4}, {46, 46, 14, 4}, {47, 47, 15, 4}, {48, 53, E, 4},
              {54, 64, E, 0}}}},
    {12, 4, {{{44, 44, 13, 4}, {45, 45, 14, 4}, {46, 46, 15, 4}, {47, 53, E, 4}, {54, 64, E, 0}}}},
}};

HorizonRange HorizonCell(std::int32_t level, std::int32_t discs) {
  const HorizonRow& row = HorizonTable[level - 1];
  // Level 6 with 30 discs stops here with depth 6 and preliminary depth 3; the ranges only start
  // at 44.
  if (discs < 44) return {0, 43, row.below44, row.preliminaryBelow44};
  // Unused entries run from 0 to 0, so they cannot match a count that has reached 44.
  for (const HorizonRange& range : row.ranges) {
    if (range.from <= discs && discs <= range.to) return range;
  }
  // ADD_FAILURE is used because the fatal gtest macros need a function returning void; the test
  // goes on with an all-zero cell.
  ADD_FAILURE() << "no cell for level " << level << ", " << discs << " discs";
  return {};
}

// Runs from the 4 discs of the start position to a full board. Only the depth is compared here;
// the preliminary column is checked through RootScore in the pass test below.
TEST(HorizonTest, FollowsTheTableForEveryLevelAndDiscCount) {
  for (std::int32_t level = 1; level <= 12; ++level) {
    for (std::int32_t discs = 4; discs <= 64; ++discs) {
      EXPECT_EQ(HorizonFor(level, discs), HorizonCell(level, discs).depth)
          << "level " << level << ", " << discs << " discs";
    }
  }
}

// The engine keeps its position, level and search results in program-wide variables, so each test
// begins with ResetEngine to be independent of the one before it.
class SelectMoveTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetEngine(); }

  // The computer to move in position at level.
  static void ComputerToMove(const std::string& position, std::int32_t level) {
    SetPosition(position);
    Level = level;
    // The prefix is required: inside the class the bare name finds this two-parameter member
    // instead.
    test::ComputerToMove();
  }
};

// The score of one root move searched alone with the full window, the way
// the preliminary pass scores it.
std::int32_t ScoreAtDepth(Square move, std::int32_t depthLimit) {
  DepthLimit = depthLimit;
  // Nothing is carried over from another root move: with the window fully open, the score does not
  // depend on the order in which the moves are tried.
  PlyScore[-1] = Infinity;
  PlyScore[0] = -Infinity;
  PrincipalVariation[0].fill(NoMove);
  SearchContext context;
  PlayMove(move, ComputerColour);
  // The returned flag is not needed, since the caller wants the score itself and not whether the
  // move became the best.
  SearchNode(context, HumanColour);
  TakeBackMove(ComputerColour);
  // Read after the move is taken back, so the next call starts from the same position. The test
  // expects this value to equal RootScore for the move.
  return PlyScore[1];
}

TEST_F(SelectMoveTest, APreliminaryPassOrdersTheRootMovesWhenTheTableSaysSo) {
  struct Case {
    const char* position;
    std::int32_t level;
  };
  // Each note gives the disc count, the horizon and, after p, the preliminary depth. The positions
  // with 53 and 54 discs at level 3 lie on either side of a table edge: the horizon stays 7 but
  // the pass at depth 4 disappears.
  const Case cases[] = {
      {"----------O-------OOO-O-X-OOXXXXXXOOXXX-X--OXXX---OOOO-----O-O-- X", 4},  // 30: 4
      {"-OOO-----OOXO--XOOOOXOX-OOXOOXOXOXOOOOXXOOXOXOOXO-XXXXOX--XO-O-O X", 3},  // 50: 6 p3
      {"-OOO---O-OOXXX-OOOOOXXXOOOXOOXXOOXOOOXXOOOXOXOOOO-XXXXOO--XO-O-O O", 3},  // 53: 7 p4
      {"-OOO---O-OOOOOOOOOOOXOOOOOXOOXOOOXOOOXOOOOXOXOOOO-XXXXOO--XO-O-O X", 3},  // 54: 7
      {"-OOO-XOO-OOOXOOOOOOXOXOOOOXOOXOOOXOOOXOOOOXOOOOOO-XXXOOO--XXXOOO X", 1},  // 58: E
  };
  // A marker put into RootScore before the choice; finding it still in entry 1 shows that no
  // preliminary pass wrote scores.
  constexpr std::int32_t Untouched = 12345;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    ComputerToMove(c.position, c.level);
    const std::int32_t discs = DiscCount[Black] + DiscCount[White];
    const HorizonRange cell = HorizonCell(c.level, discs);
    RootScore.fill(Untouched);
    test::ChooseInBothForms();
    ASSERT_TRUE(SelectionSearched);
    EXPECT_EQ(DepthLimit, cell.depth);
    if (cell.preliminary == 0) {
      EXPECT_EQ(RootScore[1], Untouched);
      continue;
    }
    // The root moves in order of their preliminary scores, highest first,
    // each score that of the preliminary depth.
    const auto order = MoveList;
    // Taken before ScoreAtDepth runs new searches, as is the order above, so that the comparison
    // uses what the choice left.
    const auto scores = RootScore;
    // The root lists count from 1, so entry 1 is the first move and has no predecessor to compare
    // with. Equal neighbouring scores are accepted.
    for (std::int32_t i = 1; i <= MoveListCount; ++i) {
      EXPECT_EQ(scores[i], ScoreAtDepth(order[i], cell.preliminary))
          << SquareName(order[i]).c_str();
      if (i > 1) {
        EXPECT_GE(scores[i - 1], scores[i]);
      }
    }
  }
}

// The set must equal all four start moves, so the 64 seeds have to produce each of them at least
// once and nothing else. The values 55 and 77 are markers that a search would replace.
TEST_F(SelectMoveTest, TheComputerOpensWithARandomStartMoveWithoutSearching) {
  std::set<std::string> seen;
  for (std::uint64_t seed = 1; seed <= 64; ++seed) {
    ResetEngine();
    SeedRandom(seed);
    ComputerColour = Black;
    HumanColour = White;
    PrincipalVariation[0][0] = 55;  // a previous search's line stays
    LeafCount = 77;
    const Square move = test::ChooseInBothForms();
    EXPECT_FALSE(SelectionSearched);
    EXPECT_EQ(LeafCount, 77);
    EXPECT_EQ(PrincipalVariation[0][0], 55);
    seen.insert(SquareName(move).c_str());
  }
  EXPECT_EQ(seen, (std::set<std::string>{"D3", "E6", "C4", "F5"}));
}

// The board is the same as in the opening test; only the record differs, which shows that the
// opening rule looks at MoveCount too.
TEST_F(SelectMoveTest, TheStartPositionLaterInARecordIsSearched) {
  RecordPass();  // MoveCount 1: not the opening any more
  ComputerColour = Black;
  HumanColour = White;
  test::ChooseInBothForms();
  EXPECT_TRUE(SelectionSearched);
}

// In the first position Black can only take A1 (11), bracketing B1 against C1. In the second the
// white disc sits in the corner with no empty square behind it, so Black has no move.
TEST_F(SelectMoveTest, ALoneMoveIsPlayedAtOnceAndNoMoveGivesAPass) {
  ComputerToMove(Rows({"-OX-----", "--------", "--------", "--------", "--------", "--------",
                       "--------", "--------"},
                      'X'),
                 4);
  PrincipalVariation[0][0] = 55;
  DepthLimit = 9;
  LeafCount = 77;
  EXPECT_EQ(test::ChooseInBothForms(), 11);
  EXPECT_FALSE(SelectionSearched);
  EXPECT_EQ(PrincipalVariation[0][0], 55);
  EXPECT_EQ(DepthLimit, 9);
  EXPECT_EQ(LeafCount, 77);

  ComputerToMove(Rows({"OX------", "--------", "--------", "--------", "--------", "--------",
                       "--------", "--------"},
                      'X'),
                 4);
  EXPECT_EQ(test::ChooseInBothForms(), Pass);
  EXPECT_FALSE(SelectionSearched);
}

TEST_F(SelectMoveTest, TheDiscWeightIsSetForThePhaseBeforeTheSearch) {
  ComputerToMove("----------O-------OOO-O-X-OOXXXXXXOOXXX-X--OXXX---OOOO-----O-O-- X", 2);
  CoefDiscs = 6;
  // Cleared first, so the final value can only come from the choice.
  DiscWeight = 0;
  test::ChooseInBothForms();
  EXPECT_EQ(DiscWeight, DiscWeightFor(30));
  // The literal number keeps the check from resting on DiscWeightFor alone: with CoefDiscs 6 and
  // 30 discs the weight is 7.
  EXPECT_EQ(DiscWeight, 7);
}

TEST_F(SelectMoveTest, ASearchLeavesThePositionAndThePreferenceOrderAsFound) {
  ComputerToMove("-OOO---O-OOXXX-OOOOOXXXOOOXOOXXOOXOOOXXOOOXOXOOOO-XXXXOO--XO-O-O O", 3);
  const auto before = test::TakeSnapshot();
  test::ChooseInBothForms();
  EXPECT_EQ(test::TakeSnapshot(), before);
}

// With every coefficient 0 and 45 discs or more every static score is 0, so
// all root moves tie and the first one searched is chosen.
class ExpectedMoveTest : public SelectMoveTest {
 protected:
  static constexpr const char* Position =
      "XOOOO---OOOO----OOOOO---OOOXO-O--OOOXXX-OOOOOX--OXXXOXX-OX-XXXX- O";  // 45 discs

  void SetUp() override {
    SelectMoveTest::SetUp();
    ComputerToMove(Position, 3);
    SetCoefficients(0, 0, 0, 0, 0);
    // Fills MoveList from entry 1 in the order the search would try the moves. The planned move is
    // taken from entry 3, so that choosing it cannot be confused with the tie going to the first
    // move.
    CollectMoves();
    ASSERT_GE(MoveListCount, 3);
    first = MoveList[1];
    planned = MoveList[3];
  }

  // A record of three entries ending with reply, and the previous search's
  // line: some move, the predicted reply, the planned answer.
  static void Predict(Square lastRecord, Square predicted, Square answer) {
    MoveCount = 3;
    History[3].square = static_cast<std::int16_t>(lastRecord);
    PrincipalVariation[0].fill(NoMove);
    // Any value but NoMove will do here: it only shows that a previous search left a line.
    PrincipalVariation[0][0] = 11;
    PrincipalVariation[0][1] = predicted;
    PrincipalVariation[0][2] = answer;
  }

  Square first = 0;
  Square planned = 0;
};

// The last record is 22 but the line predicted 23, so the planned move is dropped and ExpectedMove
// becomes Pass.
TEST_F(ExpectedMoveTest, WithoutAPredictionTheFirstMoveWinsTheTie) {
  Predict(22, 23, planned);
  EXPECT_EQ(test::ChooseInBothForms(), first);
  EXPECT_EQ(ExpectedMove, Pass);
}

TEST_F(ExpectedMoveTest, APredictedReplyPutsThePlannedMoveFirst) {
  Predict(22, 22, planned);
  EXPECT_EQ(test::ChooseInBothForms(), planned);
  EXPECT_EQ(ExpectedMove, planned);
  EXPECT_EQ(MoveList[1], planned);
  // The planned move goes in front of the former first move, which slips to second place.
  EXPECT_EQ(MoveList[2], first);
}

TEST_F(ExpectedMoveTest, APredictedPassCounts) {
  Predict(Pass, Pass, planned);
  EXPECT_EQ(test::ChooseInBothForms(), planned);
}

TEST_F(ExpectedMoveTest, ThePlannedMoveStaysFirstAfterThePreliminaryPass) {
  Level = 5;  // 45 discs at level 5: horizon 6 after a pass at depth 3
  Predict(22, 22, planned);
  EXPECT_EQ(test::ChooseInBothForms(), planned);
  EXPECT_EQ(MoveList[1], planned);
}

// Each case breaks one condition of the prediction and keeps the others. Predict is called again
// before each choice because the choice before it may have replaced the line.
TEST_F(ExpectedMoveTest, NoPredictionAtTheLowLevelsEarlyInTheRecordOrWithABadLine) {
  Level = 2;
  Predict(22, 22, planned);
  EXPECT_EQ(test::ChooseInBothForms(), first) << "level 2";

  Level = 3;
  Predict(22, 22, planned);
  // Lowers the count that Predict set to 3, so entry 2 becomes the last record and still matches
  // the predicted reply; only the length of the record speaks against the prediction.
  MoveCount = 2;
  History[2].square = 22;
  EXPECT_EQ(test::ChooseInBothForms(), first) << "two records";

  Predict(22, 22, 12);  // B1 is not legal here
  ASSERT_FALSE(IsLegalMove(12, White));
  EXPECT_EQ(test::ChooseInBothForms(), first) << "illegal planned move";

  Predict(22, 22, planned);
  PrincipalVariation[0][0] = NoMove;
  EXPECT_EQ(test::ChooseInBothForms(), first) << "no previous search";
}

// Level 3 with 30 discs searches to depth 3, enough for a line of move, reply and answer. Playing
// the first two makes the real game follow the line, so the next choice must expect the third.
TEST_F(SelectMoveTest, TheNextSearchExpectsThePredictedLine) {
  ComputerToMove("----------O-------OOO-O-X-OOXXXXXXOOXXX-X--OXXX---OOOO-----O-O-- X", 3);
  MoveCount = 3;  // three records before the position; only the last one is ever read
  const Square move = test::ChooseInBothForms();
  ASSERT_TRUE(SelectionSearched);
  const Square reply = PrincipalVariation[0][1];
  const Square answer = PrincipalVariation[0][2];
  // The reply is about to be played on the board, so a line without a real square there stops the
  // test.
  ASSERT_GT(reply, 0);
  ASSERT_GT(answer, 0);
  PlayMove(move, ComputerColour);
  PlayMove(reply, HumanColour);
  test::ChooseInBothForms();
  EXPECT_EQ(ExpectedMove, answer);
}

}  // namespace
}  // namespace virelle
