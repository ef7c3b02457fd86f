// The parallel search against the sequential one: with 2, 3 and 4 threads
// (more threads than this machine's cores too) the same moves, scores,
// lines, leaf counts, analysis refreshes and driver state as with one, on
// positions of seeded random games, on edited boards, in exact endgames and
// over whole games; and a stop ends every thread.
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "engine/board.h"
#include "engine/fast_search.h"
#include "engine/parallel_search.h"
#include "engine/search.h"
#include "engine/select.h"
#include "engine/sides.h"
#include "tests/engine/engine_test_support.h"
#include "tests/engine/search_comparison.h"

namespace virelle {
namespace {

using namespace test;

// The sanitizer builds run every Scale-th position only: they are many
// times slower, and the continuous integration runs them on two cores.
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
constexpr int Scale = 8;
#else
constexpr int Scale = 1;
#endif

// Nodes split nearly everywhere, so that small searches go through every
// path of the split points: cut-offs, windows that turn out wrong, searches
// again.
class SplitEverywhere {
 public:
  SplitEverywhere() : plies_(SplitMinPlies), empties_(SplitMinEmpties) {
    SplitMinPlies = 1;
    SplitMinEmpties = 4;
  }
  ~SplitEverywhere() {
    SplitMinPlies = plies_;
    SplitMinEmpties = empties_;
  }

 private:
  std::int32_t plies_, empties_;
};

// Chooses the move in the current position with one thread and with 2, 3
// and 4, from the same state, and compares what they leave. The state is
// left as after the choice with one thread, whose move is returned.
Square ExpectSameChoiceWithThreads(const std::string& where) {
  SCOPED_TRACE(where);
  const EngineState before = EngineState::Save();
  const EngineSnapshot position = TakeSnapshot();
  const Outcome reference = Choose(FastSearchNode, 1);
  const EngineState afterReference = EngineState::Save();
  EXPECT_EQ(reference.after, position);
  for (const int threads : {2, 3, 4}) {
    SCOPED_TRACE(std::to_string(threads) + " threads");
    before.Restore();
    ExpectSameOutcome(reference, Choose(FastSearchNode, threads), before, position);
  }
  afterReference.Restore();
  return reference.move;
}

TEST(ParallelSearchTest, ChoosesAsOneThreadOnPositionsOfRandomGames) {
  const SplitEverywhere splits;
  std::mt19937_64 random(4242);
  for (int game = 0; game < 2400; ++game) {
    // Every disc count at levels 1 to 6; now and then a level up to 12
    // from where the search is exact and short.
    int discs = 5 + static_cast<int>(random() % 60);
    std::int32_t level = 1 + static_cast<std::int32_t>(random() % 4);
    if (game % 10 == 5) level = 5 + static_cast<std::int32_t>(random() % 2);
    if (game % 25 == 0) {
      level = 7 + static_cast<std::int32_t>(random() % 6);
      discs = 50 + static_cast<int>(random() % 9);
    }
    if (game % Scale != 0 || !PlayRandomGame(random, discs)) continue;
    ComputerToMove();
    Level = level;
    const CoefficientSet& set = CoefficientSets[game % CoefficientSets.size()];
    UseCoefficients(set);
    ExpectSameChoiceWithThreads(Describe(game, discs, level, set));
    if (HasFailure()) return;
  }
}

// Boards as edit mode makes them: loose discs, blocked regions, games that
// end by two passes with empty squares left.
TEST(ParallelSearchTest, ChoosesAsOneThreadOnEditedBoards) {
  const SplitEverywhere splits;
  RandomBoards boards(57);
  for (int n = 0; n < 600; ++n) {
    ResetEngine();
    boards.Next();
    SideToMove = 1 + boards.Below(2);
    ComputerToMove();
    Level = 1 + boards.Below(6);
    if (n % Scale != 0) continue;
    const CoefficientSet& set = CoefficientSets[n % CoefficientSets.size()];
    UseCoefficients(set);
    ExpectSameChoiceWithThreads(Describe(n, 0, Level, set));
    if (HasFailure()) return;
  }
}

// With the split points where the game has them: deeper searches, fewer
// of them.
TEST(ParallelSearchTest, ChoosesAsOneThreadInDeeperSearches) {
  std::mt19937_64 random(99);
  for (int game = 0; game < 40; ++game) {
    const int discs = 12 + static_cast<int>(random() % 44);
    const std::int32_t level = discs >= 48 ? 9 + static_cast<std::int32_t>(random() % 4) : 7;
    if (game % Scale != 0 || !PlayRandomGame(random, discs)) continue;
    ComputerToMove();
    Level = level;
    const CoefficientSet& set = CoefficientSets[game % 2 == 0 ? 0 : 2];
    UseCoefficients(set);
    ExpectSameChoiceWithThreads(Describe(game, discs, level, set));
    if (HasFailure()) return;
  }
}

// Whole games, the computer playing both sides: the expected move of each
// choice comes from the line of the one before.
TEST(ParallelSearchTest, PlaysWholeGamesAsOneThread) {
  const SplitEverywhere splits;
  for (const std::int32_t level : {4, 6}) {
    for (const CoefficientSet& set : {CoefficientSets[0], CoefficientSets[2]}) {
      ResetEngine();
      UseCoefficients(set);
      Level = level;
      PrincipalVariation[0][0] = NoMove;
      int passes = 0;
      for (int turn = 0; passes < 2 && !IsBoardFull(); ++turn) {
        ComputerToMove();
        const std::string where = Describe(0, 0, level, set) + " move " + std::to_string(MoveCount + 1);
        const Square move = turn % Scale == 0 ? ExpectSameChoiceWithThreads(where) : SelectMove();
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

// AbandonSearch, set from another thread in the middle of a long search,
// ends it and every thread of it; the position and the order are left as
// found, and the next search is whole again.
TEST(ParallelSearchTest, AStopEndsEveryThreadAndLeavesThePosition) {
  ResetEngine();
  SetPosition("---------OOO--O--XOO--O-XOOXXXXXOOXOOO--OOOOOOOXOX-OOO-X--XOO--X X");
  ComputerToMove();
  Level = 12;
  const EngineState before = EngineState::Save();
  const EngineSnapshot position = TakeSnapshot();
  const int outerThreads = SearchThreads;
  SearchThreads = 4;
  std::atomic<bool> started = false;
  std::thread stopper([&] {
    while (!started.load()) std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    AbandonSearch.store(true);
  });
  started.store(true);
  SelectMove();
  stopper.join();
  AbandonSearch.store(false);
  SearchThreads = outerThreads;
  EXPECT_EQ(TakeSnapshot(), position);

  // A short search after the stop, with every thread, as with one.
  before.Restore();
  Level = 5;
  ExpectSameChoiceWithThreads("after a stop");
}

}  // namespace
}  // namespace virelle
