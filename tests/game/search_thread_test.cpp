// The computer's search on its own thread: the game and the analysis panel
// see exactly what the search would give on the game's own thread.
#include <gtest/gtest.h>

#include <vector>

#include "engine/board.h"
#include "engine/random.h"
#include "engine/select.h"
#include "game/flow.h"
#include "game/search_thread.h"
#include "game/state.h"
#include "game_test_support.h"

namespace virelle::testing {
namespace {

// The panel's figures less the time, which no two searches share.
struct Shown {
  bool headingsOnly;
  std::int32_t horizon, score, leaves;
  Line line;
  bool operator==(const Shown&) const = default;
};

Shown Figures(const AnalysisFigures& f) { return {f.headingsOnly, f.horizon, f.score, f.leaves, f.line}; }

std::vector<Shown>* expectedSink = nullptr;
void RecordExpected() { expectedSink->push_back(Figures(SearchFigures(false))); }

// Before each search (at its headings) works out on this thread what the
// search will show and choose, from the same state; then records what the
// search on its thread showed.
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
    const auto lines = PrincipalVariation;
    expectedSink = &expected;
    NewBestMoveHook = &RecordExpected;
    const Square move = SelectMove();
    RecordExpected();  // the figures shown once the search is over
    NewBestMoveHook = &HandBackNewBestMove;
    expectedMoves.push_back(move);
    PrincipalVariation = lines;  // the next turn's expected move comes from here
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
  EXPECT_TRUE(SearchEnded());
}

}  // namespace
}  // namespace virelle::testing
