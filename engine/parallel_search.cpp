#include "engine/parallel_search.h"

#include <sched.h>

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <thread>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "engine/quiet_thread.h"

namespace virelle {

int SearchThreads = HardwareThreads();
std::int32_t SplitMinPlies = 5;
std::int32_t SplitMinEmpties = 12;
thread_local constinit std::atomic<bool> Interrupted = false;

namespace {

// The selection of a thread that works for none: never stopped.
constinit SelectionShared NoSelection{};

}  // namespace

thread_local constinit SelectionShared* CurrentShared = &NoSelection;

namespace {

// A thread's own split points, one per ply: a thread owns at most one split
// point a ply, since it joins other threads' split points only below its
// deepest own one.
struct Worker {
  std::array<SplitPoint, MaxSplitPly + 1> splits;
};

// The thread's worker (index 0 for the thread that runs the driver), the
// split point whose slot it searches, and the stop flags of the slots it
// searches, outermost first.
thread_local Worker* Me = nullptr;
thread_local SplitPoint* Current = nullptr;
thread_local int DeepestOwnedPly = -1;
thread_local std::array<std::atomic<bool>*, MaxSplitPly + 2> StopChain{};
thread_local int StopDepth = 0;

// A moment's wait for work or for other threads: the processor's pause
// first, then the rest of the time slice, so that more threads than cores
// leave the working ones their share.
void Pause(int& spins) {
  if (++spins < 16) {
#if defined(__x86_64__)
    _mm_pause();
#endif
  } else {
    std::this_thread::yield();
  }
}

class Pool {
 public:
  // At the end of the program a search still running goes on without helpers.
  ~Pool() { Stop(); }

  // Held by the selection that uses the pool, and while the threads start.
  std::mutex& SelectionMutex() { return selection_; }

  // Only ever more threads: a search with fewer leaves the others asleep.
  // Under the selection mutex.
  void Start(int threads) {
    const int helpers = std::max(threads, 1) - 1;
    if (!workers_.empty() && static_cast<int>(threads_.size()) >= helpers) return;
    Stop();
    workers_.clear();
    for (int i = 0; i <= helpers; ++i) workers_.push_back(std::make_unique<Worker>());
    quit_ = false;
    for (int i = 1; i <= helpers; ++i) threads_.push_back(StartQuietThread([this, i] { HelperMain(i); }));
  }

  Worker& Master() { return *workers_[0]; }

  void BeginPass(int helpers) {
    std::lock_guard lock(mutex_);
    helpers_ = helpers;
    active_.store(true);
    wake_.notify_all();
  }

  void EndPass() { active_.store(false); }

  bool Active() const { return active_.load(std::memory_order_relaxed); }

  // An open split point with a slot to take: one whose score is unchanged
  // first, then the shallowest; among those below `below` when it is given.
  SplitPoint* FindWork(const SplitPoint* below) {
    SplitPoint* best = nullptr;
    bool bestUnchanged = false;
    int bestPly = 0;
    for (const auto& worker : workers_) {
      for (SplitPoint& split : worker->splits) {
        if (!split.open.load(std::memory_order_acquire)) continue;
        const int ply = split.ply.load(std::memory_order_relaxed);
        if (ply <= DeepestOwnedPly) continue;
        const bool unchanged = split.unchanged.load(std::memory_order_relaxed);
        if (best && (unchanged < bestUnchanged || (unchanged == bestUnchanged && ply >= bestPly))) continue;
        if (below && !IsBelow(split, below)) continue;
        best = &split;
        bestUnchanged = unchanged;
        bestPly = ply;
      }
    }
    return best;
  }

  std::atomic<int> idle = 0;

 private:
  static bool IsBelow(const SplitPoint& split, const SplitPoint* ancestor) {
    const SplitPoint* at = split.parent.load(std::memory_order_relaxed);
    for (int step = 0; at && step <= MaxSplitPly + 1; ++step) {
      if (at == ancestor) return true;
      at = at->parent.load(std::memory_order_relaxed);
    }
    return false;
  }

  // Also at the end of the program: a search still running there goes on
  // without helpers.
  void Stop() {
    {
      std::lock_guard lock(mutex_);
      quit_ = true;
      active_.store(false);
      wake_.notify_all();
    }
    for (std::thread& thread : threads_) thread.join();
    threads_.clear();
  }

