/*
 * Solves endgame positions exactly or as win, draw or loss, on up to 64 threads that share one
 * table. Solve takes the solve lock, resets the shared state, wakes the helper threads and runs
 * the search on the calling thread as worker 0, while helpers loop on build.help until the solving
 * flag drops. Run finds the score and best move, then FollowLine searches again, position by
 * position, to recover the expected continuation. Every helper of a solve must have parked before
 * Solve returns, since the next solve rewrites the same workers and shared fields.
 */
#include "engine/endgame_solver.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/bitboard.h"
#include "engine/endgame_state.h"
#include "engine/evaluate.h"
#include "engine/fast_search.h"
#include "engine/parallel_search.h"
#include "engine/world_score.h"

namespace virelle {

using endgame::MaxMoves;
using endgame::NoBit;
using endgame::Shared;
using endgame::TableBucket;
using endgame::Worker;

namespace endgame {

EndgameBuild BestEndgameBuild() {
  // Tried from the widest instruction set down, once per process; the static keeps the choice for
  // later calls.
  static const EndgameBuild build = ProcessorHasAvx512() ? Avx512Endgame()
                                    : ProcessorHasAvx2()  ? Avx2Endgame()
                                                          : BaselineEndgame();
  return build;
}

}  // namespace endgame

namespace {

constexpr int MaxWorkers = 64;

double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

std::size_t BucketCountFor(std::size_t megabytes) {
  const std::size_t wanted = std::max<std::size_t>(megabytes, 1) * 1024 * 1024 / sizeof(TableBucket);
  // A power of two, so that size - 1 works as an index mask: 3,000,000 wanted buckets become
  // 2,097,152. The floor of 1024 holds even for a request of zero megabytes.
  return std::bit_floor(std::max<std::size_t>(wanted, 1024));
}

// For the side to move, as if it were Black.
int FinalScoreOf(Bitboard player, Bitboard opponent, ScoringRule rule) {
  const int own = CountBits(player), other = CountBits(opponent);
  return rule == ScoringRule::World ? WorldRuleScore(own, other) : OwnRuleScore(own, other);
}

int Sign(int value) { return (value > 0) - (value < 0); }

}  // namespace

// Owns the table, the workers and the helper threads, which outlive single solves. All 64 workers
// are allocated up front, so a helper's reference to its worker stays valid when more threads
// start.
struct EndgameSolver::Impl {
  explicit Impl(std::size_t megabytes)
      : table(BucketCountFor(megabytes)), workers(std::make_unique<Worker[]>(MaxWorkers)),
        build(endgame::BestEndgameBuild()) {
    shared.table = table.data();
    shared.bucketMask = table.size() - 1;
    shared.workers = workers.get();
    // The deep nodes' order reads the levels' evaluation tables.
    InitEvaluationTables();
  }

  ~Impl() {
    {
      // Setting quit under the mutex keeps a helper from testing its condition, missing the change
      // and then sleeping through the notify, which would hang the join.
      std::lock_guard lock(poolMutex);
      quit = true;
    }
    wake.notify_all();
    for (std::thread& thread : threads) thread.join();
  }

  // Threads 1..count-1 are the helpers; 0 is the one that calls Solve.
  void StartHelpers(int count) {
    // The pool only grows. With no threads yet and a count of 4, this starts indexes 1, 2 and 3; a
    // later solve with fewer threads leaves the extra ones asleep.
    while (static_cast<int>(threads.size()) + 1 < count) {
      const int index = static_cast<int>(threads.size()) + 1;
      threads.emplace_back([this, index] { HelperLoop(index); });
    }
  }

