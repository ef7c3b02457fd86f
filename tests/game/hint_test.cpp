// The hint: exact from the solver where it reaches, by the game's rule; the
// choice of level 12 before; beside the game without changing anything of
// it; stopped by the next command.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/board.h"
#include "engine/endgame_solver.h"
#include "engine/position.h"
#include "engine/random.h"
#include "engine/select.h"
#include "engine/selection.h"
#include "game/flow.h"
#include "game/hint.h"
#include "game/state.h"
#include "game/think_ahead.h"
#include "game_test_support.h"

namespace virelle::testing {
namespace {

class Hint : public GameTest {
 protected:
  void TearDown() override {
    CancelHint();
    AwaitHint();
    GameTest::TearDown();
  }

  HintResult AskHint() {
    EXPECT_TRUE(MayHint());
    StartHint();
    AwaitHint();
    HintResult hint;
    EXPECT_EQ(CurrentHint(hint), HintState::Ready);
    return hint;
  }
};

// Between two players, from the start, each plays the legal move number
// `(ply * step) % count` of its list, until `empties` squares are left.
std::string PositionAfterPlay(int step, int empties) {
  ResetBoard();
  InitTables();
  InitGameState();
  ChooseTwoPlayers();
  for (int ply = 0; 64 - DiscCount[Black] - DiscCount[White] > empties && !IsGameOver(); ++ply) {
    const std::int32_t count = CollectMoves();
    HumanMove(MoveList[1 + (ply * step) % count]);
  }
  return BoardText();
}

// The levels' exact endgame scores a won game 1000 plus the discs won by:
// the final disc difference for the side to move.
std::int32_t DiscDifference(std::int32_t exhaustiveScore) {
  if (exhaustiveScore > 0) return exhaustiveScore - 1000;
  if (exhaustiveScore < 0) return exhaustiveScore + 1000;
  return 0;
}

TEST_F(Hint, InTheSolversRangeTheHintIsExactByTheGamesRule) {
  for (int step : {1, 3, 7, 11}) {
    SCOPED_TRACE(step);
    const std::string cells = PositionAfterPlay(step, 12);
    if (IsGameOver()) continue;
    const std::int32_t side = SideToMove;
    SetPosition(cells, side);
    ChooseTwoPlayers();
    const HintResult hint = AskHint();
    ASSERT_TRUE(hint.exact);
    EXPECT_EQ(hint.side, side);
    EXPECT_TRUE(IsLegalMove(hint.move, side));
    EXPECT_EQ(hint.line[0], hint.move);

    // The levels' own exact endgame for the same side gives the same score.
    SelectionInput input = CurrentPositionInput();
    input.level = 12;
    input.previous = {};
    const SelectionResult literal = SelectMoveLiterally(input);
    SetPosition(cells, side);
    ChooseTwoPlayers();
    ASSERT_EQ(literal.figures.horizon, ExhaustiveDepth);
    EXPECT_EQ(hint.score, DiscDifference(literal.figures.score));

    // And the move advised is worth that score: the reply's best, negated.
    EndgameSolver solver(4);
    SolveRequest after;
    after.position = PositionValue::OfBoard(Board, side).After(hint.move);
    after.rule = ScoringRule::Game;
    after.threads = 1;
    const SolveResult reply = solver.Solve(after);
    const std::int32_t value = after.position.side == side ? reply.score : -reply.score;
    EXPECT_EQ(value, hint.score);
  }
}

TEST_F(Hint, BeforeTheSolverReachesTheHintIsTheChoiceOfLevel12) {
  const std::string cells = PositionAfterPlay(5, 34);
  const std::int32_t side = SideToMove;
  SetPosition(cells, side);
  ChooseTwoPlayers();
  ASSERT_GT(64 - DiscCount[Black] - DiscCount[White], ExactHintEmpties);
  const HintResult hint = AskHint();
  EXPECT_FALSE(hint.exact);

  // The computer at level 12, playing that side from the same position.
  Level = 12;
  ChooseColour(Opponent(side));
  ASSERT_GE(MoveCount, 1);
  EXPECT_EQ(History[1].square, hint.move);
  EXPECT_FALSE(view.analysis.headingsOnly);
  EXPECT_EQ(view.analysis.line, hint.line);
}

std::vector<Square> RecordSquares() {
  std::vector<Square> squares;
  for (std::int32_t record = 1; record <= MoveCount; ++record) squares.push_back(History[record].square);
  return squares;
}

// A hint asked for and followed at each turn: the computer's replies and the
// figures it shows are those of the same game played without a hint,
// thinking ahead on in both.
TEST_F(Hint, TheHintChangesNothingOfTheComputersPlay) {
  auto start = [] {
    InitGameState();
    SeedRandom(777);
    ThinkAheadEnabled = true;
    Level = 6;
  };
  start();
  std::vector<Square> persons;
  for (int turn = 0; turn < 3 && !IsGameOver(); ++turn) {
    const GameSnapshot before = GameSnapshot::Take();
    const HintResult hint = AskHint();
    EXPECT_TRUE(GameSnapshot::Take() == before) << "the hint changed the game";
    persons.push_back(hint.move);
    HumanMove(hint.move);
  }
  const std::vector<Square> hinted = RecordSquares();
  const Shown figures = Figures(view.analysis);
  ASSERT_GE(hinted.size(), 6u);

  start();
  for (Square move : persons) HumanMove(move);
  EXPECT_EQ(RecordSquares(), hinted);
  EXPECT_EQ(Figures(view.analysis), figures);
  ThinkAheadEnabled = false;
}

// A move stops the hint's search on the way; nothing is shown of it.
TEST_F(Hint, TheNextMoveStopsTheHint) {
  const std::string cells = PositionAfterPlay(3, 40);
  SetPosition(cells, SideToMove);
  ChooseTwoPlayers();
  StartHint();
  HintResult hint;
  EXPECT_EQ(CurrentHint(hint), HintState::Thinking);
  ASSERT_GT(CollectMoves(), 0);
  HumanMove(MoveList[1]);
  EXPECT_EQ(CurrentHint(hint), HintState::None);
  EXPECT_TRUE(AwaitHint().stopped);
}

TEST_F(Hint, NoHintWhenNoPersonIsToMove) {
  EXPECT_TRUE(MayHint());
  ToggleEditMode();
  EXPECT_FALSE(MayHint());
  ToggleEditMode();
  ChooseColour(White);  // the computer plays Black's first move, White to move
  EXPECT_TRUE(MayHint());
  SideToMove = Black;
  EXPECT_FALSE(MayHint());
}

}  // namespace
}  // namespace virelle::testing