  void HelperMain(int index);

  std::vector<std::unique_ptr<Worker>> workers_;
  std::vector<std::thread> threads_;
  std::mutex selection_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool quit_ = false;
  int helpers_ = 0;  // how many helpers the running search uses
  std::atomic<bool> active_ = false;
};

Pool& ThePool() {
  static Pool pool;
  return pool;
}

// Whether one of the slots that the thread searches is to stop.
bool ChainStopped() {
  for (int i = 0; i < StopDepth; ++i)
    if (StopChain[i]->load()) return true;
  return false;
}

bool Stopped(const SplitPoint& split) { return split.shared->stop.load(std::memory_order_relaxed) || ChainStopped(); }

// Under the split point's mutex: the first pending slot not yet merged,
// now running with the node's score as it stands.
int ClaimSlot(SplitPoint& split) {
  for (int i = split.merged; i < split.count; ++i) {
    Slot& slot = split.entries[i];
    if (slot.state != SlotState::Pending) continue;
    slot.state = SlotState::Running;
    slot.window = split.bound;
    slot.stop.store(false);
    slot.runnerInterrupt = &Interrupted;
    split.running += 1;
    return i;
  }
  return -1;
}

// Under the mutex: the slots from `from` on are searched again, or not at
// all; running ones stop.
void CancelFrom(SplitPoint& split, int from) {
  for (int i = from; i < split.count; ++i) {
    Slot& slot = split.entries[i];
    if (slot.state == SlotState::Running && !slot.stop.load()) {
      slot.stop.store(true);
      slot.runnerInterrupt->store(true);
    } else if (slot.state == SlotState::Done) {
      slot.state = SlotState::Pending;
      split.shared->thrownAway.fetch_add(slot.leaves, std::memory_order_relaxed);
    }
  }
}

// Searches a claimed slot, then marks it Done, or Pending when it or a slot
// around it was stopped meanwhile (its result is then meaningless).
void SearchSlot(SplitPoint& split, int index) {
  Slot& slot = split.entries[index];
  SplitPoint* const outer = Current;
  SelectionShared* const outerShared = CurrentShared;
  Current = &split;
  CurrentShared = split.shared;
  StopChain[StopDepth++] = &slot.stop;
  Interrupted.store(ChainStopped());
  split.search(split, slot);
  --StopDepth;
  Current = outer;
  CurrentShared = outerShared;
  {
    std::lock_guard lock(split.mutex);
    split.running -= 1;
    if (slot.stop.load() || Stopped(split)) {
      slot.state = SlotState::Pending;
      split.shared->thrownAway.fetch_add(slot.leaves, std::memory_order_relaxed);
    } else {
      slot.state = SlotState::Done;
    }
  }
  // No one stops this slot any more (that happens under the mutex while it
  // runs): a stop meant for it is over, one for a slot around it stays.
  Interrupted.store(false);
  if (ChainStopped()) Interrupted.store(true);
}

// Takes a slot of `split` if one is left, and searches it.
bool JoinAndSearch(SplitPoint& split) {
  int index;
  {
    std::lock_guard lock(split.mutex);
    if (!split.open.load(std::memory_order_relaxed) || split.ply.load(std::memory_order_relaxed) <= DeepestOwnedPly)
      return false;
    index = ClaimSlot(split);
  }
  if (index < 0) return false;
  SearchSlot(split, index);
  return true;
}

void Pool::HelperMain(int index) {
  Me = workers_[index].get();
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this, index] { return quit_ || (active_.load() && index <= helpers_); });
      if (quit_) return;
    }
    idle.fetch_add(1);
    int spins = 0;
    while (active_.load(std::memory_order_relaxed)) {
      SplitPoint* split = FindWork(nullptr);
      if (!split) {
        Pause(spins);
        continue;
      }
      spins = 0;
      idle.fetch_sub(1);
      JoinAndSearch(*split);
      idle.fetch_add(1);
    }
    idle.fetch_sub(1);
  }
}

}  // namespace

