// The fast search against the straightforward one: the same moves, scores,
// lines, leaf counts and driver state, position by position, on positions of
// seeded random games and on whole games. Also the pieces it is built from
// (moves, flips, evaluation) against the board rules on random boards.
#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/bitboard.h"
#include "engine/board.h"
#include "engine/evaluate.h"
#include "engine/fast_evaluate.h"
#include "engine/fast_search.h"
#include "engine/random.h"
#include "engine/search.h"
#include "engine/select.h"
#include "engine/sides.h"
#include "tests/engine/engine_test_support.h"
#include "tests/engine/search_comparison.h"

namespace virelle {
namespace {

using namespace test;

Bitboard DiscsOf(std::int32_t colour) {
  Bitboard discs = 0;
  for (int bit = 0; bit < 64; ++bit)
    if (Board[SquareOfBit(bit)] == colour) discs |= Bitboard{1} << bit;
  return discs;
}

TEST(FastMovesTest, MovesAndFlipsAreThoseOfTheBoardRules) {
  RandomBoards boards(11);
  for (int n = 0; n < 3000; ++n) {
    boards.Next();
    for (std::int32_t colour : {Black, White}) {
      const Bitboard player = DiscsOf(colour), opponent = DiscsOf(Opponent(colour));
      const Bitboard moves = LegalMoves(player, opponent);
      bool corner = false;
      for (int bit = 0; bit < 64; ++bit) {
        const Square square = SquareOfBit(bit);
        const bool legal = IsLegalMove(square, colour);
        ASSERT_EQ(((moves >> bit) & 1) != 0, legal) << BoardText() << " " << SquareName(square).c_str();
        corner = corner || (legal && (CornerBits >> bit) & 1);
        if (!legal) continue;
        PlayMove(square, colour);
        const Bitboard turned = DiscsOf(colour) & ~player & ~(Bitboard{1} << bit);
        TakeBackMove(colour);
        ASSERT_EQ(Flips(bit, player, opponent), turned) << BoardText() << " " << SquareName(square).c_str();
      }
      ASSERT_EQ(HasCornerMove(player, opponent), corner) << BoardText();
    }
  }
}

// With one empty square the flips are counted from the mover's discs alone,
// line by line: every empty square of every board in turn, for both sides,
// with the other squares drawn at random and as all of one colour.
TEST(FastMovesTest, TheLastSquareCountsTheFlipsOfTheBoardRules) {
  std::mt19937_64 random(13);
  for (int n = 0; n < 400; ++n) {
    const int style = n % 4;  // random, all black, all white, one colour with a few of the other
    Bitboard black = 0;
    for (int bit = 0; bit < 64; ++bit) {
      const bool isBlack = style == 0 ? random() % 2 == 0 : style == 1 ? true : style == 2 ? false : random() % 8 == 0;
      if (isBlack) black |= Bitboard{1} << bit;
    }
    for (int empty = 0; empty < 64; ++empty) {
      const Bitboard placed = Bitboard{1} << empty;
      const Bitboard blackDiscs = black & ~placed, whiteDiscs = ~black & ~placed;
      ASSERT_EQ(LastSquareFlipCount(empty, blackDiscs), CountBits(Flips(empty, blackDiscs, whiteDiscs)))
          << "board " << n << " square " << empty;
      ASSERT_EQ(LastSquareFlipCount(empty, whiteDiscs), CountBits(Flips(empty, whiteDiscs, blackDiscs)))
          << "board " << n << " square " << empty;
    }
  }
}

TEST(FastEvaluateTest, ScoresEveryRandomBoardAsEvaluate) {
  ResetEngine();
  RandomBoards boards(12);
  int scored = 0;
  for (int n = 0; scored < 20000; ++n) {
    boards.Next();
    // Evaluate takes the last move back: make one for a side that has one.
    const std::int32_t lastMover = 1 + boards.Below(2);
    SideToMove = lastMover;
    const std::int32_t mobility = CollectMoves();
    if (mobility == 0) continue;
    PlayMove(MoveList[1 + boards.Below(mobility)], lastMover);
    ComputerColour = 1 + boards.Below(2);
    HumanColour = Opponent(ComputerColour);
    switch (boards.Below(4)) {
      case 0: test::SetCoefficients(0, 0, 0, 0, 0); break;
      case 1: test::SetCoefficients(99, 99, 99, 99, 99); break;
      case 2:
        test::SetCoefficients(boards.Below(100), boards.Below(100), boards.Below(100), boards.Below(100),
                              boards.Below(100));
        break;
      default: SetDefaultCoefficients();
    }
    DiscWeight = DiscWeightFor(DiscCount[Black] + DiscCount[White]);
    DepthLimit = 5;
    const std::int32_t leafSide = Opponent(lastMover);
    const std::int32_t expected = Evaluate(leafSide);
    ASSERT_EQ(FastEvaluate(DiscsOf(ComputerColour), DiscsOf(HumanColour), leafSide, ComputerColour, mobility,
                           CurrentLeafCoefficients()),
              expected)
        << BoardText() << " leaf side " << leafSide << " computer " << ComputerColour;
    ++scored;
  }
}

// The builds of the fast search that this processor can run, on one thread.
std::array<FormSetUp, 3> FastBuilds() {
  return {{{"baseline", BaselineFastSearch(), 1},
           {"avx2", ProcessorHasAvx2() ? Avx2FastSearch() : FastSearchBuild{}, 1},
           {"avx512", ProcessorHasAvx512() ? Avx512FastSearch() : FastSearchBuild{}, 1}}};
}

// Chooses the move in the current position with each fast build and with
// the literal form, from the same input, and compares their results. The
// fast form leaves the program-wide state untouched; the state is then as
// the literal choice leaves it, and its move is returned.
Square ExpectSameChoice(const std::string& where) {
  SCOPED_TRACE(where);
  const SelectionInput input = InputHere();
  const EngineSnapshot position = TakeSnapshot();
  std::array<SelectionResult, 3> fast;
  const std::array<FormSetUp, 3> builds = FastBuilds();
  for (std::size_t i = 0; i < builds.size(); ++i)
    if (builds[i].build.rootMove != nullptr) fast[i] = Choose(input, builds[i]);
  EXPECT_EQ(TakeSnapshot(), position) << "the fast form touched the position";
  const SelectionResult reference = Choose(input, LiteralForm);
  EXPECT_EQ(TakeSnapshot(), position) << "the position after the literal search";
  for (std::size_t i = 0; i < builds.size(); ++i) {
    if (builds[i].build.rootMove == nullptr) continue;
    SCOPED_TRACE(builds[i].name);
    ExpectSameResult(reference, fast[i]);
  }
  ExpectSameRootLists(TestContext());
  return reference.square;
}

TEST(FastSearchTest, ChoosesAsTheStraightforwardSearchOnPositionsOfRandomGames) {
  std::mt19937_64 random(2024);
  for (int game = 0; game < 1500; ++game) {
    // Levels 1 to 4 over all disc counts; now and then a deeper one, from
    // where it still ends quickly.
    int discs = 5 + static_cast<int>(random() % 60);
    std::int32_t level = 1 + static_cast<std::int32_t>(random() % 4);
    if (game % 10 == 5) level = 5;
    if (game % 30 == 0) {
      level = 6 + static_cast<std::int32_t>(random() % 3);
      discs = level == 6 ? 12 + static_cast<int>(random() % 28) : 52 + static_cast<int>(random() % 10);
    }
    if (!PlayRandomGame(random, discs)) continue;
    ComputerToMove();
    Level = level;
    const CoefficientSet& set = CoefficientSets[game % CoefficientSets.size()];
    UseCoefficients(set);
    ExpectSameChoice(Describe(game, discs, level, set));
    if (HasFailure()) return;
  }
}

TEST(FastSearchTest, ChoosesAsTheStraightforwardSearchInExactEndgames) {
  std::mt19937_64 random(77);
  for (int game = 0; game < 60; ++game) {
    // From 6 to 13 empty squares: exact with one pass, or after a preliminary pass.
    const int discs = 51 + static_cast<int>(random() % 8);
    if (!PlayRandomGame(random, discs)) continue;
    ComputerToMove();
    Level = discs >= 54 ? 1 + static_cast<std::int32_t>(random() % 12) : 7 + static_cast<std::int32_t>(random() % 6);
    const CoefficientSet& set = CoefficientSets[game % CoefficientSets.size()];
    UseCoefficients(set);
    ExpectSameChoice(Describe(game, discs, Level, set));
    if (HasFailure()) return;
  }
}

// Boards as edit mode makes them: loose discs, blocked regions, games that
// end by two passes with empty squares left.
TEST(FastSearchTest, ChoosesAsTheStraightforwardSearchOnEditedBoards) {
  RandomBoards boards(31);
  for (int n = 0; n < 700; ++n) {
    ResetEngine();
    boards.Next();
    SideToMove = 1 + boards.Below(2);
    ComputerToMove();
    Level = 1 + boards.Below(5);
    const CoefficientSet& set = CoefficientSets[n % CoefficientSets.size()];
    UseCoefficients(set);
    ExpectSameChoice(Describe(n, 0, Level, set));
    if (HasFailure()) return;
  }
}

// Whole games, the computer playing both sides: each choice from the same
// state, then the game goes on with the move chosen; the expected move of
// the next choice comes from the line of this one.
TEST(FastSearchTest, PlaysWholeGamesAsTheStraightforwardSearch) {
  for (const std::int32_t level : {3, 4, 5}) {
    for (const CoefficientSet& set : {CoefficientSets[0], CoefficientSets[3]}) {
      ResetEngine();
      UseCoefficients(set);
      Level = level;
      PrincipalVariation[0][0] = NoMove;
      int passes = 0;
      while (passes < 2 && !IsBoardFull()) {
        ComputerToMove();
        const Square move =
            ExpectSameChoice(Describe(0, 0, level, set) + " move " + std::to_string(MoveCount + 1));
        if (HasFailure()) return;
        if (move == Pass) {
          RecordPass();
          ++passes;
        } else {
          PlayMove(move, SideToMove);
          passes = 0;
        }
        SideToMove = Opponent(SideToMove);
      }
    }
  }
}

}  // namespace
}  // namespace virelle
