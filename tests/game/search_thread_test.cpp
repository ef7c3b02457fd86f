// The computer's search on its own thread: the game and the analysis panel
// see exactly what the search would give on the game's own thread.
#include <gtest/gtest.h>

#include <vector>

#include "engine/board.h"
#include "engine/random.h"
#include "engine/search.h"
#include "engine/selection.h"
#include "engine/sides.h"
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

Shown Figures(const PanelFigures& f) { return {f.line[0] == NoMove, f.horizon, f.score, f.leaves, f.line}; }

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

}  // namespace
}  // namespace virelle::testing
