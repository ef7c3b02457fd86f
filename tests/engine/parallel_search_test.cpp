// The parallel search against the sequential one: with 2, 3 and 4 threads
// (more threads than this machine's cores too) the same moves, scores,
// lines, leaf counts, analysis refreshes and driver state as with one, on
// positions of seeded random games, on edited boards, in exact endgames and
// over whole games; and a stop ends every thread.
#include <sched.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/board.h"
#include "engine/fast_search.h"
#include "engine/parallel_search.h"
#include "engine/search.h"
#include "engine/select.h"
#include "engine/selection.h"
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
// and 4, from the same input, and compares their results. The fast form
// leaves the program-wide state untouched; the move of the choice with one
// thread is returned.
Square ExpectSameChoiceWithThreads(const std::string& where) {
  SCOPED_TRACE(where);
  const SelectionInput input = InputHere();
  const EngineSnapshot position = TakeSnapshot();
  const SelectionResult reference = Choose(input, {"one thread", BestFastSearchBuild(), 1});
  for (const int threads : {2, 3, 4}) {
    SCOPED_TRACE(std::to_string(threads) + " threads");
    ExpectSameResult(reference, Choose(input, {"threads", BestFastSearchBuild(), threads}));
  }
  EXPECT_EQ(TakeSnapshot(), position);
  // The game goes on from the choice's figures, as the game flow applies them.
  ApplySelectionFigures(reference);
  return reference.square;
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
        Square move;
        if (turn % Scale == 0) {
          move = ExpectSameChoiceWithThreads(where);
        } else {
          const SelectionResult result = Choose(InputHere(), {"one thread", BestFastSearchBuild(), 1});
          ApplySelectionFigures(result);
          move = result.square;
        }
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

// A stop, set from another thread in the middle of a long search, ends it
// and every thread of it within a fraction of a second; the result says so,
// the program-wide state is untouched, and the next search on the same
// context is whole again.
TEST(ParallelSearchTest, AStopEndsEveryThreadAndTheNextSearchIsWhole) {
  ResetEngine();
  SetPosition("---------OOO--O--XOO--O-XOOXXXXXOOXOOO--OOOOOOOXOX-OOO-X--XOO--X X");
  ComputerToMove();
  Level = 12;
  const SelectionInput input = InputHere();
  const EngineSnapshot position = TakeSnapshot();
  SelectionContext& context = TestContext();
  context.threads = 4;
  std::atomic<bool> started = false;
  std::atomic<std::int64_t> stoppedAt = 0;
  std::thread stopper([&] {
    while (!started.load()) std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    stoppedAt = std::chrono::steady_clock::now().time_since_epoch().count();
    context.Stop();
  });
  started.store(true);
  const SelectionResult stopped = SelectMove(input, context);
  const auto endedAt = std::chrono::steady_clock::now().time_since_epoch().count();
  stopper.join();
  context.shared.stop = false;
  context.threads = 0;
  EXPECT_TRUE(stopped.stopped);
  EXPECT_LT(std::chrono::steady_clock::duration(endedAt - stoppedAt.load()), std::chrono::milliseconds(200));
  EXPECT_EQ(TakeSnapshot(), position);

  // A short search after the stop, with every thread, as with one.
  Level = 5;
  ExpectSameChoiceWithThreads("after a stop");
}

// The default number of threads is that of the processors the process may
// run on: a thread that may use only one or two of them counts that many.
TEST(ParallelSearchTest, TheThreadsAreThoseOfTheProcessorsAllowed) {
  cpu_set_t all;
  CPU_ZERO(&all);
  ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
  std::vector<int> allowed;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (CPU_ISSET(cpu, &all)) allowed.push_back(cpu);
  }
  ASSERT_FALSE(allowed.empty());
  EXPECT_EQ(HardwareThreads(), static_cast<int>(allowed.size()));
  for (std::size_t count : {std::size_t{1}, std::size_t{2}, allowed.size() - 1}) {
    if (count < 1 || count > allowed.size()) continue;
    SCOPED_TRACE(std::to_string(count) + " of " + std::to_string(allowed.size()) + " processors");
    int counted = 0;
    // On a thread of its own, which then starts with the test's whole set.
    std::thread limited([&] {
      cpu_set_t some;
      CPU_ZERO(&some);
      for (std::size_t i = 0; i < count; ++i) CPU_SET(allowed[i], &some);
      if (sched_setaffinity(0, sizeof some, &some) == 0) counted = HardwareThreads();
    });
    limited.join();
    EXPECT_EQ(counted, static_cast<int>(count));
  }
}

}  // namespace
}  // namespace virelle
