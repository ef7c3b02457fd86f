// The record as the person at the board reads it, and the walk along it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/board.h"
#include "game/flow.h"
#include "game/record_list.h"
#include "game/state.h"
#include "game/undo.h"
#include "game_test_support.h"

namespace virelle::testing {
namespace {

using RecordList = GameTest;

// Black plays F1 and F8 around White's pass; White, left without a disc,
// and Black then both pass: a game over by two passes, six discs to none.
const std::string PassesThenEnd = "------OX" + std::string(48, '-') + "------OX";

// Between two players, each plays the first square in reading order where
// a move is possible, `moves` times or to the end; the board after each
// record, the start included.
std::vector<std::string> PlayFirstSquares(int moves) {
  std::vector<std::string> boards = {BoardText()};
  for (int played = 0; played < moves && !IsGameOver(); ++played) {
    Square first = 0;
    for (Square square = 11; square <= 88 && first == 0; ++square)
      if (Board[square] == Empty && IsLegalMove(square, SideToMove)) first = square;
    HumanMove(first);
    while (static_cast<int>(boards.size()) <= MoveCount) boards.push_back(BoardText());
  }
  return boards;
}

TEST_F(RecordList, TheLinesNumberTheRecordsWithTheirSidesAndPasses) {
  SetPosition(PassesThenEnd, Black);
  ChooseTwoPlayers();
  HumanMove(16);  // F1, and White's pass
  HumanMove(86);  // F8, and both passes
  ASSERT_EQ(RecordText(), "F1 ** F8 ** **");
  ASSERT_TRUE(IsGameOver());
  const std::vector<std::string> expected = {"1. Noirs : F1", "2. Blancs : passe", "3. Noirs : F8",
                                             "4. Blancs : passe", "5. Noirs : passe"};
  for (int record = 1; record <= 5; ++record) EXPECT_EQ(RecordLine(record), expected[record - 1]);
  EXPECT_EQ(ResultLine(DiscCount[Black], DiscCount[White]), "Partie terminée : les Noirs gagnent, 6 à 0");
  EXPECT_EQ(LastPlayedSquare(), 86);

  // Taken back, the records stay in the line, marked, and the last move is
  // the one now last.
  Undo();
  EXPECT_EQ(MoveCount, 2);
  EXPECT_EQ(RecordLineEnd(), 5);
  EXPECT_EQ(RecordLine(2), "2. Blancs : passe");
  EXPECT_EQ(RecordLine(3), "3. Noirs : F8 (annulé)");
  EXPECT_EQ(RecordLine(5), "5. Noirs : passe (annulé)");
  EXPECT_EQ(LastPlayedSquare(), 16);
  Undo();
  EXPECT_EQ(LastPlayedSquare(), 0);
}

TEST_F(RecordList, TheResultCountsTheDiscsAsTheCountersShowThem) {
  struct Case {
    int black, white;
    const char* line;
  };
  for (const Case& c : {Case{40, 24, "Partie terminée : les Noirs gagnent, 40 à 24"},
                        Case{19, 45, "Partie terminée : les Blancs gagnent, 45 à 19"},
                        Case{30, 30, "Partie terminée : égalité, 30 partout"},
                        Case{6, 0, "Partie terminée : les Noirs gagnent, 6 à 0"}})
    EXPECT_EQ(ResultLine(c.black, c.white), c.line);
}

// Between two players an undo takes back one move, and the pass after it:
// the walk reaches every move, and the board there is the one the game had.
TEST_F(RecordList, BetweenTwoPlayersTheWalkReachesEveryMoveAndBack) {
  ChooseTwoPlayers();
  const std::vector<std::string> boards = PlayFirstSquares(60);
  ASSERT_TRUE(IsGameOver());
  const std::int32_t end = MoveCount;
  std::vector<int> passes;
  for (int record = 1; record <= end; ++record)
    if (History[record].square == Pass) passes.push_back(record);
  ASSERT_FALSE(passes.empty()) << "the game has passes";
  // The walk rests where a side to move has a move: not before a pass.
  auto rest = [&](int record) { return record == end || History[record + 1].square != Pass; };
  const GameSnapshot over = GameSnapshot::Take();
  const int pass = passes[0];
  for (int record : {13, 0, 7, end, 1, end - 1, 30, pass - 1, pass}) {
    int reached = record;
    while (!rest(reached)) reached += record < MoveCount ? -1 : 1;
    GoToRecord(record);
    EXPECT_EQ(MoveCount, reached) << record;
    EXPECT_EQ(BoardText(), boards[reached]) << record;
    EXPECT_EQ(RedoLimit, end);
  }
  GoToRecord(end);
  GameSnapshot back = GameSnapshot::Take();
  // The line stays replayable: all else is the game as it ended.
  EXPECT_EQ(back.redoLimit, end);
  back.redoLimit = over.redoLimit;
  EXPECT_TRUE(back == over);
}

// Against the computer a walk back rests where undoing rests: the person to
// move, at or before the record chosen; forward, at or after it.
TEST_F(RecordList, AgainstTheComputerTheWalkRestsWhereUndoAndRedoRest) {
  for (int move = 0; move < 5; ++move) {
    ASSERT_GT(CollectMoves(), 0);
    HumanMove(MoveList[1]);
  }
  ASSERT_EQ(MoveCount, 10);
  ASSERT_EQ(SideToMove, Black);
  struct Case {
    int chosen, reached;
  };
  for (const Case& c : {Case{7, 6}, Case{6, 6}, Case{1, 0}, Case{3, 4}, Case{9, 10}, Case{2, 2}}) {
    // The same as as many undos as it takes to reach the record, or redos.
    GoToRecord(c.chosen);
    EXPECT_EQ(MoveCount, c.reached) << c.chosen;
    EXPECT_EQ(SideToMove, Black);
  }
}

TEST_F(RecordList, NothingMovesWhileALongOperationRuns) {
  ChooseTwoPlayers();
  PlayFirstSquares(6);
  Busy = true;
  GoToRecord(2);
  Busy = false;
  EXPECT_EQ(MoveCount, 6);
  EXPECT_EQ(RedoLimit, 0);
}

}  // namespace
}  // namespace virelle::testing