  void HelperLoop(int index) {
    Worker& worker = workers[index];
    int seen = 0;
    for (;;) {
      {
        std::unique_lock lock(poolMutex);
        // A helper joins each solve at most once, because seen then equals solveNumber. One whose
        // index is outside activeWorkers sleeps on, and its older seen still differs when a larger
        // solve comes.
        wake.wait(lock, [&] { return quit || (solveNumber != seen && index < activeWorkers); });
        if (quit) return;
        seen = solveNumber;
      }
      shared.idle.fetch_add(1);
      int misses = 0;
      // If the solve ended before this helper woke, the loop is skipped but the helper still
      // counts itself as parked below, as Solve waits for it either way.
      while (solving.load(std::memory_order_acquire)) {
        if (build.help(worker)) {
          // Only misses in a row count: the thread yields its time slice after every 64th, so
          // short waits for work stay cheap.
          misses = 0;
        } else if (++misses % 64 == 0) {
          std::this_thread::yield();
        }
      }
      shared.idle.fetch_sub(1);
      {
        std::lock_guard lock(poolMutex);
        ++parkedHelpers;
      }
      parked.notify_all();
    }
  }

  std::int64_t Nodes(int count) const {
    std::int64_t nodes = 0;
    // Relaxed loads make this a rough total during a solve; it is final once the helpers have
    // parked.
    for (int k = 0; k < count; ++k) nodes += static_cast<std::int64_t>(workers[k].nodes.load(std::memory_order_relaxed));
    return nodes;
  }

  static void Report(void* context) { static_cast<Impl*>(context)->ReportNow(); }

  void ReportNow() {
    if (!progress || !*progress) return;
    SolveProgress figures;
    figures.nodes = Nodes(shared.workerCount);
    figures.seconds = Now() - start;
    const int searching = shared.rootSearching.load(std::memory_order_relaxed);
    if (searching != NoBit) figures.searching = SquareOfBit(searching);
    const int best = shared.rootBest.load(std::memory_order_relaxed);
    // The low byte holds the move's bit and the bits above it the score plus 128, which keeps
    // negative scores positive. Score -6 at bit 19 is 122 << 8 | 19 = 31251, and unpacks to 19 and
    // 122 - 128 = -6.
    if ((best & 0xFF) != NoBit) {
      figures.best = SquareOfBit(best & 0xFF);
      figures.bestScore = (best >> 8) - 128;
    }
    (*progress)(figures);
  }

  // The value for player to move, exact when within (alpha, beta).
  int Search(Bitboard player, Bitboard opponent, int alpha, int beta) {
    return build.search(workers[0], player, opponent, alpha, beta);
  }

  bool Stopped() const { return shared.stop.load(std::memory_order_relaxed); }

  // The line from the position after the first move: at each turn the
  // first move, in the table's order, whose value is the one still owed.
  void FollowLine(Bitboard player, Bitboard opponent, int value, bool winDrawLoss, SolveResult& result, int at) {
    std::array<std::uint8_t, MaxMoves> moves{};
    while (at < SolveLineLength && !Stopped()) {
      if (!LegalMoves(player, opponent)) {
        if (!LegalMoves(opponent, player)) break;
        result.line[at++] = Pass;
        std::swap(player, opponent);
        value = -value;
        continue;
      }
      const int count = build.orderRoot(workers[0], player, opponent, moves);
      bool found = false;
      for (int i = 0; i < count && !found && !Stopped(); ++i) {
        const int bit = moves[i];
        const Bitboard flips = Flips(bit, player, opponent);
        // The sides swap with the move: the opponent, less the flipped discs, is next to play.
        const Bitboard childPlayer = opponent ^ flips, childOpponent = player | flips | (Bitboard{1} << bit);
        if (winDrawLoss) {
          // Here value is already a sign, so the window around zero is enough to tell the three
          // outcomes apart.
          found = Sign(-Search(childPlayer, childOpponent, -1, 1)) == value;
        } else {
          // A window just wide enough to confirm one score. With 4 owed, the child is searched in
          // (-5, -3), and only an exact -4 matches.
          found = -Search(childPlayer, childOpponent, -value - 1, -value + 1) == value;
        }
        if (found) {
          result.line[at++] = SquareOfBit(bit);
          player = childPlayer;
          opponent = childOpponent;
          value = -value;
        }
      }
      if (!found) break;
    }
    result.line[at] = NoMove;
  }

