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
#include "game/search_thread.h"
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

// Searches queue and run in order, each to the result it has alone; a
// stopped one ends within 0.2 s saying so, and the next one still runs.
TEST_F(SearchThreadTest, QueuedSearchesRunInOrderAndAStoppedOneEndsAtOnce) {
  const SelectionInput shortInput = MiddleGameInput();
  static SelectionContext context;
  const SelectionResult alone = SelectMove(shortInput, context);
  SetPosition("---------OOO--O--XOO--O-XOOXXXXXOOXOOO--OOOOOOOXOX-OOO-X--XOO--X", Black);
  Level = 12;
  const SelectionInput longInput = CurrentSelectionInput();

  const SearchTicket first = QueueSearch(shortInput, 0.0, view);
  const SearchTicket long1 = QueueSearch(longInput, 0.0, view);
  const SearchTicket second = QueueSearch(shortInput, 0.0, view);
  const SearchTicket long2 = QueueSearch(longInput, 0.0, view);
  ASSERT_NE(first, NoSearch);
  ASSERT_NE(long2, NoSearch);

  AwaitSearch(first);
  EXPECT_EQ(WithoutThrownAway(TakeSearchResult(first)), WithoutThrownAway(alone));
  // The first long one runs now; the second waits behind it.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(SearchEnded(long1));
  const auto stoppedAt = std::chrono::steady_clock::now();
  StopSearch(long1);
  AwaitSearch(long1);
  EXPECT_LT(std::chrono::steady_clock::now() - stoppedAt, std::chrono::milliseconds(200));
  EXPECT_TRUE(TakeSearchResult(long1).stopped);

  AwaitSearch(second);
  EXPECT_EQ(WithoutThrownAway(TakeSearchResult(second)), WithoutThrownAway(alone));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  StopAllSearches();
  AwaitSearch(long2);
  EXPECT_TRUE(TakeSearchResult(long2).stopped);
  EXPECT_FALSE(SearchesPending());
  EXPECT_TRUE(TakeSearchResult(long2).stopped) << "a result taken is forgotten";
}

// A full queue refuses a search where the caller sees it, and a search
// stopped before it ran never runs.
TEST_F(SearchThreadTest, AFullQueueRefusesASearchAndAStoppedOneNeverRuns) {
  SetPosition("---------OOO--O--XOO--O-XOOXXXXXOOXOOO--OOOOOOOXOX-OOO-X--XOO--X", Black);
  Level = 12;
  const SelectionInput input = CurrentSelectionInput();
  std::array<SearchTicket, SearchQueueCapacity> tickets{};
  for (SearchTicket& ticket : tickets) {
    ticket = QueueSearch(input, 0.0, view);
    ASSERT_NE(ticket, NoSearch);
  }
  EXPECT_EQ(QueueSearch(input, 0.0, view), NoSearch);
  StopSearch(tickets.back());
  EXPECT_TRUE(SearchEnded(tickets.back()));
  const SelectionResult never = TakeSearchResult(tickets.back());
  EXPECT_TRUE(never.stopped);
  EXPECT_EQ(never.figures.leaves, 0);
  tickets.back() = QueueSearch(input, 0.0, view);
  EXPECT_NE(tickets.back(), NoSearch) << "its place is free again";
  StopAllSearches();
  for (SearchTicket ticket : tickets) AwaitSearch(ticket);
  EXPECT_FALSE(SearchesPending());
  for (SearchTicket ticket : tickets) EXPECT_TRUE(TakeSearchResult(ticket).stopped);
}

}  // namespace
}  // namespace virelle::testing