// The processors the process may run on (taskset, a container's CPU set),
// not every one of the machine: threads beyond them only take turns.
int HardwareThreads() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) return std::max(1, CPU_COUNT(&allowed));
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

void StartSearchThreads() { ReservePool(SearchThreads); }

std::unique_lock<std::mutex> ReservePool(int threads) {
  std::unique_lock lock(ThePool().SelectionMutex());
  ThePool().Start(threads);
  return lock;
}

bool SplitWanted() {
  return Me != nullptr && ThePool().idle.load(std::memory_order_relaxed) > 0 && ThePool().Active();
}

SplitPoint& SplitPointForPly(int p) {
  SplitPoint& split = Me->splits[p];
  std::lock_guard lock(split.mutex);
  split.parent.store(Current, std::memory_order_relaxed);
  split.ply.store(p, std::memory_order_relaxed);
  split.count = 0;
  split.merged = 0;
  split.running = 0;
  split.independent = false;
  split.shared = CurrentShared;
  return split;
}

bool RunSplitPoint(SplitPoint& split, SlotMerger& merger, bool openNow) {
  const int outerDeepest = DeepestOwnedPly;
  DeepestOwnedPly = split.ply.load(std::memory_order_relaxed);
  bool stopped = false;
  int spins = 0;
  std::unique_lock lock(split.mutex);
  split.unchanged.store(split.bound == split.startScore, std::memory_order_relaxed);
  if (openNow) split.open.store(true, std::memory_order_release);
  for (;;) {
    // Take over the finished slots in order.
    bool cutOff = false;
    while (split.merged < split.count) {
      Slot& slot = split.entries[split.merged];
      if (slot.state != SlotState::Done) break;
      if (!split.independent && slot.window != split.bound) {
        slot.state = SlotState::Pending;  // searched with a window that turned out wrong
        split.shared->thrownAway.fetch_add(slot.leaves, std::memory_order_relaxed);
        break;
      }
      const int index = split.merged++;
      lock.unlock();
      const SlotMerger::Verdict verdict = merger.Merge(slot, index);
      lock.lock();
      cutOff = verdict.cutOff;
      if (cutOff) break;
      if (!split.independent && verdict.bound != split.bound) {
        split.bound = verdict.bound;
        split.unchanged.store(false, std::memory_order_relaxed);
        CancelFrom(split, split.merged);
      }
      if (!split.open.load(std::memory_order_relaxed)) split.open.store(true, std::memory_order_release);
    }
    stopped = Stopped(split);
    if (cutOff || stopped || split.merged == split.count) break;

    const int index = ClaimSlot(split);
    lock.unlock();
    if (index >= 0) {
      spins = 0;
      SearchSlot(split, index);
    } else {
      // Every slot left is someone else's: help below, or wait.
      ThePool().idle.fetch_add(1);
      SplitPoint* below = ThePool().FindWork(&split);
      if (below) {
        ThePool().idle.fetch_sub(1);
        JoinAndSearch(*below);
        spins = 0;
      } else {
        Pause(spins);
        ThePool().idle.fetch_sub(1);
      }
    }
    lock.lock();
  }

  split.open.store(false, std::memory_order_relaxed);
  CancelFrom(split, split.merged);
  while (split.running > 0) {
    lock.unlock();
    Pause(spins);
    lock.lock();
  }
  // What was searched beyond the last merged slot counts as thrown away.
  for (int i = split.merged; i < split.count; ++i) {
    Slot& slot = split.entries[i];
    if (slot.state == SlotState::Done) split.shared->thrownAway.fetch_add(slot.leaves, std::memory_order_relaxed);
    slot.state = SlotState::Pending;
  }
  lock.unlock();
  DeepestOwnedPly = outerDeepest;
  return !stopped;
}

SplitPoint& BeginParallelPass(SelectionShared& shared, int threads) {
  Pool& pool = ThePool();
  Me = &pool.Master();
  Current = nullptr;
  CurrentShared = &shared;
  DeepestOwnedPly = -1;
  StopDepth = 0;
  Interrupted.store(false);
  pool.BeginPass(threads - 1);
  return SplitPointForPly(0);
}

void EndParallelPass() {
  ThePool().EndPass();
  Me = nullptr;
  Interrupted.store(false);
}

}  // namespace virelle