  SolveResult Run(const SolveRequest& request) {
    SolveResult result;
    result.line.fill(NoMove);
    Bitboard player = request.position.mover;
    Bitboard opponent = request.position.opponent;
    const bool winDrawLoss = request.mode == SolveMode::WinDrawLoss;
    int at = 0;
    bool passed = false;
    if (!LegalMoves(player, opponent)) {
      if (!LegalMoves(opponent, player)) {
        result.gameOver = true;
        const int score = FinalScoreOf(player, opponent, request.rule);
        result.score = winDrawLoss ? Sign(score) : score;
        return result;
      }
      // From here on the search is from the other side's view, so the score is negated again
      // before it is returned.
      passed = true;
      result.line[at++] = Pass;
      std::swap(player, opponent);
    }
    // The whole range, or only whether the score is above or below a draw.
    const int alpha = winDrawLoss ? -1 : -endgame::Infinity, beta = winDrawLoss ? 1 : endgame::Infinity;
    std::array<std::uint8_t, MaxMoves> moves{};
    const int count = build.orderRoot(workers[0], player, opponent, moves);
    std::array<std::int8_t, MaxMoves> values{};
    int value = 0, best = endgame::PackedNone;
    if (request.everyMove || winDrawLoss) {
      value = build.searchRoot(workers[0], player, opponent, moves.data(), count, alpha, beta,
                               request.everyMove ? values.data() : nullptr);
      best = shared.rootBest.load(std::memory_order_relaxed);
    } else {
      // Null windows closing in on the score, the table keeping what each
      // found; the best move is the one that last beat its window.
      int lower = -64, upper = 64, guess = 0;
      while (lower < upper && !Stopped()) {
        // Testing at least lower + 1 makes every step narrow the range. If the score is 6 and the
        // first test, 0, returns 4, lower becomes 4 and the next test is 5; that returns 6, the
        // test of 7 fails with 6, and both bounds meet.
        const int test = std::max(guess, lower + 1);
        value = build.searchRoot(workers[0], player, opponent, moves.data(), count, test - 1, test, nullptr);
        if (value >= test) {
          lower = value;
          best = shared.rootBest.load(std::memory_order_relaxed);
        } else {
          upper = value;
        }
        guess = value;
      }
      value = lower;
    }
    // No move is recorded when no window was beaten. In a finished search that means a score of
    // -64, which every move shares, so the first in order will do.
    const int bestBit = (best & 0xFF) != NoBit ? best & 0xFF : moves[0];
    // The last window may have failed, so the settled score and move are stored again for the
    // closing progress report.
    if (!Stopped()) shared.rootBest.store((value + 128) << 8 | bestBit, std::memory_order_relaxed);
    result.move = passed ? Pass : SquareOfBit(bestBit);
    if (Stopped()) {
      result.stopped = true;
      return result;
    }
    // Must come before FollowLine, which compares signs in this mode.
    if (winDrawLoss) value = Sign(value);
    result.score = passed ? -value : value;
    if (request.everyMove) {
      if (passed) {
        result.moves[0] = {Pass, result.score};
        result.moveCount = 1;
      } else {
        for (int i = 0; i < count; ++i) {
          // values[i] belongs to moves[i], so the pairs are built before sorting. Equal scores are
          // then ordered by bit, independent of the search order.
          result.moves[i] = {SquareOfBit(moves[i]), winDrawLoss ? Sign(values[i]) : values[i]};
        }
        result.moveCount = count;
        std::stable_sort(result.moves.begin(), result.moves.begin() + count, [](const MoveValue& a, const MoveValue& b) {
          return a.score > b.score || (a.score == b.score && BitOfSquare(a.square) < BitOfSquare(b.square));
        });
      }
    }
    // The line: the best move, then what follows it.
    const Bitboard flips = Flips(bestBit, player, opponent);
    result.line[at++] = SquareOfBit(bestBit);
    FollowLine(opponent ^ flips, player | flips | (Bitboard{1} << bestBit), -value, winDrawLoss, result, at);
    if (Stopped()) result.stopped = true;
    return result;
  }

  std::vector<TableBucket> table;
  std::unique_ptr<Worker[]> workers;
  Shared shared;
  endgame::EndgameBuild build;
  std::vector<std::thread> threads;

