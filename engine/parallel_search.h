// The threads of the parallel search and the split points through which they
// share the later moves of a node.
//
// A node's subtree depends only on its position and its window. A split
// point holds the moves of a node that are left after its first one; any
// thread searches one of them (a slot) with the node's score as it stands,
// and the owner of the node takes the finished slots over in their order: a
// slot counts only if it was searched with the score that the slots before
// it have left, otherwise it is searched again; after a cut-off the rest is
// thrown away. So the node ends with the scores, lines and leaves of the
// sequential search. Everything a thread writes while it searches is its own
// (thread_local, or the split points the pool keeps for it) or its
// selection's (SelectionShared: the stop token, the leaves thrown away);
// threads share only split points. One selection at a time uses the pool.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>

#include "engine/bitboard.h"
#include "engine/search.h"
#include "engine/selection.h"

namespace virelle {

// How many threads the computer's search uses; 1 is the sequential search.
// One a processor the process may use by default. Set between searches only.
extern int SearchThreads;
// The processors in the calling thread's CPU set (at start-up, the
// process's own: taskset, a container's limits).
int HardwareThreads();
// Starts the helper threads, SearchThreads - 1 of them, or more when their
// number grew, with the split points of each (the pool allocates them as it
// starts the threads). Called at start-up; does nothing when the threads are
// already there. Waits while a selection has the pool.
void StartSearchThreads();

// The pool for one selection on `threads` threads, until the lock goes: the
// threads are started if need be, and no other selection uses them meanwhile.
std::unique_lock<std::mutex> ReservePool(int threads);

// The bit of the square at each position of the order of the squares.
using OrderBits = std::array<std::int8_t, 64>;

inline OrderBits OrderOf(const std::array<Square, 64>& squareOrder) {
  OrderBits order;
  for (int position = 0; position < 64; ++position)
    order[position] = static_cast<std::int8_t>(BitOfSquare(squareOrder[position]));
  return order;
}

// In a row of a root move's search, a column it did not write: it keeps what
// row 0 or row 1 of PrincipalVariation held before the root move.
constexpr Square FromRow0 = -2;
constexpr Square FromRow1 = -3;
constexpr std::int32_t ScoreUnchanged = INT32_MIN;

enum class SlotState : std::uint8_t { Pending, Running, Done };

struct Slot {
  // The position after the move, the next side to move first; set by the
  // owner before the split point opens.
  Bitboard mover = 0, other = 0;
  std::uint64_t emptyPositions = 0;
  std::int32_t lastMoverMobility = 0;  // root moves
  Square square = 0;
  OrderBits order{};  // root moves: each has its own order

  // Guarded by the split point's mutex.
  SlotState state = SlotState::Pending;
  std::int32_t window = 0;  // the node's score that it is or was searched with
  std::atomic<bool> stop = false;
  std::atomic<bool>* runnerInterrupt = nullptr;

  // The result, written by the thread that searched the slot before it
  // marks it Done. Below the root: score0 the node's score, row1 the columns
  // from the child's ply to columnsEnd - 1. At the root: rows 0 and 1 and
  // their scores, FromRow0, FromRow1 and ScoreUnchanged where not written.
  bool improved = false;
  std::int64_t leaves = 0;
  std::int32_t score0 = 0, score1 = 0;
  int columnsEnd = 0;
  Line row0{}, row1{};
};

constexpr int MaxSplitPly = 24;
// A node splits only when the search below each of its moves is big enough
// to pay for it: this many plies left to the horizon, or this many empty
// squares in an exhaustive search. The tests lower them to split nearly
// everywhere.
extern std::int32_t SplitMinPlies;
extern std::int32_t SplitMinEmpties;
constexpr int SlotCapacity = 64;

struct SplitPoint;
using SlotSearch = void (*)(SplitPoint& split, Slot& slot);

struct SplitPoint {
  std::mutex mutex;
  std::atomic<bool> open = false;  // has slots that other threads may take
  std::atomic<SplitPoint*> parent = nullptr;  // whose slot its owner searched when it split
  std::atomic<int> ply = 0;
  // The node's score is still the one it started with: none of its moves so
  // far came back better. Such a node's later moves mostly fail too, so a
  // slot taken there is seldom searched again: threads look there first.
  std::atomic<bool> unchanged = false;

  // Set by the owner before it opens the split point.
  SelectionShared* shared = nullptr;  // the selection it belongs to
  SlotSearch search = nullptr;  // the build of the fast search that searches a slot
  bool independent = false;     // every slot's window is its own (root moves of the preliminary pass)
  std::int32_t pliesLeft = 0;   // the node's plies to the horizon
  int p = 0;                    // the node's ply
  std::int32_t parentScore = 0;
  std::int32_t startScore = 0;  // the node's score as it started
  std::int32_t mobility = 0;
  OrderBits order{};
  int count = 0;

  // Guarded by the mutex.
  int merged = 0;   // slots taken over, in order
  int running = 0;  // slots being searched
  std::int32_t bound = 0;  // the node's score after the merged slots
  std::array<Slot, SlotCapacity> entries;  // not "slots": a macro of Qt's
};

// What the owner does with each slot it takes over, in order.
class SlotMerger {
 public:
  struct Verdict {
    bool cutOff;
    std::int32_t bound;  // the node's score afterwards
  };
  virtual Verdict Merge(Slot& slot, int index) = 0;

 protected:
  ~SlotMerger() = default;
};

// Set for a thread whose slot, or a slot it searches for inside another,
// is to stop: its search returns at the next node.
extern thread_local constinit std::atomic<bool> Interrupted;
// The selection the thread works for: the one it runs, or the one whose
// slot it searches. Never null.
extern thread_local constinit SelectionShared* CurrentShared;

inline bool SearchStopped() {
  return Interrupted.load(std::memory_order_relaxed) || CurrentShared->stop.load(std::memory_order_relaxed);
}

// Whether a node of this thread may split: a parallel search runs and some
// thread waits for work.
bool SplitWanted();
// The calling thread's split point for a node at ply p (which it may not
// already own), reset with no slots.
SplitPoint& SplitPointForPly(int p);
// Opens the split point, searches its slots with the other threads and
// merges them in order until every slot is merged or `merger` cuts off.
// False when the search was stopped meanwhile (then nothing is meaningful).
// Leaves the split point closed with no thread in it.
bool RunSplitPoint(SplitPoint& split, SlotMerger& merger, bool openNow);
// The parallel search around a root pass of the selection `shared`, with
// the pool reserved: the threads look for work between Begin and End.
// Begin returns the root split point of the calling thread.
SplitPoint& BeginParallelPass(SelectionShared& shared, int threads);
void EndParallelPass();

}  // namespace virelle
