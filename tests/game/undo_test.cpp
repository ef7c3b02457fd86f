/*
 * Checks that undo and redo walk along the recorded game without losing or adding moves. HumanMove
 * against the computer also brings the reply, so one undo takes back both; between two players it
 * takes back a single move with the pass that followed. Undone records stay replayable up to
 * RedoLimit, until a new move sets that to 0. The tests compare counts, side to move and board, or
 * whole snapshots where nothing may differ.
 */
#include <gtest/gtest.h>

#include "engine/board.h"
#include "game/flow.h"
#include "game/state.h"
#include "game/undo.h"
#include "game_test_support.h"

namespace virelle::testing {
namespace {

using UndoRedo = GameTest;

// Black (the human) plays F1; White then has no move while Black keeps F8.
constexpr std::string_view ComputerMustPass =
    "------OX------------------------------------------------------OX";

// The human plays the first legal square of the move list.
void PlayFirstLegal() {
  // A failed ASSERT leaves only this helper, not the test that called it, so the checks after the
  // call still run.
  ASSERT_GT(CollectMoves(), 0);
  HumanMove(MoveList[1]);
}

TEST_F(UndoRedo, AgainstTheComputerUndoTakesBackTheReplyAndTheMove) {
  const std::string start = BoardText();
  HumanMove(34);  // D3, and the computer's reply
  ASSERT_EQ(MoveCount, 2);
  const GameSnapshot played = GameSnapshot::Take();

  Undo();

  EXPECT_EQ(MoveCount, 0);
  EXPECT_EQ(SideToMove, Black);
  EXPECT_EQ(BoardText(), start);
  EXPECT_EQ(DiscCount[Black], 2);
  EXPECT_EQ(DiscCount[White], 2);
  EXPECT_EQ(RedoLimit, 2);
  EXPECT_TRUE(view.redoEnabled);
  EXPECT_FALSE(view.undoEnabled);
  EXPECT_FALSE(Busy);

  Redo();

  GameSnapshot replayed = GameSnapshot::Take();
  EXPECT_EQ(replayed.redoLimit, 2);
  // The first snapshot predates the undo, which raised RedoLimit to 2, and the redo leaves it
  // there. This is the one expected difference, so it is evened out before comparing.
  replayed.redoLimit = played.redoLimit;
  EXPECT_TRUE(replayed == played);
  EXPECT_FALSE(view.redoEnabled);
}

TEST_F(UndoRedo, UndoAfterTheComputersPassTakesBackThePassAndTheMoveBeforeIt) {
  SetPosition(ComputerMustPass, Black);
  HumanMove(16);
  ASSERT_EQ(RecordText(), "F1 **");
  ASSERT_EQ(PassCount, 1);

  Undo();
  EXPECT_EQ(MoveCount, 0);
  EXPECT_EQ(PassCount, 0);
  EXPECT_EQ(BoardText(), ComputerMustPass);

  // One redo replays both records, the move and the pass, because it goes on until the human is to
  // move.
  Redo();
  EXPECT_EQ(RecordText(), "F1 **");
  EXPECT_EQ(SideToMove, Black);
  EXPECT_EQ(PassCount, 1);
}

TEST_F(UndoRedo, BetweenTwoPlayersUndoTakesBackOneMoveAndThePassAfterIt) {
  ChooseTwoPlayers();
  HumanMove(34);
  PlayFirstLegal();
  ASSERT_EQ(MoveCount, 2);
  Undo();
  EXPECT_EQ(MoveCount, 1);
  EXPECT_EQ(SideToMove, White);

  SetPosition(ComputerMustPass, Black);
  HumanMove(16);
  ASSERT_EQ(RecordText(), "F1 **");
  // Both records go together: taking back the pass alone would leave White to move without a legal
  // move.
  Undo();
  EXPECT_EQ(MoveCount, 0);
  EXPECT_EQ(SideToMove, Black);
  EXPECT_EQ(BoardText(), ComputerMustPass);
}

TEST_F(UndoRedo, TheComputersOpeningMoveCannotBeTakenBack) {
  PlayerChoice = White;
  NewGame();
  ASSERT_EQ(MoveCount, 1);
  const GameSnapshot opened = GameSnapshot::Take();
  // The only record is the computer's own, so there is no human move to go back to.
  EXPECT_FALSE(CanUndo());

  Undo();

  EXPECT_EQ(MoveCount, 1);
  EXPECT_TRUE(Board == opened.board);
  EXPECT_FALSE(CanRedo());
}

TEST_F(UndoRedo, UndoAtTheStartDoesNothing) {
  const GameSnapshot before = GameSnapshot::Take();
  Undo();
  Redo();
  EXPECT_TRUE(GameSnapshot::Take() == before);
}

TEST_F(UndoRedo, AsManyRedosAsUndosBringBackThePosition) {
  for (int turn = 0; turn < 4; ++turn) PlayFirstLegal();
  const GameSnapshot played = GameSnapshot::Take();
  // Four turns with a reply to each give at least eight records; passes would add more.
  ASSERT_GE(played.moveCount, 8);

  int undos = 0;
  // Undos are counted as they happen, since passes can make one undo cover more than two records.
  while (CanUndo()) {
    Undo();
    EXPECT_EQ(PassCount, 0);
    ++undos;
  }
  EXPECT_EQ(MoveCount, 0);
  EXPECT_EQ(RedoLimit, played.moveCount);
  for (int i = 0; i < undos; ++i) Redo();

  EXPECT_TRUE(Board == played.board);
  EXPECT_EQ(DiscCount, played.discs);
  EXPECT_EQ(MoveCount, played.moveCount);
  EXPECT_EQ(SideToMove, played.side);
  EXPECT_EQ(PassCount, played.passes);
}

TEST_F(UndoRedo, ANewMoveEndsTheLineThatCouldBeReplayed) {
  HumanMove(34);
  Undo();
  ASSERT_TRUE(CanRedo());

  HumanMove(43);  // C4 instead of D3

  EXPECT_EQ(RedoLimit, 0);
  EXPECT_FALSE(CanRedo());
  EXPECT_FALSE(view.redoEnabled);
  EXPECT_EQ(History[1].square, 43);
  const GameSnapshot after = GameSnapshot::Take();
  Redo();
  EXPECT_TRUE(GameSnapshot::Take() == after);
}

TEST_F(UndoRedo, RedoStopsAtTheEndOfTheLineWithTheComputerToMove) {
  ChooseTwoPlayers();
  // The records are Black, White, Black, so the line ends with White to move, the colour the
  // computer gets below.
  for (int i = 0; i < 3; ++i) PlayFirstLegal();
  ASSERT_EQ(MoveCount, 3);
  while (MoveCount > 0) Undo();
  ChooseColour(Black);  // Black to move: the computer, White, waits
  ASSERT_EQ(MoveCount, 0);

  Redo();  // Black's move and White's reply, up to the human again
  EXPECT_EQ(MoveCount, 2);
  EXPECT_EQ(SideToMove, Black);
  Redo();  // the last record, after which the computer would be to move
  EXPECT_EQ(MoveCount, 3);
  EXPECT_EQ(SideToMove, White);
  // A reply by the computer would have been a new move and reset RedoLimit to 0, so redo started
  // no turn.
  EXPECT_EQ(RedoLimit, 3);
}

}  // namespace
}  // namespace virelle::testing