  std::mutex solveMutex;  // one solve at a time
  // Guards quit, solveNumber, activeWorkers and parkedHelpers. The solving flag is atomic because
  // helpers poll it without the lock.
  std::mutex poolMutex;
  std::condition_variable wake, parked;
  bool quit = false;
  int solveNumber = 0;
  int activeWorkers = 0;
  int parkedHelpers = 0;
  std::atomic<bool> solving{false};

  // The running solve's.
  const SolveProgressCallback* progress = nullptr;
  double start = 0;
};

EndgameSolver::EndgameSolver(std::size_t tableMegabytes) : impl_(std::make_unique<Impl>(tableMegabytes)) {}

EndgameSolver::~EndgameSolver() = default;

std::size_t EndgameSolver::TableBytes() const { return impl_->table.size() * sizeof(TableBucket); }

void EndgameSolver::ClearTable() {
  // Waits for a running solve to finish, so entries are not wiped under its search.
  std::lock_guard solveLock(impl_->solveMutex);
  for (TableBucket& bucket : impl_->table) {
    for (endgame::TableEntry& entry : bucket.entries) {
      entry.player.store(0, std::memory_order_relaxed);
      entry.opponent.store(0, std::memory_order_relaxed);
      entry.data.store(0, std::memory_order_relaxed);
    }
  }
}

SolveResult EndgameSolver::Solve(const SolveRequest& request, std::stop_token stop,
                                 const SolveProgressCallback& progress) {
  Impl& impl = *impl_;
  std::lock_guard solveLock(impl.solveMutex);
  // Zero or a negative request means the hardware's thread count; the result is held within 1 to
  // 64.
  const int threads = std::clamp(request.threads > 0 ? request.threads : HardwareThreads(), 1, MaxWorkers);
  impl.StartHelpers(threads);
  Shared& shared = impl.shared;
  impl.start = Now();
  impl.progress = &progress;
  shared.gameRule = request.rule == ScoringRule::Game;
  ++shared.generation;
  shared.stop.store(false);
  shared.workerCount = threads;
  shared.rootSearching.store(NoBit);
  shared.rootBest.store(endgame::PackedNone);
  shared.report = &Impl::Report;
  shared.reportContext = &impl;
  shared.nextReport = endgame::ProgressNodes;
  for (int k = 0; k < threads; ++k) {
    Worker& worker = impl.workers[k];
    worker.nodes.store(0);
    worker.current = nullptr;
    worker.shared = &shared;
    worker.gameRule = shared.gameRule;
    worker.isMain = k == 0;
    worker.splitCount.store(0);
  }
  // Must follow the reset of shared.stop: if a stop was already requested, the callback runs right
  // here, and a later reset would erase it. It is destroyed before the solve lock is released, so
  // it cannot stop the next solve.
  std::stop_callback onStop(stop, [&shared] { shared.stop.store(true); });
  if (threads > 1) {
    {
      std::lock_guard lock(impl.poolMutex);
      impl.activeWorkers = threads;
      impl.parkedHelpers = 0;
      ++impl.solveNumber;
      // Set before the lock is released, or a helper could see the new solveNumber with solving
      // still false and park at once.
      impl.solving.store(true, std::memory_order_release);
    }
    impl.wake.notify_all();
  }
  SolveResult result = impl.Run(request);
  if (threads > 1) {
    impl.solving.store(false, std::memory_order_release);
    std::unique_lock lock(impl.poolMutex);
    // With 8 threads this waits for 7 helpers. Afterwards none still uses its worker, so the node
    // total is complete and the next solve may reset the fields.
    impl.parked.wait(lock, [&] { return impl.parkedHelpers == threads - 1; });
  }
  result.nodes = impl.Nodes(threads);
  result.seconds = Now() - impl.start;
  result.threads = threads;
  impl.ReportNow();
  // The callback belongs to the caller, so the pointer must not outlive this call.
  impl.progress = nullptr;
  return result;
}

SolveRequest RequestOfCells(const std::array<std::int32_t, 64>& cells, std::int32_t sideToMove) {
  SolveRequest request;
  // Only the position is set; mode, rule and thread count are left for the caller.
  request.position = PositionValue::OfCells(cells, sideToMove);
  return request;
}

}  // namespace virelle
