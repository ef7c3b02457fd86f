// The computer's search on its own thread: the game and the analysis panel
// see exactly what the search would give on the game's own thread.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "engine/board.h"
#include "engine/random.h"
#include "engine/search.h"
#include "engine/selection.h"
#include "engine/sides.h"
#include "engine/evaluate.h"
#include "engine/parallel_search.h"
#include "game/edit_mode.h"
#include "game/flow.h"
#include "game/selection_runner.h"
#include "game/state.h"
#include "game_test_support.h"

namespace virelle::testing {
namespace {

// Before each search (at its headings) works out on this thread, with the
// literal form, what the search will show and choose from the same input;
// then records what the search on its thread showed.
class Witness : public SilentView {
 public:
  std::vector<Shown> expected, shown;
  std::vector<Square> expectedMoves;
  int searches = 0;

  void RefreshAnalysis(const AnalysisFigures& figures) override {
    SilentView::RefreshAnalysis(figures);
    if (!figures.headingsOnly) {
      shown.push_back(Figures(figures));
      return;
    }
    // The human moves first: the computer never plays the random opening.
    if (!Busy || SideToMove != ComputerColour) return;
    if (CollectMoves() >= 2) ++searches;
    // The literal form runs on the program-wide state: what the game's turn
    // reads next is put back.
    const auto line = PrincipalVariation[0];
    const std::int32_t depth = DepthLimit, score = PlyScore[0], leaves = LeafCount;
    const SelectionResult result = SelectMoveLiterally(CurrentSelectionInput());
    PrincipalVariation[0] = line;
    DepthLimit = depth;
    PlyScore[0] = score;
    LeafCount = leaves;
    for (int i = 0; i < result.refreshCount; ++i) expected.push_back(Figures(result.refreshes[i]));
    expected.push_back(Figures(result.figures));  // the figures shown once the search is over
    expectedMoves.push_back(result.square);
  }
};

using SearchThreadTest = GameTest;

TEST_F(SearchThreadTest, AWholeGameShowsAndPlaysWhatTheSearchGivesOnTheGameThread) {
  Witness witness;
  Use(witness);
  std::vector<Square> played;
  static std::vector<Square>* playedSink;
  playedSink = &played;
  ComputerMoveHook = [](Square square) { playedSink->push_back(square); };
  TraceEnabled = true;
  Level = 5;
  SeedRandom(3);
  while (!IsGameOver()) {
    ASSERT_EQ(SideToMove, HumanColour);
    ASSERT_GT(CollectMoves(), 0);
    HumanMove(MoveList[MoveListCount]);  // the human plays the last move of the list
  }
  ComputerMoveHook = nullptr;

  EXPECT_GT(witness.searches, 20);
  EXPECT_TRUE(witness.shown == witness.expected);
  EXPECT_EQ(played, witness.expectedMoves);
}

// A middle game at level `level`, with a preliminary pass: at level 7 a
// search of a tenth of a second or so on one thread.
SelectionInput MiddleGameInput(std::int32_t level = 6) {
  SetPosition("----------O-------OOO-O-X-OOXXXXXXOOXXX-X--OXXX---OOOO-----O-O--", Black);
  Level = level;
  HumanColour = White;
  ComputerColour = Black;
  return CurrentSelectionInput();
}

SelectionResult WithoutThrownAway(SelectionResult result) {
  result.thrownAwayLeaves = 0;
  return result;
}

// The selection works on its own copy: whatever the game does meanwhile on
// this thread (new games, edits, other coefficients and levels), a search
// on two threads gives what it gives on a quiet machine. Under
// ThreadSanitizer this also shows that it reads nothing the game writes.
TEST_F(SearchThreadTest, ASelectionOnACopyIgnoresTheGameChangingMeanwhile) {
  const SelectionInput input = MiddleGameInput(7);
  static SelectionContext quietContext, busyContext;
  quietContext.threads = 1;
  const SelectionResult quiet = SelectMove(input, quietContext);
  ASSERT_TRUE(quiet.searched);

  busyContext.threads = 2;
  std::atomic<bool> done = false;
  SelectionResult busy;
  std::thread searcher([&] {
    busy = SelectMove(input, busyContext);
    done = true;
  });
  int changes = 0;
  for (; !done || changes < 3; ++changes) {
    NewGame();
    ToggleEditMode();
    EditSquare(11, Black);
    EditSquare(44, Empty);
    ChooseSideToMove(White);
    ToggleEditMode();
    CoefStructure = 99;
    CoefDiscs = changes % 50;
    Level = 1 + changes % 12;
    PrincipalVariation[0].fill(NoMove);
    DepthLimit = changes;
    InitTables();
  }
  searcher.join();
  EXPECT_EQ(WithoutThrownAway(busy), WithoutThrownAway(quiet)) << changes << " changes meanwhile";
}

// A runner's search gives the result it has alone; a stopped one ends
// within 0.2 s saying so, and the next request still runs to its result; a
// new request restarts the runner, and the one it replaced is never taken.
TEST_F(SearchThreadTest, ARunnersSearchesEndInTheirResultsAndAStoppedOneEndsAtOnce) {
  const SelectionInput shortInput = MiddleGameInput();
  static SelectionContext context;
  const SelectionResult alone = SelectMove(shortInput, context);
  SetPosition("---------OOO--O--XOO--O-XOOXXXXXOOXOOO--OOOOOOOXOX-OOO-X--XOO--X", Black);
  Level = 12;
  const SelectionInput longInput = CurrentSelectionInput();
  const auto runner = MakeSelectionRunner(SearchPriority::Normal, 0);

  runner->Start({shortInput});
  runner->Await();
  EXPECT_EQ(WithoutThrownAway(runner->TakeResult()), WithoutThrownAway(alone));
  runner->Start({longInput});
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(runner->Ended());
  const auto stoppedAt = std::chrono::steady_clock::now();
  runner->Stop();
  runner->Await();
  EXPECT_LT(std::chrono::steady_clock::now() - stoppedAt, std::chrono::milliseconds(200));
  EXPECT_TRUE(runner->TakeResult().stopped);

  runner->Start({longInput});
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  runner->Start({shortInput});  // the long one stops; the short one runs
  runner->Await();
  EXPECT_EQ(WithoutThrownAway(runner->TakeResult()), WithoutThrownAway(alone));
  SelectionResult refreshed;
  refreshed.refreshCount = 0;
  PanelFigures figures;
  while (runner->TakeRefresh(figures)) refreshed.refreshes[refreshed.refreshCount++] = figures;
  EXPECT_EQ(refreshed.refreshCount, alone.refreshCount) << "the refreshes of the last request only";
  for (int i = 0; i < alone.refreshCount; ++i) EXPECT_EQ(refreshed.refreshes[i], alone.refreshes[i]);
}

// A search stopped before its runner took it never runs; the runner then
// takes the next request as if nothing had happened.
TEST_F(SearchThreadTest, ASearchStoppedBeforeItRanNeverRuns) {
  SetPosition("---------OOO--O--XOO--O-XOOXXXXXOOXOOO--OOOOOOOXOX-OOO-X--XOO--X", Black);
  Level = 12;
  const SelectionInput input = CurrentSelectionInput();
  const auto runner = MakeSelectionRunner(SearchPriority::Normal, 0);
  EXPECT_TRUE(runner->Ended()) << "nothing asked, nothing runs";
  EXPECT_TRUE(runner->TakeResult().stopped);
  for (int i = 0; i < 8; ++i) {
    runner->Start({input});
    runner->Stop();
  }
  runner->Await();
  const SelectionResult never = runner->TakeResult();
  EXPECT_TRUE(never.stopped);
  EXPECT_EQ(never.figures.leaves, 0);
  const SelectionInput shortInput = MiddleGameInput();
  static SelectionContext context;
  runner->Start({shortInput});
  runner->Await();
  EXPECT_EQ(WithoutThrownAway(runner->TakeResult()), WithoutThrownAway(SelectMove(shortInput, context)));
}

}  // namespace
}  // namespace virelle::testing
